#include "RobusterBetrag.h"

#include "processing/Ordnungswert.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace glimmwarte {

float robusterBetrag(std::span<const float> werte, float anteil) {
    if (werte.empty()) {
        return 0.0f;
    }
    constexpr std::size_t schritt = 7;
    std::vector<float> proben;
    proben.reserve((werte.size() + schritt - 1) / schritt);
    for (std::size_t i = 0; i < werte.size(); i += schritt) {
        proben.push_back(std::fabs(werte[i]));
    }
    const std::size_t m = proben.size();
    const float position = anteil * static_cast<float>(m - 1);
    // A negative or NaN share would make a negative index; it takes the smallest sample.
    std::size_t k = 0;
    if (position > 0.0f) {
        k = position >= static_cast<float>(m - 1) ? m - 1 : static_cast<std::size_t>(position);
    }
    // Only one order statistic is needed: selected, not sorted.
    return ordnungswert(proben, k);
}

} // namespace glimmwarte
