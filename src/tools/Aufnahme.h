#pragma once

#include "frames/Rohdatei.h"

#include <string>

namespace glimmwarte {

/// Maps the raw recording at `pfad`. Throws `Fehler` when it is missing, unreadable or shorter
/// than one frame.
Rohdatei aufnahmeLaden(const std::string& pfad);

} // namespace glimmwarte
