#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbInfo(Argumente&);
int verbWerte(Argumente&);

std::span<const Verb> verben() {
    static constexpr Verb tabelle[] = {
        {"info", "DATEI", verbInfo},
        {"werte", "DATEI", verbWerte},
    };
    return tabelle;
}

} // namespace glimmwarte
