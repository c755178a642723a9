#pragma once

#include <span>

namespace glimmwarte {

/// The magnitude below which the share `anteil` (0 … 1) of the values lie, estimated from every
/// seventh value (indices 0, 7, 14, …): the sample at index ⌊anteil × (m − 1)⌋ of the m sorted
/// absolute values. 0 for no values. A share outside 0 … 1 is held to the first or last sample.
float robusterBetrag(std::span<const float> werte, float anteil);

} // namespace glimmwarte
