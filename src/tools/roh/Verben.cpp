#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbBild(Argumente&);
int verbInfo(Argumente&);
int verbWerte(Argumente&);
int verbCsv(Argumente&);
int verbPgm(Argumente&);

std::span<const Verb> verben() {
    static constexpr Verb tabelle[] = {
        {"bild",
         "DATEI NUMMER AUSGABE.png [--palette eisen|weissHeiss|schwarzHeiss|regenbogen|inferno] "
         "[--drehung 0..3] [--spiegeln] [--ohne-strecken] [--glatt]",
         verbBild},
        {"info", "DATEI", verbInfo},
        {"werte", "DATEI", verbWerte},
        {"csv", "DATEI NUMMER", verbCsv},
        {"pgm", "DATEI NUMMER AUSGABE.pgm", verbPgm},
    };
    return tabelle;
}

} // namespace glimmwarte
