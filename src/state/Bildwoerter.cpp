/*
 * Builds a table from German source text to its translation once and then only reads it. The
 * constructor fills it from two fixed word lists, each with its own translation context, and
 * lookups leave it unchanged, which is what lets several threads share it without a lock.
 */
#include "state/Bildwoerter.h"

#include <QCoreApplication>

namespace glimmwarte {

namespace {

// The macro only marks the text for the translation tools and leaves the German string in place.
// Its context must match the one passed to `translate` in the constructor, or the translation is
// not found.
constexpr const char* woerter[] = {
    QT_TRANSLATE_NOOP("Verarbeiter", "warm"), QT_TRANSLATE_NOOP("Verarbeiter", "kalt"),
    QT_TRANSLATE_NOOP("Verarbeiter", "wärmer"), QT_TRANSLATE_NOOP("Verarbeiter", "kälter"),
    QT_TRANSLATE_NOOP("Verarbeiter", "Bezug wird aufgenommen …")};

// The refusals of a calibration, as the model words them.
constexpr const char* ablehnungen[] = {
    QT_TRANSLATE_NOOP("Kalibrierung", "Es gibt noch keinen Bezugspunkt."),
    QT_TRANSLATE_NOOP("Kalibrierung",
                      "Ein Bezugspunkt allein reicht nicht: es fehlt eine frühere Kalibrierung, deren "
                      "Steigung bleiben könnte. Bitte einen zweiten Bezugspunkt anderer Temperatur "
                      "hinzufügen."),
    QT_TRANSLATE_NOOP("Kalibrierung", "Die Temperatur eines Bezugspunkts ist keine Zahl."),
    QT_TRANSLATE_NOOP("Kalibrierung",
                      "Die Bezugspunkte liegen zu nah beieinander: ihre Rohwerte unterscheiden sich um "
                      "weniger als 20 Schritte. Bitte Bezüge mit deutlich verschiedener Temperatur "
                      "wählen."),
    QT_TRANSLATE_NOOP("Kalibrierung",
                      "Der wärmere Bezugspunkt zeigt keinen höheren Rohwert. Bitte die Temperaturen "
                      "prüfen.")};

} // namespace

Bildwoerter::Bildwoerter() {
    for (const char* wort : woerter) {
        _tabelle.emplace(wort, QCoreApplication::translate("Verarbeiter", wort).toStdString());
    }
    for (const char* wort : ablehnungen) {
        _tabelle.emplace(wort, QCoreApplication::translate("Kalibrierung", wort).toStdString());
    }
}

std::string Bildwoerter::nachschlagen(std::string_view wort) const {
    // The table's transparent comparison lets the view be searched directly, without building a
    // string for each lookup.
    const auto it = _tabelle.find(wort);
    return it == _tabelle.end() ? std::string(wort) : it->second;
}

} // namespace glimmwarte
