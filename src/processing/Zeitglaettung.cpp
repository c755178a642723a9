/*
 * Keeps a running image and moves each of its values towards the new frame through `nachfuehren`.
 */
#include "Zeitglaettung.h"

#include "processing/Nachfuehren.h"

namespace glimmwarte {

const std::vector<float>& Zeitglaettung::hinzu(std::span<const float> neu) {
    // A new length starts over with a copy, since the loop below indexes both arrays by the length
    // of `neu`.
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
        w[i] = nachfuehren(w[i], n[i], anteil, sprung);
    }
    return *_werte;
}

} // namespace glimmwarte
