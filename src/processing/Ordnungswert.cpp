#include "Ordnungswert.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace glimmwarte {

namespace {

// The heap's top after the pass is the largest of the `anzahl` values that come first under
// `vor` (the smallest for std::less, the largest for std::greater), which is the order statistic.
template <typename Vor> float randwert(std::span<float> werte, std::size_t anzahl, Vor vor) {
    const auto anfang = werte.begin();
    const auto heapEnde = anfang + static_cast<std::ptrdiff_t>(anzahl);
    std::make_heap(anfang, heapEnde, vor);
    for (auto it = heapEnde; it != werte.end(); ++it) {
        if (vor(*it, *anfang)) {
            std::pop_heap(anfang, heapEnde, vor);
            std::swap(*(heapEnde - 1), *it);
            std::push_heap(anfang, heapEnde, vor);
        }
    }
    return *anfang;
}

} // namespace

float ordnungswert(std::span<float> werte, std::size_t k) {
    const std::size_t m = werte.size();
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

} // namespace glimmwarte
