// video DATEI AUSGABE.mp4 [display options] [--roh AUSGABE.yuyv]: the whole recording through the
// pipeline and a real recorder, frame k in slot k, so that a raw recording becomes a video in any
// palette.
#include "output/Aufnahme.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <unistd.h>

namespace glimmwarte {

int verbVideo(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const auto rohAusgabe = argumente.option("--roh");
    const std::string pfad = argumente.positional("DATEI");
    const std::string ausgabe = argumente.positional("AUSGABE.mp4");
    argumente.fertig();
    nichtDieAufnahme(argumente, pfad, ausgabe, "AUSGABE.mp4");
    if (rohAusgabe) {
        nichtDieAufnahme(argumente, pfad, *rohAusgabe, "--roh");
    }
    if (rohAusgabe && dieselbeDatei(*rohAusgabe, ausgabe)) {
        argumente.falsch("--roh und AUSGABE.mp4 sind dieselbe Datei");
    }

    const Rohdatei datei = aufnahmeLaden(pfad);
    const Textumgebung text;
    // The set clock puts frame k at k / 25 s: slot k, whatever the wall clock does. The recorder
    // waits for a free frame instead of dropping, so every frame goes into the video; it draws
    // ahead on threads of its own while the encoder, with no deadline, looks ahead and reorders.
    const auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto angelegt = Aufnahme::anlegen(
        ausgabe, rohAusgabe ? std::optional<std::filesystem::path>(*rohAusgabe) : std::nullopt, uhr,
        Aufnahme::BeiBelegtem::warten);
    if (!angelegt) {
        throw Fehler("Aufnahme nicht gestartet: " + angelegt.fehler());
    }
    const std::shared_ptr<Aufnahme> aufnahme = angelegt.wert();
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    verarbeiter->darstellung(darstellung);
    verarbeiter->aufnahme(aufnahme);

    const bool fortschritt = ::isatty(STDERR_FILENO) == 1;
    const std::int64_t anzahl = datei.anzahl();
    for (std::int64_t k = 0; k < anzahl; ++k) {
        uhr->stellen(std::chrono::milliseconds(40) * k);
        verarbeiter->verarbeiten(*datei.bild(k));
        post.abarbeiten();
        if (fortschritt) {
            std::cerr << "\rBild " << k + 1 << " von " << anzahl << std::flush;
        }
    }
    if (fortschritt) {
        std::cerr << '\n';
    }

    verarbeiter->aufnahme(nullptr);
    std::promise<std::optional<std::string>> ende;
    aufnahme->beenden([&ende](const std::filesystem::path&, std::int64_t, std::optional<std::string> fehler) {
        ende.set_value(std::move(fehler));
    });
    if (const auto fehler = ende.get_future().get()) {
        throw Fehler("Video fehlerhaft: " + *fehler);
    }
    // The video is whole, but a raw copy that stops early must not pass for a complete one.
    if (const auto fehler = aufnahme->rohFehler()) {
        throw Fehler("Rohdatei unvollständig: " + *fehler);
    }
    return 0;
}

} // namespace glimmwarte
