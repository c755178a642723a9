/*
 * Averages raw frames into a reference, subtracts that reference from a current image, and reads a
 * display half-range and the two extreme positions out of the result. The subtraction uses the
 * stored reference; the two evaluations are static and take the difference image from the caller.
 * No method changes the reference once it is built.
 */
#include "Differenz.h"

#include "processing/RobusterBetrag.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace glimmwarte {

std::optional<Differenz> Differenz::ausBildern(std::span<const HikBild> bilder) {
    if (bilder.empty()) {
        return std::nullopt;
    }
    std::vector<float> summe(HikBild::pixel, 0.0f);
    for (const HikBild& bild : bilder) {
        const std::uint16_t* w = bild.werte().data();
        for (int i = 0; i < HikBild::pixel; ++i) {
            // Sums of 16-bit values stay exact in single precision up to 2^24, so eight full-scale
            // frames (8 × 65535 = 524280) lose nothing before the division.
            summe[i] += static_cast<float>(w[i]);
        }
    }
    const float anzahl = static_cast<float>(bilder.size());
    for (float& s : summe) {
        s = s / anzahl;
    }
    return Differenz(std::move(summe));
}

std::vector<float> Differenz::differenz(std::span<const float> aktuell) const {
    std::vector<float> ergebnis(_bezug.size(), 0.0f);
    const std::size_t n = std::min(aktuell.size(), _bezug.size());
    for (std::size_t i = 0; i < n; ++i) {
        ergebnis[i] = aktuell[i] - _bezug[i];
    }
    return ergebnis;
}

float Differenz::spanne(std::span<const float> differenz) {
    return std::max(mindestSpanne, robusterBetrag(differenz, 0.995f));
}

Differenz::Extreme Differenz::extreme(std::span<const float> differenz) {
    constexpr int rand = 2;
    constexpr int breite = HikBild::breite;
    constexpr int hoehe = HikBild::hoehe;
    // The last pixel read is row 189, column 253, at index 189 × 256 + 253 = 48637, so 48638
    // values are enough.
    if (differenz.size() < static_cast<std::size_t>((hoehe - rand - 1) * breite + breite - rand)) {
        throw std::invalid_argument("extreme: Bild zu klein");
    }
    float groesster = std::numeric_limits<float>::lowest();
    float kleinster = std::numeric_limits<float>::max();
    Extreme e{{rand, rand}, {rand, rand}};
    for (int y = rand; y < hoehe - rand; ++y) {
        const float* zeile = differenz.data() + static_cast<std::size_t>(y) * breite;
        // Most rows hold no new extreme: a comparison of the whole row, which vectorises, skips
        // them; a row that does is scanned in order as before.
        int neu = 0;
        // Both bounds are those from before the row. They only tighten during a scan, so no pixel
        // that would set an extreme is missed here; a NaN compares false and does not count.
        for (int x = rand; x < breite - rand; ++x) {
            neu |= static_cast<int>(zeile[x] > groesster) | static_cast<int>(zeile[x] < kleinster);
        }
        if (neu == 0) {
            continue;
        }
        for (int x = rand; x < breite - rand; ++x) {
            const float v = zeile[x];
            if (v > groesster) {
                groesster = v;
                e.waermer = {x, y};
            }
            if (v < kleinster) {
                kleinster = v;
                e.kaelter = {x, y};
            }
        }
    }
    return e;
}

} // namespace glimmwarte
