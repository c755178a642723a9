#pragma once

namespace glimmwarte {

/// The two undeciphered signed words at the start of the metadata row, divided by 100.
/// They are not scene temperatures.
struct HikMetadaten {
    double feld0 = 0.0;
    double feld2 = 0.0;

    friend constexpr bool operator==(const HikMetadaten&, const HikMetadaten&) = default;
};

} // namespace glimmwarte
