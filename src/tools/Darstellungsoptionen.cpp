/*
 * Turns command-line options into display settings. Both readers consume their options from the
 * same Argumente, and modusLesen changes only the tool flags of a Darstellung the caller already
 * holds, so it can run after darstellungLesen. Unusable input goes to argumente.falsch, and the
 * code behind those calls counts on it not returning.
 */
#include "Darstellungsoptionen.h"

#include "frames/HikBild.h"

#include <string>

namespace glimmwarte {

Darstellung darstellungLesen(Argumente& argumente) {
    Darstellung d;
    if (const auto name = argumente.option("--palette")) {
        const auto palette = Palette::ausId(*name);
        if (!palette) {
            argumente.falsch("unbekannte Palette „" + *name +
                             "“ (eisen, weissHeiss, schwarzHeiss, regenbogen oder inferno)");
        }
        // An unknown name must not get this far, since an empty optional may not be dereferenced.
        d.palette = *palette;
        d.tabelle = palette->tabelle();
    }
    d.ausrichtung =
        Ausrichtung(static_cast<int>(argumente.ganzzahl("--drehung", 0, 0, 3)), argumente.flag("--spiegeln"));
    d.strecken = !argumente.flag("--ohne-strecken");
    d.glatt = argumente.flag("--glatt");
    d.marken = !argumente.flag("--ohne-marken");
    return d;
}

void modusLesen(Argumente& argumente, Darstellung& darstellung) {
    const std::string modus = argumente.option("--modus").value_or("normal");
    if (modus != "normal" && modus != "differenz" && modus != "gestapelt") {
        argumente.falsch("unbekannter Modus „" + modus + "“ (normal, differenz oder gestapelt)");
    }
    // Both flags are assigned, so "normal" clears them and at most one is set.
    darstellung.differenz = modus == "differenz";
    darstellung.superres = modus == "gestapelt";
}

Punkt bildpunkt(const Argumente& argumente, std::string_view was, Punkt p) {
    // The upper bounds are exclusive: x = 255 passes, x = 256 does not.
    if (p.x < 0 || p.x >= HikBild::breite || p.y < 0 || p.y >= HikBild::hoehe) {
        argumente.falsch(std::string(was) + ": (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ") liegt außerhalb des Bildes (0 … 255, 0 … 191)");
    }
    return p;
}

} // namespace glimmwarte
