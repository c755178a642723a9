/*
 * Keeps the latest line profiles in one flat ring of rows and colours them into a picture. `hinzu`
 * resamples a profile into the row at `_kopf` and then moves `_kopf` on, so the newest row lies
 * just behind it and `zeile` counts back from there. `bgra` copies the `_anzahl` filled rows out
 * by age, picks a range and hands both to `einfaerben`.
 */
#include "Wasserfall.h"

#include "processing/Differenz.h"
#include "processing/Ordnungswert.h"

#include <algorithm>
#include <stdexcept>

namespace glimmwarte {

Wasserfall::Wasserfall(int breite, int zeilen) : _breite(breite), _zeilen(zeilen) {
    if (breite < 1 || zeilen < 1) {
        throw std::invalid_argument("Wasserfall: Breite und Zeilen muessen mindestens 1 sein");
    }
    _puffer.assign(static_cast<std::size_t>(breite) * static_cast<std::size_t>(zeilen), 0.0f);
}

void Wasserfall::leeren() {
    // Resetting the counters is enough: `bgra` reads just `_anzahl` rows, and each is overwritten
    // before it counts again.
    _kopf = 0;
    _anzahl = 0;
}

void Wasserfall::hinzu(std::span<const float> proben) {
    const std::size_t l = proben.size();
    if (l == 0) {
        return;
    }
    float* ziel = _puffer.data() + static_cast<std::size_t>(_kopf) * _breite;
    // With one column the stretch would divide 0 by 0; the column takes the first sample.
    if (l == 1 || _breite == 1) {
        std::fill(ziel, ziel + _breite, proben[0]);
    } else {
        const float letzteSpalte = static_cast<float>(_breite - 1);
        const float letzteProbe = static_cast<float>(l - 1);
        for (int i = 0; i < _breite; ++i) {
            // With 3 samples on 5 columns, column 1 lies at 1 / 4 × 2 = 0.5, halfway between
            // samples 0 and 1.
            const float p = static_cast<float>(i) / letzteSpalte * letzteProbe;
            const auto e = static_cast<std::size_t>(p);
            const float f = p - static_cast<float>(e);
            // The last column lands on sample l - 1, which has no right neighbour to blend with.
            ziel[i] = e + 1 < l ? (1.0f - f) * proben[e] + f * proben[e + 1] : proben[l - 1];
        }
    }
    _kopf = (_kopf + 1) % _zeilen;
    _anzahl = std::min(_zeilen, _anzahl + 1);
}

std::span<const float> Wasserfall::zeile(int alter) const {
    const long long z = _zeilen;
    // The remainder keeps the dividend's sign: `_kopf` 0, `alter` 0 and 250 rows give -1, which
    // the correction turns into row 249.
    long long index = (static_cast<long long>(_kopf) - alter - 1) % z;
    if (index < 0) {
        index += z;
    }
    return {_puffer.data() + index * _breite, static_cast<std::size_t>(_breite)};
}

std::optional<Eingefaerbt> Wasserfall::bgra(const Farbtabelle& tabelle, Bereich bereich) const {
    if (_anzahl < 1) {
        return std::nullopt;
    }
    // The picture is assembled newest row first. Both buffers are kept between calls so that
    // rendering allocates only the returned pixels.
    const std::size_t breite = static_cast<std::size_t>(_breite);
    std::vector<float>& bild = _bild;
    bild.resize(breite * static_cast<std::size_t>(_anzahl));
    for (int j = 0; j < _anzahl; ++j) {
        const float* z = zeile(j).data();
        std::copy(z, z + breite, bild.data() + static_cast<std::size_t>(j) * breite);
    }
    if (bereich == Bereich::umNull) {
        const float spanne = Differenz::spanne(bild);
        return einfaerben(bild, _breite, _anzahl, -spanne, spanne, tabelle, Ausrichtung());
    }
    // Every fifth value of the picture.
    ausduennen(bild, 5, _proben);
    const auto [lo, hi] = anzeigebereich(_proben);
    return einfaerben(bild, _breite, _anzahl, lo, hi, tabelle, Ausrichtung());
}

} // namespace glimmwarte
