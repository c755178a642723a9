#pragma once

#include "frames/Rohdatei.h"
#include "tools/Argumente.h"

#include <string>

namespace glimmwarte {

/// Maps the raw recording at `pfad`. Throws `Fehler` when it is missing, unreadable or shorter
/// than one frame.
Rohdatei aufnahmeLaden(const std::string& pfad);

/// True when `a` and `b` name the same file, also through another spelling of the path or a
/// link; a file that does not exist yet is compared by where it would be.
bool dieselbeDatei(const std::string& a, const std::string& b);

/// Rejects as a wrong command line an output that is the recording itself: it is emptied while
/// the recording is still read from its mapping, so the recording would be lost and the run end
/// in a bus error. `was` names the output in the message.
void nichtDieAufnahme(const Argumente& argumente, const std::string& aufnahme, const std::string& ausgabe,
                      const std::string& was);

} // namespace glimmwarte
