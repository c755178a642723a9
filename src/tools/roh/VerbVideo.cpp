// video DATEI AUSGABE.mp4 [display options] [--roh AUSGABE.yuyv]: the whole recording through the
// pipeline and a real recorder, frame k in slot k, so that a raw recording becomes a video in any
// palette.
#include "output/Aufnahme.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Fortschritt.h"
#include "tools/Rohaufnahme.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>

namespace glimmwarte {

int verbVideo(Argumente& argumente) {
    const Darstellung darstellung = darstellungLesen(argumente);
    const auto rohAusgabe = argumente.option("--roh");
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const std::string pfad = argumente.positional("DATEI");
    const std::string ausgabe = argumente.positional("AUSGABE.mp4");
    argumente.fertig();
    nichtDieAufnahme(argumente, pfad, ausgabe, "AUSGABE.mp4");
    endungPruefen(argumente, ausgabe, ".mp4", "AUSGABE.mp4");
    if (rohAusgabe) {
        nichtDieAufnahme(argumente, pfad, *rohAusgabe, "--roh");
        if (dieselbeDatei(*rohAusgabe, ausgabe)) {
            argumente.falsch("--roh und AUSGABE.mp4 sind dieselbe Datei");
        }
        endungPruefen(argumente, *rohAusgabe, ".yuyv", "--roh");
    }

    const Rohdatei datei = aufnahmeLaden(pfad);
    // The muxer opens the video again by its name for +faststart: a named temporary file.
    Zieldatei videoZiel(ausgabe, {.ueberschreiben = ueberschreiben, .nurName = true});
    std::optional<Zieldatei> rohZiel;
    if (rohAusgabe) {
        rohZiel.emplace(*rohAusgabe, Zieldatei::Optionen{.ueberschreiben = ueberschreiben, .nurName = true});
    }
    const Textumgebung text;
    // The set clock puts frame k at k / 25 s: slot k, whatever the wall clock does. The recorder
    // waits for a free frame instead of dropping, so every frame goes into the video; it draws
    // ahead on threads of its own while the encoder, with no deadline, looks ahead and reorders.
    const auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto angelegt = Aufnahme::anlegen(videoZiel.schreibpfad(),
                                      rohZiel ? std::optional<std::filesystem::path>(rohZiel->schreibpfad())
                                              : std::nullopt,
                                      uhr, Aufnahme::BeiBelegtem::warten);
    if (!angelegt) {
        throw Fehler("Aufnahme nicht gestartet: " + angelegt.fehler());
    }
    const std::shared_ptr<Aufnahme> aufnahme = angelegt.wert();
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    verarbeiter->darstellung(darstellung);
    verarbeiter->aufnahme(aufnahme);

    const std::int64_t anzahl = datei.anzahl();
    Fortschritt fortschritt(anzahl);
    for (std::int64_t k = 0; k < anzahl; ++k) {
        uhr->stellen(std::chrono::milliseconds(40) * k);
        verarbeiter->verarbeiten(*datei.bild(k));
        post.abarbeiten();
        fortschritt.melden(k + 1);
    }
    fortschritt.beenden();

    verarbeiter->aufnahme(nullptr);
    std::promise<std::optional<std::string>> ende;
    aufnahme->beenden([&ende](const std::filesystem::path&, std::int64_t, std::optional<std::string> fehler) {
        ende.set_value(std::move(fehler));
    });
    if (const auto fehler = ende.get_future().get()) {
        throw Fehler("Video fehlerhaft: " + *fehler);
    }
    // The video is whole and kept, but a raw copy that stops early must not pass for a complete
    // one: it is reported, and not published.
    videoZiel.veroeffentlichen();
    if (const auto fehler = aufnahme->rohFehler()) {
        throw Fehler("Rohdatei unvollständig: " + *fehler);
    }
    if (rohZiel) {
        rohZiel->veroeffentlichen();
    }
    return 0;
}

} // namespace glimmwarte
