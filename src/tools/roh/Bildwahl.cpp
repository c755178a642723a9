#include "tools/roh/Bildwahl.h"

#include "tools/Aufnahme.h"

#include <limits>

namespace glimmwarte {

Bildwahl Bildwahl::lesen(Argumente& argumente) {
    Bildwahl w;
    w.pfad = argumente.positional("DATEI");
    const std::string text = argumente.positional("NUMMER");
    const auto n = ganzzahlLesen(text, 0, std::numeric_limits<std::int64_t>::max());
    if (!n) {
        argumente.falsch("NUMMER erwartet eine ganze Zahl ab 0, nicht „" + text + "“");
    }
    w.nummer = *n;
    return w;
}

HikBild Bildwahl::bild() const {
    // Numbers wrap as in playback; a stored frame always has the decoder's length.
    return *aufnahmeLaden(pfad).bild(nummer);
}

} // namespace glimmwarte
