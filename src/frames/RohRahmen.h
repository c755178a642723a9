#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace glimmwarte {

/// What the Kennzeile of a written frame carries.
struct Kennzeile {
    enum class Marke { normal, vertauscht, ungueltig };
    Marke marke = Marke::normal;
    std::int16_t feld0 = 0;
    std::int16_t feld2 = 0;
    std::uint16_t hoeheWort = 192;
    std::uint16_t breiteWort = 256;
};

/// Writes 256 × 192 values into a 100,352-byte frame in the camera's layout: words low byte first,
/// or high byte first with the swapped marker. With an invalid marker the words are low byte
/// first. For synthetic recordings and tests; the bytes are exactly what the camera would send.
std::vector<std::uint8_t> rohRahmen(std::span<const std::uint16_t> werte, const Kennzeile& kennzeile = {});

} // namespace glimmwarte
