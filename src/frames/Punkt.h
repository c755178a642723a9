#pragma once

#include <cstdint>

namespace glimmwarte {

/// A whole pixel position. Picture coordinates unless a caller says otherwise.
struct Punkt {
    std::int64_t x = 0;
    std::int64_t y = 0;

    constexpr Punkt() = default;
    constexpr Punkt(std::int64_t x_, std::int64_t y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const Punkt&, const Punkt&) = default;
};

} // namespace glimmwarte
