// bild DATEI NUMMER AUSGABE.png: the display picture of frame NUMMER as the pipeline makes it.
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "tools/Aufnahme.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Json.h"
#include "tools/Pngdatei.h"
#include "tools/roh/Verben.h"

#include <limits>

namespace glimmwarte {

int verbBild(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const std::string pfad = argumente.positional("DATEI");
    const std::string nummerText = argumente.positional("NUMMER");
    const std::string ausgabe = argumente.positional("AUSGABE.png");
    argumente.fertig();
    const auto nummer = ganzzahlLesen(nummerText, 0, std::numeric_limits<std::int64_t>::max());
    if (!nummer) {
        argumente.falsch("NUMMER erwartet eine ganze Zahl ab 0, nicht „" + nummerText + "“");
    }

    const Rohdatei datei = aufnahmeLaden(pfad);
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    verarbeiter->darstellung(darstellung);
    // Every frame up to NUMMER, so that the tools see the same history as in the application.
    for (std::int64_t n = 0; n <= *nummer; ++n) {
        // A stored frame always has the decoder's length, so every number gives a frame.
        verarbeiter->verarbeiten(*datei.bild(n));
        post.abarbeiten();
    }
    const auto anzeige = verarbeiter->anzeige();
    if (!anzeige) {
        throw Fehler("Bild " + nummerText + ": ließ sich nicht einfärben");
    }
    pngSchreiben(anzeige->bild, ausgabe);
    jsonZeile(Json{{"breite", anzeige->bild.breite()},
                   {"hoehe", anzeige->bild.hoehe()},
                   {"warm", punktJson(anzeige->warm)},
                   {"kalt", punktJson(anzeige->kalt)},
                   {"warmText", anzeige->warmText},
                   {"kaltText", anzeige->kaltText},
                   {"hinweis", anzeige->hinweis ? Json(*anzeige->hinweis) : Json(nullptr)}});
    return 0;
}

} // namespace glimmwarte
