#pragma once

#include "processing/Kalibrierung.h"
#include "tools/Argumente.h"
#include "tools/Befehlstabelle.h"

#include <optional>

namespace glimmwarte {

/// The option of the verbs that give temperatures.
Option kalibrierOption();

/// The calibration `--kalibrierung DATEI` names; nothing without the option. Throws `Fehler`
/// when the file cannot be read or holds no calibration.
std::optional<Kalibrierung> kalibrierungLesen(Argumente& argumente);

} // namespace glimmwarte
