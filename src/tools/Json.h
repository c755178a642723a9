#pragma once

#include "frames/Punkt.h"

#include <nlohmann/json.hpp>

namespace glimmwarte {

using Json = nlohmann::ordered_json;

/// Writes `wert` compactly as one line on standard output.
void jsonZeile(const Json& wert);

/// {"x": …, "y": …}
Json punktJson(Punkt p);

} // namespace glimmwarte
