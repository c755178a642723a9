// werte DATEI: one line of statistics per frame.
#include "tools/Json.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbWerte(Argumente& argumente) {
    const std::string pfad = argumente.positional("DATEI");
    argumente.fertig();
    const Rohdatei datei = aufnahmeLaden(pfad);
    for (std::int64_t n = 0; n < datei.anzahl(); ++n) {
        // A stored frame always has the decoder's length, so every number gives a frame.
        const HikBild bild = *datei.bild(n);
        const auto& meta = bild.meta();
        jsonZeile(Json{{"nummer", n},
                       {"minimum", bild.minimum()},
                       {"maximum", bild.maximum()},
                       {"unten", bild.unten()},
                       {"oben", bild.oben()},
                       {"heiss", punktJson(bild.heiss())},
                       {"kalt", punktJson(bild.kalt())},
                       {"vertauscht", bild.vertauscht()},
                       {"kamerafeld0", meta ? Json(meta->feld0) : Json(nullptr)},
                       {"kamerafeld2", meta ? Json(meta->feld2) : Json(nullptr)}});
    }
    return 0;
}

} // namespace glimmwarte
