// csv DATEI NUMMER [--kalibrierung DATEI]: the frame's raw values as 192 lines of 256
// comma-separated integers, or their temperatures in °C with a decimal point.
#include "tools/Gradangabe.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Kalibrieroption.h"
#include "tools/roh/Verben.h"

#include <iostream>
#include <string>

namespace glimmwarte {

int verbCsv(Argumente& argumente) {
    const std::optional<Kalibrierung> kalibrierung = kalibrierungLesen(argumente);
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    argumente.fertig();
    const HikBild bild = wahl.bild();
    std::optional<Gradangabe> grad;
    if (kalibrierung) {
        grad = Gradangabe::fuer(aufnahmeLaden(wahl.pfad), *kalibrierung, wahl.nummer + 1);
    }
    std::string zeile;
    for (int y = 0; y < HikBild::hoehe; ++y) {
        zeile.clear();
        for (int x = 0; x < HikBild::breite; ++x) {
            if (x > 0) {
                zeile += ',';
            }
            if (grad) {
                // Not the locale's: a comma would be taken for the separator.
                zeile += hundertstelText(grad->grad(wahl.nummer, bild.wert(x, y)));
            } else {
                zeile += std::to_string(bild.wert(x, y));
            }
        }
        zeile += '\n';
        std::cout << zeile;
    }
    return 0;
}

} // namespace glimmwarte
