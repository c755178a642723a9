#pragma once

#include <bit>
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

} // namespace glimmwarte
