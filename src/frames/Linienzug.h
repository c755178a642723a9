#pragma once

#include "Punkt.h"

namespace glimmwarte {

/// A line segment drawn by the user, in picture coordinates. Its direction counts.
struct Linienzug {
    Punkt von;
    Punkt bis;

    constexpr Linienzug() = default;
    constexpr Linienzug(Punkt von_, Punkt bis_) : von(von_), bis(bis_) {}
    friend constexpr bool operator==(const Linienzug&, const Linienzug&) = default;
};

} // namespace glimmwarte
