/*
 * Recomputes the offset from each frame's reference area, using the frame's median to tell drift
 * shared by the whole picture from a local change.
 */
#include "processing/Bezugshalt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmwarte {

std::optional<Bezugshalt> Bezugshalt::fuer(const Kalibrierung& k) {
    if (!k.bezugsflaeche || *k.bezugsflaeche >= k.punkte.size()) {
        return std::nullopt;
    }
    return Bezugshalt(k.a, k.b, k.punkte[*k.bezugsflaeche]);
}

double Bezugshalt::nachfuehren(std::span<const std::uint16_t> werte, int breite, int hoehe) {
    const std::optional<double> flaeche = rohMittel(werte, breite, hoehe, _punkt.ort);
    if (!flaeche) {
        _stand = Stand::ausserhalb;
        return _b;
    }
    const double median = grobMedian(werte, breite, hoehe);
    // Taken from the first frame that contains the area, whose two differences are therefore zero.
    if (!_flaecheAnfang) {
        _flaecheAnfang = *flaeche;
        _medianAnfang = median;
    }
    // Area +80 against median +70 differs by 10 and is followed; +80 against +10 gives 70 and
    // keeps `_b`.
    if (std::abs((*flaeche - *_flaecheAnfang) - (median - _medianAnfang)) > grenze) {
        _stand = Stand::abweichend;
        return _b;
    }
    _stand = Stand::haelt;
    // Solves a × area + b = grad for b: 0.04, 8000 and 36 give -284.
    _b = _punkt.grad - _a * *flaeche;
    return _b;
}

double grobMedian(std::span<const std::uint16_t> werte, int breite, int hoehe) {
    std::vector<std::uint16_t> probe;
    probe.reserve(static_cast<std::size_t>((breite + 1) / 2) * static_cast<std::size_t>((hoehe + 1) / 2));
    for (int y = 0; y < hoehe; y += 2) {
        for (int x = 0; x < breite; x += 2) {
            probe.push_back(werte[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) +
                                  static_cast<std::size_t>(x)]);
        }
    }
    if (probe.empty()) {
        return 0;
    }
    // An even count takes the upper middle: index 2 of 4.
    const auto mitte = probe.begin() + static_cast<std::ptrdiff_t>(probe.size() / 2);
    std::nth_element(probe.begin(), mitte, probe.end());
    return *mitte;
}

} // namespace glimmwarte
