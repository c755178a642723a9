#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbBild(Argumente&);
int verbInfo(Argumente&);
int verbWerte(Argumente&);

std::span<const Verb> verben() {
    static constexpr Verb tabelle[] = {
        {"bild",
         "DATEI NUMMER AUSGABE.png [--palette eisen|weissHeiss|schwarzHeiss|regenbogen|inferno] "
         "[--drehung 0..3] [--spiegeln] [--ohne-strecken] [--glatt]",
         verbBild},
        {"info", "DATEI", verbInfo},
        {"werte", "DATEI", verbWerte},
    };
    return tabelle;
}

} // namespace glimmwarte
