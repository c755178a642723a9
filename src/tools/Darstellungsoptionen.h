#pragma once

#include "frames/Punkt.h"
#include "processing/Darstellung.h"
#include "tools/Argumente.h"

#include <string_view>

namespace glimmwarte {

/// Takes the display options (--palette NAME, --drehung 0..3, --spiegeln, --ohne-strecken, --glatt,
/// --ohne-marken) out of `argumente` into settings that start as a new pipeline's
/// (`eisen`, stretched, no turn, no mirror, not smooth, markers on). The tools are left for the caller.
Darstellung darstellungLesen(Argumente& argumente);

/// Takes `--modus normal|differenz|gestapelt` out of `argumente`: the difference tool, the
/// stacking tool, or neither (the default).
void modusLesen(Argumente& argumente, Darstellung& darstellung);

/// `p` when it lies in the 256 × 192 picture; anything else is a wrong command line, `was` names
/// the option in the message.
Punkt bildpunkt(const Argumente& argumente, std::string_view was, Punkt p);

} // namespace glimmwarte
