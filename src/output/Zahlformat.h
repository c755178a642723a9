#pragma once

#include <QLocale>
#include <QString>

namespace glimmwarte::Zahlformat {

/// Numbers shown to the user follow the interface language: a decimal comma in German, a point
/// in English. The start chooses once, before anything draws; German until then. Thread-safe.
void englischWaehlen(bool englisch);
QLocale sprache();

/// `wert` with `stellen` decimals, never "-0,0"; with `vorzeichen` a positive one gets its plus.
QString zahl(double wert, int stellen, bool vorzeichen = false);
/// A temperature with one decimal: "36,4 °C".
QString grad(double celsius);
/// A difference of temperature with one decimal and its sign: "+1,2 K", "-0,8 K", "0,0 K";
/// without `vorzeichen` no plus ("1,2 K"), for a deviation that has no direction.
QString kelvin(double differenz, bool vorzeichen = true);
/// `grad`, or `kelvin` with its sign when the temperature is a difference.
QString temperatur(double wert, bool differenz);
/// Whole sensor steps, without grouping; with `vorzeichen` a positive one gets its plus ("+12").
QString schritte(double wert, bool vorzeichen = false);

} // namespace glimmwarte::Zahlformat
