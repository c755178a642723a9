#pragma once

#include "frames/Ausrichtung.h"
#include "frames/HikBild.h"
#include "processing/Farbtabelle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace glimmwarte {

/// An oriented BGRA pixel buffer: rows from the top, blue, green, red, 255 per pixel.
struct Eingefaerbt {
    std::vector<std::uint8_t> bgra;
    int breite = 0;
    int hoehe = 0;
};

namespace Einfaerben {

/// Colours a camera frame through `tabelle` into 256 × 192 × 4 bytes, oriented by `ausrichtung`
/// (192 wide after an odd number of quarter turns). The range is the percentile bounds with
/// `strecken`, else minimum and maximum. Integer arithmetic throughout.
std::vector<std::uint8_t> bgra(const HikBild& bild, const Farbtabelle& tabelle, bool strecken,
                               Ausrichtung ausrichtung);

} // namespace Einfaerben

/// Colours a row-major float image of `breite` × `hoehe` (at least that many values) between
/// `lo` and `hi` through `tabelle`, oriented by `ausrichtung`.
Eingefaerbt einfaerben(std::span<const float> werte, int breite, int hoehe, float lo, float hi,
                       const Farbtabelle& tabelle, Ausrichtung ausrichtung);

} // namespace glimmwarte
