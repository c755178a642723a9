#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace glimmwarte {

/// A shared, read-only run of bytes. The owner (a vector, a memory mapping, …) lives as long as
/// any copy, so large recordings are passed around without ever being copied.
class Bytepuffer {
public:
    Bytepuffer() = default;
    explicit Bytepuffer(std::vector<std::uint8_t> bytes) {
        auto eigen = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        _bytes = std::span<const std::uint8_t>(eigen->data(), eigen->size());
        _halter = std::move(eigen);
    }
    /// `bytes` must stay valid as long as `halter` lives.
    Bytepuffer(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> halter)
        : _halter(std::move(halter)), _bytes(bytes) {}

    std::span<const std::uint8_t> bytes() const { return _bytes; }
    std::size_t size() const { return _bytes.size(); }

private:
    std::shared_ptr<const void> _halter;
    std::span<const std::uint8_t> _bytes;
};

} // namespace glimmwarte
