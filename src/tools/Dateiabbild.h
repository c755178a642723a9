#pragma once

#include "frames/Bytepuffer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

namespace glimmwarte {

/// A whole file mapped read-only into memory (private mapping); unmapped when the last owner goes.
/// Recordings of many gigabytes are read this way without being copied.
class Dateiabbild {
public:
    /// Maps `pfad`, or gives a German message naming the file and the cause.
    static std::variant<std::shared_ptr<const Dateiabbild>, std::string> oeffnen(const std::string& pfad);

    Dateiabbild(const Dateiabbild&) = delete;
    Dateiabbild& operator=(const Dateiabbild&) = delete;
    ~Dateiabbild();

    std::span<const std::uint8_t> bytes() const { return {_anfang, _laenge}; }

    /// The mapped bytes as a shared buffer that keeps the mapping alive.
    static Bytepuffer puffer(std::shared_ptr<const Dateiabbild> abbild);

private:
    Dateiabbild(const std::uint8_t* anfang, std::size_t laenge) : _anfang(anfang), _laenge(laenge) {}

    const std::uint8_t* _anfang;
    std::size_t _laenge;
};

} // namespace glimmwarte
