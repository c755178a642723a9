/*
 * Turns numbers into display text: the unit helpers go through zahl, which rounds, then writes
 * with a locale built per call from one shared flag.
 */
#include "output/Zahlformat.h"

#include <atomic>
#include <cmath>

namespace glimmwarte::Zahlformat {

namespace {

std::atomic<bool> englisch{false};

} // namespace

void englischWaehlen(bool e) {
    // Relaxed suffices: the flag guards no other data.
    englisch.store(e, std::memory_order_relaxed);
}

QLocale sprache() {
    QLocale l(englisch.load(std::memory_order_relaxed) ? QLocale::English : QLocale::German);
    // Otherwise 1234 would come out as "1.234" in German.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString zahl(double wert, int stellen, bool vorzeichen) {
    // Rounded first, so that a value just below zero shows no "-0,0"; adding zero turns −0 into 0.
    const double faktor = std::pow(10.0, stellen);
    const double r = std::round(wert * faktor) / faktor + 0.0;
    const QLocale l = sprache();
    const QString text = l.toString(r, 'f', stellen);
    // The sign is judged on the rounded value: 0.04 at one decimal is 0 and gets no plus.
    return vorzeichen && r > 0 ? l.positiveSign() + text : text;
}

QString grad(double celsius) {
    return zahl(celsius, 1) + QStringLiteral(" °C");
}

QString kelvin(double differenz, bool vorzeichen) {
    return zahl(differenz, 1, vorzeichen) + QStringLiteral(" K");
}

QString temperatur(double wert, bool differenz) {
    return differenz ? kelvin(wert) : grad(wert);
}

QString schritte(double wert, bool vorzeichen) {
    // Halves round away from zero: 2.5 gives 3.
    return zahl(wert, 0, vorzeichen);
}

} // namespace glimmwarte::Zahlformat
