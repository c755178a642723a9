// csv DATEI NUMMER: the frame's raw values as 192 lines of 256 comma-separated integers.
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"

#include <iostream>
#include <string>

namespace glimmwarte {

int verbCsv(Argumente& argumente) {
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    argumente.fertig();
    const HikBild bild = wahl.bild();
    std::string zeile;
    for (int y = 0; y < HikBild::hoehe; ++y) {
        zeile.clear();
        for (int x = 0; x < HikBild::breite; ++x) {
            if (x > 0) {
                zeile += ',';
            }
            zeile += std::to_string(bild.wert(x, y));
        }
        zeile += '\n';
        std::cout << zeile;
    }
    return 0;
}

} // namespace glimmwarte
