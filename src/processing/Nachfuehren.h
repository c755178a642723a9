#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace glimmwarte {

/// `ja` when `bedingung` holds, else `nein`: the same value as the conditional operator, chosen
/// with integer masks. GCC keeps a branch for a choice between floats while floating-point
/// exceptions are honoured; without one, the loops around this vectorise.
inline float bitwahl(bool bedingung, float ja, float nein) {
    const std::uint32_t maske = 0U - static_cast<std::uint32_t>(bedingung);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(ja) & maske) |
                                (std::bit_cast<std::uint32_t>(nein) & ~maske));
}

/// `alt` moved toward `neu`: by the share `anteil` of the difference, or all the way when the
/// difference exceeds `sprung`. The jump is written as alt + d rather than neu, which can differ
/// in the last bit. Both candidates are computed and one is chosen without a branch.
inline float nachfuehren(float alt, float neu, float anteil, float sprung) {
    const float d = neu - alt;
    return bitwahl(std::fabs(d) > sprung, alt + d, alt + anteil * d);
}

} // namespace glimmwarte
