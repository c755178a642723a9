#include "Ordnungswert.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace glimmwarte {

namespace {

// Puts `wert` in place of the top of the heap in `heap[0 … anzahl)` and lets it sink to where
// it belongs: the single sift that replacing the top needs (pop and push would take two).
template <typename Vor> void ersetzeSpitze(float* heap, std::size_t anzahl, float wert, Vor vor) {
    std::size_t i = 0;
    for (;;) {
        std::size_t kind = 2 * i + 1;
        if (kind >= anzahl) {
            break;
        }
        if (kind + 1 < anzahl && vor(heap[kind], heap[kind + 1])) {
            ++kind;
        }
        if (!vor(wert, heap[kind])) {
            break;
        }
        heap[i] = heap[kind];
        i = kind;
    }
    heap[i] = wert;
}

// The heap's top after the pass is the last of the `anzahl` values that come first under `vor`
// (the smallest for std::less, the largest for std::greater), which is the order statistic.
// Replaced tops are swapped behind the heap, so `werte` stays a permutation.
template <typename Vor> float randwert(std::span<float> werte, std::size_t anzahl, Vor vor) {
    float* heap = werte.data();
    std::make_heap(heap, heap + anzahl, vor);
    for (std::size_t i = anzahl; i < werte.size(); ++i) {
        const float wert = werte[i];
        if (vor(wert, heap[0])) {
            werte[i] = heap[0];
            ersetzeSpitze(heap, anzahl, wert, vor);
        }
    }
    return heap[0];
}

} // namespace

float ordnungswert(std::span<float> werte, std::size_t k) {
    const std::size_t m = werte.size();
    if (k >= m) {
        throw std::out_of_range("ordnungswert: Index hinter dem Ende");
    }
    const std::size_t unten = k + 1;
    const std::size_t oben = m - k;
    // A heap pays off while it stays small against the sample.
    const std::size_t grenze = std::max<std::size_t>(m / 16, 1);
    if (unten <= oben && unten <= grenze) {
        return randwert(werte, unten, std::less<float>());
    }
    if (oben < unten && oben <= grenze) {
        return randwert(werte, oben, std::greater<float>());
    }
    const auto ziel = werte.begin() + static_cast<std::ptrdiff_t>(k);
    std::nth_element(werte.begin(), ziel, werte.end());
    return *ziel;
}

Anzeigebereich anzeigebereich(std::span<float> probe, bool strecken) {
    const std::size_t n = probe.size();
    Anzeigebereich b{0.0f, 4.0f};
    if (n > 0 && strecken) {
        // The second selection works on the first one's order.
        const std::size_t k = n / 100;
        b.lo = ordnungswert(probe, k);
        b.hi = ordnungswert(probe, n - 1 - k);
    } else if (n > 0) {
        const auto [klein, gross] = std::minmax_element(probe.begin(), probe.end());
        b.lo = *klein;
        b.hi = *gross;
    }
    if (b.hi <= b.lo + 4.0f) {
        b.hi = b.lo + 4.0f;
    }
    return b;
}

} // namespace glimmwarte
