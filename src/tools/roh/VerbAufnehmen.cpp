// aufnehmen AUSGABE.yuyv [--sekunden N]: the camera's raw frames for N seconds. The file appears
// when the recording ends with at least one frame; interrupted or stopped by a write error, it
// keeps its whole frames.
#include "sources/KameraQuelle.h"
#include "tools/Fehler.h"
#include "tools/Json.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Verben.h"

#include <condition_variable>
#include <iostream>
#include <mutex>

namespace glimmwarte {

namespace {

std::string beschreibung(const QuellenZustand& z) {
    switch (z.art()) {
    case QuellenZustand::Art::sucht:
        return "Suche die Wärmebildkamera …";
    case QuellenZustand::Art::keineKamera:
        return "Keine Wärmebildkamera gefunden.";
    case QuellenZustand::Art::keineFreigabe:
        return "Kein Zugriff auf die Wärmebildkamera; „glimmwarte-roh kameras“ sagt, was zu tun ist.";
    case QuellenZustand::Art::kameraOhneModus:
        return "Die Kamera bietet den Modus 256 × 196 nicht an.";
    case QuellenZustand::Art::laeuft:
        return "Die Kamera läuft.";
    case QuellenZustand::Art::datei:
        return "Spiele " + z.dateiname() + " ab.";
    }
    return {};
}

bool endetVorDemErstenBild(const QuellenZustand& z) {
    using A = QuellenZustand::Art;
    return z.art() == A::keineKamera || z.art() == A::keineFreigabe || z.art() == A::kameraOhneModus;
}

} // namespace

int verbAufnehmen(Argumente& argumente) {
    const auto sekunden = argumente.ganzzahl("--sekunden", 10, 1, 24 * 3600);
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const std::string pfad = argumente.positional("AUSGABE.yuyv");
    argumente.fertig();
    endungPruefen(argumente, pfad, ".yuyv", "AUSGABE.yuyv");
    // Checked before the camera starts; a raw recording is valid up to its last whole frame.
    Zieldatei datei(pfad, {.ueberschreiben = ueberschreiben, .behaltenJe = HikBild::rohBytes});

    std::mutex sperre;
    std::condition_variable geaendert;
    bool ende = false;
    bool fehlgeschlagen = false;
    std::string schreibfehler;
    std::int64_t bilder = 0;

    auto quelle = std::make_shared<KameraQuelle>();
    quelle->starten(
        [&](const HikBild& bild) {
            std::lock_guard lock(sperre);
            if (ende) {
                return;
            }
            try {
                datei.schreiben(bild.roh());
            } catch (const Fehler& f) {
                schreibfehler = f.what();
                ende = fehlgeschlagen = true;
                geaendert.notify_all();
                return;
            }
            ++bilder;
        },
        [&](const QuellenZustand& z) {
            std::lock_guard lock(sperre);
            std::cerr << beschreibung(z) << '\n';
            if (bilder == 0 && endetVorDemErstenBild(z)) {
                ende = fehlgeschlagen = true;
                geaendert.notify_all();
            }
        });
    {
        std::unique_lock lock(sperre);
        geaendert.wait_for(lock, std::chrono::seconds(sekunden), [&] { return ende; });
        ende = true;
    }
    quelle->stoppen();
    if (!schreibfehler.empty()) {
        const std::int64_t ganz = datei.ganzeBehalten();
        throw Fehler(schreibfehler + (ganz > 0
                                          ? "; " + pfad + " behält " + std::to_string(ganz) + " ganze Bilder"
                                          : std::string()));
    }
    // Without a frame there is no recording, and no file.
    if (bilder > 0) {
        datei.veroeffentlichen();
    }
    jsonZeile(Json{{"bilder", bilder}});
    return fehlgeschlagen ? 1 : 0;
}

} // namespace glimmwarte
