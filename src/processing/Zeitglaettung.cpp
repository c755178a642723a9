#include "Zeitglaettung.h"

#include "processing/Bitwahl.h"

#include <cmath>

namespace glimmwarte {

const std::vector<float>& Zeitglaettung::hinzu(std::span<const float> neu) {
    if (!_werte || _werte->size() != neu.size()) {
        if (!_werte) {
            _werte.emplace();
        }
        _werte->assign(neu.begin(), neu.end());
        return *_werte;
    }
    float* w = _werte->data();
    const float* n = neu.data();
    const std::size_t anzahl = neu.size();
    const float anteil = _anteil;
    const float sprung = _sprung;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const float d = n[i] - w[i];
        // w + d rather than n: the jump is written as an increment, and the two can differ in
        // the last bit. Both candidates are computed and chosen without a branch.
        const float gesprungen = w[i] + d;
        const float gemischt = w[i] + anteil * d;
        w[i] = bitwahl(std::fabs(d) > sprung, gesprungen, gemischt);
    }
    return *_werte;
}

} // namespace glimmwarte
