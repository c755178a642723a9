// kalibrieren DATEI NUMMER --punkt X,Y=GRAD … AUSGABE.json: a calibration fitted to references in
// one frame, with the model's rules and messages.
#include "output/Kalibrierdatei.h"
#include "tools/Fehler.h"
#include "tools/Json.h"
#include "tools/Rohaufnahme.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace glimmwarte {

namespace {

/// "X,Y=GRAD": a sensor pixel and its temperature, with a decimal point or comma.
Punkt ortLesen(const Argumente& argumente, const std::string& text, double& grad) {
    // In "40,60=36.5" the comma is at 2 and the equals sign at 5: X is the first 2 characters, Y
    // the 5 - 2 - 1 = 2 characters from 3 on, and the temperature everything after 5.
    const auto gleich = text.find('=');
    const auto komma = text.find(',');
    const auto falsch = [&] {
        argumente.falsch(
            "--punkt erwartet X,Y=GRAD mit X von 0 bis 255 und Y von 0 bis 191, etwa 40,60=36.5: " + text);
    };
    // Only the first comma counts, so "40,60=36,5" passes with its decimal comma. In "40=36,5" the
    // first comma comes after the equals sign, which means that Y is missing.
    if (gleich == std::string::npos || komma == std::string::npos || komma > gleich) {
        falsch();
    }
    const auto x = ganzzahlLesen(std::string_view(text).substr(0, komma), 0, HikBild::breite - 1);
    const auto y =
        ganzzahlLesen(std::string_view(text).substr(komma + 1, gleich - komma - 1), 0, HikBild::hoehe - 1);
    std::string zahl = text.substr(gleich + 1);
    // std::from_chars knows only the decimal point, whatever the locale.
    std::replace(zahl.begin(), zahl.end(), ',', '.');
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), grad);
    // The number must use up its whole text: "36.5C" stops at the C and is refused, and an empty
    // text gives an error code. The return below dereferences x and y, so falsch() must not come
    // back.
    if (!x || !y || fehler != std::errc() || ende != zahl.data() + zahl.size()) {
        falsch();
    }
    return {*x, *y};
}

} // namespace

int verbKalibrieren(Argumente& argumente) {
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const std::vector<std::string> texte = argumente.optionen("--punkt");
    // 0 is the default and means that no reference point was named. A given value counts from 1.
    const auto bezug = argumente.ganzzahl("--bezugsflaeche", 0, 1, 1000);
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ausgabe = argumente.positional("AUSGABE.json");
    argumente.fertig();
    nichtDieAufnahme(argumente, wahl.pfad, ausgabe, "AUSGABE.json");
    endungPruefen(argumente, ausgabe, ".json", "AUSGABE.json");
    // The real upper limit is the number of --punkt options, known only now: with three points, 4
    // is refused. The default 0 gets past this check.
    if (bezug > static_cast<std::int64_t>(texte.size())) {
        argumente.falsch("--bezugsflaeche nennt einen der Bezugspunkte, 1 bis " +
                         std::to_string(texte.size()));
    }
    // All points are parsed before the frame is loaded, so a typing error is reported as a wrong
    // command line first.
    std::vector<std::pair<Punkt, double>> orte;
    for (const std::string& text : texte) {
        double grad = 0;
        const Punkt p = ortLesen(argumente, text, grad);
        orte.emplace_back(p, grad);
    }
    const HikBild bild = wahl.bild();
    std::vector<Bezugspunkt> punkte;
    for (const auto& [p, grad] : orte) {
        // ortLesen has already kept p within the 256 × 192 sensor, and the mean is dereferenced
        // here without a check of its own.
        punkte.push_back({p, *rohMittel(bild.werte(), HikBild::breite, HikBild::hoehe, p), grad});
    }
    auto ergebnis = kalibrieren(punkte);
    // A fit that the model refuses ends here, before the output file is set up.
    if (const auto* grund = std::get_if<Ablehnung>(&ergebnis)) {
        throw Fehler("Nicht kalibriert: " + ablehnungsText(*grund));
    }
    Kalibrierung& k = std::get<Kalibrierung>(ergebnis);
    if (bezug > 0) {
        // From counting at 1 to an index from 0: --bezugsflaeche 2 stores 1, the second --punkt on
        // the command line. It is set before the bytes are made, so that it gets into the file.
        k.bezugsflaeche = static_cast<std::size_t>(bezug - 1);
    }
    Zieldatei ziel(ausgabe, {.ueberschreiben = ueberschreiben});
    const QByteArray bytes = Kalibrierdatei::bytes(k);
    ziel.schreiben(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())));
    ziel.veroeffentlichen();
    jsonZeile(Json{
        {"a", k.a}, {"b", k.b}, {"groessteAbweichung", k.groessteAbweichung}, {"punkte", k.punkte.size()}});
    return 0;
}

} // namespace glimmwarte
