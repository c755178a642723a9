// bild DATEI NUMMER AUSGABE.png: the display picture of frame NUMMER as the pipeline makes it;
// with --beschriftet the annotated 1024 × 768 picture of photos and videos instead.
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Json.h"
#include "tools/Pngdatei.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <optional>

namespace glimmwarte {

int verbBild(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const bool mitBeschriftung = argumente.flag("--beschriftet");
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ausgabe = argumente.positional("AUSGABE.png");
    argumente.fertig();

    const auto anzeige = wahl.verarbeitet(darstellung)->anzeige();
    if (!anzeige) {
        throw Fehler("Bild " + std::to_string(wahl.nummer) + ": ließ sich nicht einfärben");
    }
    std::optional<Textumgebung> text;
    if (mitBeschriftung) {
        text.emplace();
    }
    const Bitmap bild = mitBeschriftung ? beschriftet(*anzeige, darstellung) : anzeige->bild;
    pngSchreiben(bild, ausgabe);
    jsonZeile(Json{{"breite", bild.breite()},
                   {"hoehe", bild.hoehe()},
                   {"warm", punktJson(anzeige->warm)},
                   {"kalt", punktJson(anzeige->kalt)},
                   {"warmText", anzeige->warmText},
                   {"kaltText", anzeige->kaltText},
                   {"hinweis", anzeige->hinweis ? Json(*anzeige->hinweis) : Json(nullptr)}});
    return 0;
}

} // namespace glimmwarte
