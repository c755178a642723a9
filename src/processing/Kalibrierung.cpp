/*
 * Fits the line that turns sensor values into degrees, and averages the sensor values around a
 * picture point. The fit checks its input in stages, and the first check that fails decides the
 * refusal returned in place of a calibration. A separate function turns that refusal into the
 * message for the user.
 */
#include "processing/Kalibrierung.h"

#include <algorithm>
#include <cmath>

namespace glimmwarte {

std::variant<Kalibrierung, Ablehnung> kalibrieren(std::span<const Bezugspunkt> punkte,
                                                  std::optional<double> alteSteigung) {
    if (punkte.empty()) {
        return Ablehnung::keinPunkt;
    }
    // A raw value that is not finite is refused under the same reason as a bad temperature. This
    // has to precede minmax_element, whose ordering a NaN would break.
    if (std::any_of(punkte.begin(), punkte.end(),
                    [](const Bezugspunkt& p) { return !std::isfinite(p.grad) || !std::isfinite(p.roh); })) {
        return Ablehnung::gradUngueltig;
    }
    Kalibrierung k;
    k.punkte.assign(punkte.begin(), punkte.end());
    if (punkte.size() == 1) {
        // The negated comparison also refuses a NaN slope.
        if (!alteSteigung || !(*alteSteigung > 0) || !std::isfinite(*alteSteigung)) {
            return Ablehnung::einPunktOhneSteigung;
        }
        k.a = *alteSteigung;
        // The old line is shifted to pass through the one point: slope 0.04 with 30 °C at 3000
        // gives b = 30 − 120 = −90. groessteAbweichung stays 0.
        k.b = punkte[0].grad - k.a * punkte[0].roh;
        return k;
    }
    const auto [kleinster, groesster] =
        std::minmax_element(punkte.begin(), punkte.end(),
                            [](const Bezugspunkt& l, const Bezugspunkt& r) { return l.roh < r.roh; });
    // A spread of exactly 20 passes. The check also keeps svv away from zero in the division
    // below.
    if (groesster->roh - kleinster->roh < mindestSpreizung) {
        return Ablehnung::zuEng;
    }
    // Centred sums: the sensor values lie in the thousands, and squaring them whole would lose
    // digits the slope needs.
    const double n = static_cast<double>(punkte.size());
    double mv = 0;
    double mt = 0;
    for (const Bezugspunkt& p : punkte) {
        mv += p.roh;
        mt += p.grad;
    }
    mv /= n;
    mt /= n;
    double svv = 0;
    double svt = 0;
    for (const Bezugspunkt& p : punkte) {
        svv += (p.roh - mv) * (p.roh - mv);
        svt += (p.roh - mv) * (p.grad - mt);
    }
    // For 20 °C at 3000 and 30 °C at 3100 the means are 3050 and 25, svv is 5000 and svt 500, so a
    // = 0.1 and b = 25 − 305 = −280.
    k.a = svt / svv;
    if (!(k.a > 0)) {
        return Ablehnung::steigungNichtPositiv;
    }
    k.b = mt - k.a * mv;
    for (const Bezugspunkt& p : punkte) {
        k.groessteAbweichung = std::max(k.groessteAbweichung, std::abs(k.grad(p.roh) - p.grad));
    }
    return k;
}

std::string ablehnungsText(Ablehnung grund) {
    switch (grund) {
    case Ablehnung::keinPunkt:
        return "Es gibt noch keinen Bezugspunkt.";
    case Ablehnung::einPunktOhneSteigung:
        return "Ein Bezugspunkt allein reicht nicht: es fehlt eine frühere Kalibrierung, deren "
               "Steigung bleiben könnte. Bitte einen zweiten Bezugspunkt anderer Temperatur "
               "hinzufügen.";
    case Ablehnung::gradUngueltig:
        return "Die Temperatur eines Bezugspunkts ist keine Zahl.";
    case Ablehnung::zuEng:
        return "Die Bezugspunkte liegen zu nah beieinander: ihre Rohwerte unterscheiden sich um "
               "weniger als " +
               std::to_string(static_cast<int>(mindestSpreizung)) +
               " Schritte. Bitte Bezüge mit deutlich verschiedener Temperatur wählen.";
    case Ablehnung::steigungNichtPositiv:
        return "Der wärmere Bezugspunkt zeigt keinen höheren Rohwert. Bitte die Temperaturen "
               "prüfen.";
    }
    // Reached only by a value outside the enumeration. Without a default label the compiler can
    // warn when a new enumerator has no text.
    return {};
}

std::optional<double> rohMittel(std::span<const std::uint16_t> werte, int breite, int hoehe, Punkt p) {
    // The point is tested first: with a size of zero or less no point passes, so the unsigned
    // casts see only positive sizes.
    if (p.x < 0 || p.y < 0 || p.x >= breite || p.y >= hoehe ||
        werte.size() < static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe)) {
        return std::nullopt;
    }
    double summe = 0;
    int anzahl = 0;
    // At a border the window shrinks: (0, 0) averages 3 × 3 = 9 pixels. The point itself is
    // inside, so anzahl is at least 1.
    for (std::int64_t y = std::max<std::int64_t>(0, p.y - 2); y <= std::min<std::int64_t>(hoehe - 1, p.y + 2);
         ++y) {
        for (std::int64_t x = std::max<std::int64_t>(0, p.x - 2);
             x <= std::min<std::int64_t>(breite - 1, p.x + 2); ++x) {
            summe += werte[static_cast<std::size_t>(y * breite + x)];
            ++anzahl;
        }
    }
    return summe / anzahl;
}

} // namespace glimmwarte
