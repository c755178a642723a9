// foto DATEI NUMMER ORDNER NAME [--kalibrierung DATEI]: the photo files of frame NUMMER, as the
// studio saves them, calibrated as the studio is when the option names a calibration.
#include "output/Zeichner.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Rohaufnahme.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Kalibrieroption.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <filesystem>
#include <iostream>

namespace glimmwarte {

namespace {

std::span<const std::uint8_t> bytes(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

} // namespace

int verbFoto(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const std::optional<Kalibrierung> kalibrierung = kalibrierungLesen(argumente);
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ordner = argumente.positional("ORDNER");
    const std::string name = argumente.positional("NAME");
    argumente.fertig();
    if (name.empty()) {
        argumente.falsch("NAME ist leer");
    }
    const auto pfad = [&](const char* endung) {
        return (std::filesystem::path(ordner) / (name + endung)).string();
    };
    for (const char* endung : {".png", ".json", ".yuyv"}) {
        nichtDieAufnahme(argumente, wahl.pfad, pfad(endung), std::string("NAME") + endung);
    }

    // The tool writes the files itself, so that they appear only when whole and say what failed;
    // the studio's `fotoSichern` makes the same bytes.
    Zieldatei png(pfad(".png"), {.ueberschreiben = ueberschreiben});
    Zieldatei json(pfad(".json"), {.ueberschreiben = ueberschreiben});
    Zieldatei roh(pfad(".yuyv"), {.ueberschreiben = ueberschreiben});
    // From the first frame on, so that a drift hold has followed the frames before this one.
    const auto verarbeiter =
        wahl.verarbeitet(darstellung, [&](Verarbeiter& v) { v.kalibrierung(kalibrierung); });
    const auto anzeige = verarbeiter->anzeige();
    const auto bild = verarbeiter->letztes();
    if (!anzeige || !bild) {
        throw Fehler("Bild " + std::to_string(wahl.nummer) + ": ließ sich nicht einfärben");
    }
    const Textumgebung text;
    const auto daten = Zeichner::fotoDaten(*anzeige, *bild, verarbeiter->darstellung());
    if (!daten) {
        throw Fehler("Foto nicht gesichert: das Bild ließ sich nicht zeichnen");
    }
    png.schreiben(bytes(daten->png));
    json.schreiben(bytes(daten->json));
    roh.schreiben(bild->roh());
    png.veroeffentlichen();
    json.veroeffentlichen();
    roh.veroeffentlichen();
    std::cout << std::filesystem::absolute(pfad(".png")).lexically_normal().string() << '\n';
    return 0;
}

} // namespace glimmwarte
