// info DATEI: size, whole frames and the length of the ignored tail.
#include "tools/Json.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbInfo(Argumente& argumente) {
    const std::string pfad = argumente.positional("DATEI");
    argumente.fertig();
    const Rohdatei datei = aufnahmeLaden(pfad);
    const auto bytes = static_cast<std::int64_t>(datei.daten().size());
    jsonZeile(Json{{"bytes", bytes}, {"bilder", datei.anzahl()}, {"rest", bytes % HikBild::rohBytes}});
    return 0;
}

} // namespace glimmwarte
