#pragma once

#include "output/Ergebnis.h"
#include "processing/Kalibrierung.h"

#include <QByteArray>
#include <QJsonObject>

#include <string>

namespace glimmwarte {

/// The calibration as a JSON file: `version` (1), `a`, `b`, `groessteAbweichung` in K, `punkte`
/// (each `x`, `y`, `roh`, `grad`) and `bezugsflaeche`, the index of the point that holds the
/// offset, or null.
namespace Kalibrierdatei {

inline constexpr int version = 1;

QJsonObject alsJson(const Kalibrierung& k);
QByteArray bytes(const Kalibrierung& k);

/// The calibration a file holds, or a German sentence why it holds none: not JSON, another
/// version, a missing or non-finite number, a slope ≤ 0, a reference area that is no point.
Ergebnis<Kalibrierung, std::string> lesen(const QByteArray& inhalt);

} // namespace Kalibrierdatei

} // namespace glimmwarte
