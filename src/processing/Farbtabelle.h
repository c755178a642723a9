#pragma once

#include <array>
#include <cstdint>

namespace glimmwarte {

/// 256 entries of blue, green, red, alpha (always 255). Entry 0 is the colour of the lowest value
/// of the display range, entry 255 that of the highest.
using Farbtabelle = std::array<std::uint8_t, 1024>;

} // namespace glimmwarte
