// foto DATEI NUMMER ORDNER NAME: the photo files of frame NUMMER, as the studio saves them.
#include "output/Zeichner.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <filesystem>
#include <iostream>

namespace glimmwarte {

int verbFoto(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ordner = argumente.positional("ORDNER");
    const std::string name = argumente.positional("NAME");
    argumente.fertig();
    for (const char* endung : {".png", ".json", ".yuyv"}) {
        nichtDieAufnahme(argumente, wahl.pfad, (std::filesystem::path(ordner) / (name + endung)).string(),
                         std::string("NAME") + endung);
    }

    const auto verarbeiter = wahl.verarbeitet(darstellung);
    const auto anzeige = verarbeiter->anzeige();
    const auto bild = verarbeiter->letztes();
    if (!anzeige || !bild) {
        throw Fehler("Bild " + std::to_string(wahl.nummer) + ": ließ sich nicht einfärben");
    }
    const Textumgebung text;
    const auto png = Zeichner::fotoSichern(*anzeige, *bild, verarbeiter->darstellung(),
                                           QString::fromStdString(ordner), QString::fromStdString(name));
    if (!png) {
        throw Fehler("Foto nicht gesichert: " + png.fehler().beschreibung.toStdString());
    }
    std::cout << png.wert().toStdString() << '\n';
    return 0;
}

} // namespace glimmwarte
