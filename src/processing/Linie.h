#pragma once

#include "frames/Punkt.h"

#include <span>
#include <vector>

namespace glimmwarte::Linie {

/// Samples a row-major image of `breite` × `hoehe` bilinearly along the segment from `von` to
/// `bis`, both included: max(|Δx|, |Δy|) + 1 values, so a line of one point gives one sample.
/// End points outside the image are clamped to the border pixels. Throws std::invalid_argument
/// when the image holds fewer than `breite` × `hoehe` values, a size is below 1, or the ends lie
/// so far apart that the number of samples does not fit in 64 bits.
std::vector<float> abtasten(std::span<const float> bild, int breite, int hoehe, Punkt von, Punkt bis);

} // namespace glimmwarte::Linie
