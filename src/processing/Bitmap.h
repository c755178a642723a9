#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// A finished picture: shared, immutable BGRA bytes (blue, green, red, an ignored fourth byte;
/// rows from the top, 4 × breite bytes per row), its size and whether it may be scaled smoothly.
/// Copies share the bytes. The layout is exactly that of a 32-bit 0xffRRGGBB pixel on a
/// little-endian machine, so a drawing layer can wrap `bgra()` without copying while it keeps
/// `halter()` alive.
class Bitmap {
public:
    /// An empty bitmap of 0 × 0; real ones come from `aus`.
    Bitmap() = default;

    /// Takes ownership of `bgra`. Gives nothing when a side is not positive or the buffer does
    /// not hold exactly breite × hoehe × 4 bytes.
    static std::optional<Bitmap> aus(std::vector<std::uint8_t> bgra, int breite, int hoehe, bool glatt);

    int breite() const { return _breite; }
    int hoehe() const { return _hoehe; }
    bool glatt() const { return _glatt; }
    bool leer() const { return _breite == 0; }
    std::size_t bytesProZeile() const { return static_cast<std::size_t>(_breite) * 4; }
    std::span<const std::uint8_t> bgra() const {
        return _bytes ? std::span<const std::uint8_t>(*_bytes) : std::span<const std::uint8_t>();
    }
    /// The owner of the bytes; null for an empty bitmap.
    const std::shared_ptr<const std::vector<std::uint8_t>>& halter() const { return _bytes; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
    int _breite = 0;
    int _hoehe = 0;
    bool _glatt = false;
};

} // namespace glimmwarte
