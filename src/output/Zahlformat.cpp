#include "output/Zahlformat.h"

#include <atomic>
#include <cmath>

namespace glimmwarte::Zahlformat {

namespace {

std::atomic<bool> englisch{false};

/// Rounded to `stellen` decimals first, so that a value just below zero shows no "-0,0", and
/// with a plus before a positive one when `vorzeichen`.
QString gerundet(double wert, int stellen, bool vorzeichen) {
    const double faktor = std::pow(10.0, stellen);
    // Adding zero turns −0 into 0.
    const double r = std::round(wert * faktor) / faktor + 0.0;
    const QLocale l = sprache();
    const QString text = l.toString(r, 'f', stellen);
    return vorzeichen && r > 0 ? l.positiveSign() + text : text;
}

} // namespace

void englischWaehlen(bool e) {
    englisch.store(e, std::memory_order_relaxed);
}

QLocale sprache() {
    QLocale l(englisch.load(std::memory_order_relaxed) ? QLocale::English : QLocale::German);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString grad(double celsius) {
    return gerundet(celsius, 1, false) + QStringLiteral(" °C");
}

QString kelvin(double differenz) {
    return gerundet(differenz, 1, true) + QStringLiteral(" K");
}

QString schritte(double wert, bool vorzeichen) {
    return gerundet(wert, 0, vorzeichen);
}

} // namespace glimmwarte::Zahlformat
