#pragma once

namespace glimmwarte::WaermeTon {

/// The lowest tone in Hz, sounded for the bottom of the display range.
inline constexpr float tiefste = 180.0f;
/// The range of the tone in octaves above `tiefste`.
inline constexpr float oktaven = 3.0f;

/// 180 × 2^(3s) Hz for the relative warmth `stufe` limited to 0 … 1, so that equal steps of
/// warmth sound as equal intervals. A level that is not a number counts as 0.
float frequenz(double stufe);

} // namespace glimmwarte::WaermeTon
