/*
 * Reads an image along a straight segment, one sample per step of the longer axis. The image size
 * and the segment length are checked before anything is allocated; then each position is
 * interpolated between the end points, clamped to the image and blended from four pixels. The
 * length comes from the unclamped ends, so stretches outside still yield samples.
 */
#include "Linie.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace glimmwarte {

namespace {

// Clamped to 0 … letzte; NaN cannot occur (t and the end points are finite).
float begrenzt(float v, int letzte) {
    return v <= 0.0f ? 0.0f : std::min(v, static_cast<float>(letzte));
}

} // namespace

std::vector<float> Linie::abtasten(std::span<const float> bild, int breite, int hoehe, Punkt von, Punkt bis) {
    if (breite < 1 || hoehe < 1 ||
        bild.size() < static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe)) {
        throw std::invalid_argument("abtasten: Bild passt nicht zur Groesse");
    }
    constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t grosst = std::numeric_limits<std::int64_t>::max();
    std::int64_t ddx = 0;
    std::int64_t ddy = 0;
    // The differences must keep their size without the sign, and the longer one take one more.
    const bool zuLang = __builtin_sub_overflow(bis.x, von.x, &ddx) ||
                        __builtin_sub_overflow(bis.y, von.y, &ddy) || ddx == kleinst || ddy == kleinst;
    // llabs is undefined for the smallest 64-bit value, hence its exclusion above. The largest
    // value marks a line as too long, since adding 1 to it would overflow.
    const std::int64_t laengste = zuLang ? grosst : std::max(std::llabs(ddx), std::llabs(ddy));
    if (laengste == grosst) {
        throw std::invalid_argument("abtasten: Linie zu lang");
    }
    const std::int64_t n = laengste + 1;
    const float fdx = static_cast<float>(ddx);
    const float fdy = static_cast<float>(ddy);
    const float vx = static_cast<float>(von.x);
    const float vy = static_cast<float>(von.y);
    const auto v = [&](int r, int c) { return bild[static_cast<std::size_t>(r) * breite + c]; };

    std::vector<float> proben(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        // A single point would otherwise divide 0 by 0.
        const float t = n < 2 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        const float x = begrenzt(t * fdx + vx, breite - 1);
        const float y = begrenzt(t * fdy + vy, hoehe - 1);
        const int x0 = static_cast<int>(x);
        const int y0 = static_cast<int>(y);
        // In the last column x1 equals x0 and fx is 0, so nothing beyond the row is read; y1 does
        // the same for the last row.
        const int x1 = std::min(x0 + 1, breite - 1);
        const int y1 = std::min(y0 + 1, hoehe - 1);
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        // From (0, 0) to (4, 2) there are five samples; the second has t = 0.25, x = 1 and y =
        // 0.5, the mean of rows 0 and 1 in column 1.
        proben[static_cast<std::size_t>(i)] = (1.0f - fy) * ((1.0f - fx) * v(y0, x0) + fx * v(y0, x1)) +
                                              fy * ((1.0f - fx) * v(y1, x0) + fx * v(y1, x1));
    }
    return proben;
}

} // namespace glimmwarte
