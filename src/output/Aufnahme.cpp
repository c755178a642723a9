#include "output/Aufnahme.h"

#include "output/EigeneDatei.h"
#include "output/Zeichner.h"

#include <QImage>
#include <QPainter>
#include <QtGlobal>

#include <system_error>

namespace glimmwarte {

namespace {

/// t × 25 rounded to the nearest slot, halves away from zero. Whole nanoseconds keep the halves
/// exact, which seconds as a double do not (0.58 s × 25 comes out just below 14.5).
std::int64_t slot(std::chrono::nanoseconds t) {
    constexpr std::int64_t sekunde = 1'000'000'000;
    const std::int64_t z = t.count() * 25;
    return z >= 0 ? (z + sekunde / 2) / sekunde : -((-z + sekunde / 2) / sekunde);
}

void zeichnen(const VideoSchreiber::Flaeche& flaeche, const Anzeigebild& anzeige, const Darstellung& d) {
    // Copied in by hand where it can be, before the painter holds the image: Qt's scaling of the
    // picture is most of the drawing.
    const bool bildDa = Zeichner::bildEinsetzen(flaeche.daten, flaeche.zeilenBytes, VideoSchreiber::breite,
                                                VideoSchreiber::hoehe, anzeige, d);
    QImage bild(flaeche.daten, VideoSchreiber::breite, VideoSchreiber::hoehe, flaeche.zeilenBytes,
                QImage::Format_RGB32);
    QPainter maler(&bild);
    if (maler.isActive()) {
        Zeichner::gross(maler, VideoSchreiber::breite, VideoSchreiber::hoehe, anzeige, d, bildDa);
    }
}

} // namespace

Aufnahme::Aufnahme(std::filesystem::path videoURL, std::optional<std::filesystem::path> rohURL,
                   std::shared_ptr<const Aufnahmeuhr> uhr, BeiBelegtem beiBelegtem)
    : _videoURL(std::move(videoURL)), _rohURL(std::move(rohURL)), _uhr(std::move(uhr)),
      _beginn(_uhr->jetzt()), _warten(beiBelegtem == BeiBelegtem::warten) {}

Ergebnis<std::shared_ptr<Aufnahme>, std::string>
Aufnahme::anlegen(std::filesystem::path videoURL, std::optional<std::filesystem::path> rohURL,
                  std::shared_ptr<const Aufnahmeuhr> uhr, BeiBelegtem beiBelegtem) {
    Zeichner::ortszeitFestlegen();
    std::shared_ptr<Aufnahme> a(
        new Aufnahme(std::move(videoURL), std::move(rohURL), std::move(uhr), beiBelegtem));
    auto schreiber = VideoSchreiber::oeffnen(a->_videoURL, a->_warten ? VideoSchreiber::Zweck::umwandeln
                                                                      : VideoSchreiber::Zweck::live);
    if (!schreiber) {
        return schreiber.fehler();
    }
    a->_schreiber = std::move(schreiber.wert());
    if (a->_rohURL) {
        auto roh = RohSchreiber::oeffnen(*a->_rohURL);
        if (!roh) {
            // A recording that cannot start leaves nothing behind.
            a->_schreiber.reset();
            eigeneDateiEntfernen(a->_videoURL);
            return roh.fehler();
        }
        a->_roh.emplace(std::move(roh.wert()));
    }
    if (a->_warten) {
        a->_faeden.emplace(zeichenFaeden);
    } else {
        std::vector<std::filesystem::path> dateien{a->_videoURL};
        if (a->_rohURL) {
            dateien.push_back(*a->_rohURL);
        }
        a->_abgleich.emplace(dateien);
    }
    return a;
}

void Aufnahme::anhaengen(const Anzeigebild& anzeige, const HikBild& roh, const Darstellung& darstellung) {
    std::lock_guard sperre(_sperre);
    if (_fertig) {
        return;
    }
    const std::int64_t n = slot(_uhr->jetzt() - _beginn);
    if (n <= _letzteNummer) {
        return;
    }
    if (_warten) {
        // Reserving keeps the slot order and bounds the pictures in flight; the bitmap is shared,
        // so the copies for the drawing thread are cheap.
        const auto platz = _schreiber->reservieren(n);
        if (!platz) {
            return;
        }
        // The slot goes back to the encoder whatever happens, or it would wait for it for ever;
        // a picture that could not be drawn is reported when the recording ends.
        try {
            _faeden->geben([schreiber = _schreiber.get(), platz = *platz, anzeige, darstellung,
                            fehler = _zeichenFehler] {
                try {
                    zeichnen(platz.flaeche, anzeige, darstellung);
                } catch (...) {
                    fehler->store(true);
                }
                schreiber->gezeichnet(platz);
            });
        } catch (...) {
            _schreiber->gezeichnet(*platz);
            throw;
        }
    } else {
        // A full queue is found out before drawing, so a dropped frame costs nothing.
        if (!_schreiber->frei()) {
            return;
        }
        const auto flaeche = _schreiber->flaeche();
        if (!flaeche) {
            return;
        }
        zeichnen(*flaeche, anzeige, darstellung);
        if (!_schreiber->uebergeben(n)) {
            return;
        }
    }
    _letzteNummer = n;
    ++_bilder;
    if (_roh && !_roh->schreiben(roh.roh())) {
        // The raw file ends with the last whole frame it got; the video goes on without it.
        _rohFehler = _roh->fehler();
        _roh.reset();
    }
}

void Aufnahme::beenden(Abschluss fertig) {
    std::lock_guard sperre(_sperre);
    if (_fertig) {
        return;
    }
    _fertig = true;
    _roh.reset();
    // Whoever lets go of the recorder last would wait in its writer's destructor for the
    // finishing; holding it here leaves the last reference to the writer's own thread.
    _schreiber->abschliessen([selbst = shared_from_this(), bilder = _bilder,
                              fertig = std::move(fertig)](std::optional<std::string> fehler) {
        // Every picture has come back, so the drawing threads end before anyone hears of the end:
        // a caller that then tears down Qt or leaves the program would otherwise race them while
        // they let go of their per-thread Qt data. No frame is given to them after the end.
        selbst->_faeden.reset();
        if (selbst->_abgleich) {
            // The video's descriptor still holds the fragmented file if the copy replaced it:
            // its last sync costs at most what two seconds wrote.
            const std::vector<int> platte = selbst->_abgleich->beenden();
            // Once the copy replaced it, the synced file is not the video any more; the copy was
            // synced before it took the name.
            if (!fehler && platte[0] != 0 && selbst->fragmentiert()) {
                fehler = "Die Videodatei ließ sich nicht vollständig auf die Platte schreiben (" +
                         std::system_category().message(platte[0]) + ")";
            }
            std::lock_guard sperre(selbst->_sperre);
            if (platte.size() > 1 && platte[1] != 0 && !selbst->_rohFehler) {
                selbst->_rohFehler = "Die Rohdatei ließ sich nicht vollständig auf die Platte schreiben (" +
                                     std::system_category().message(platte[1]) + ").";
            }
        }
        if (fertig) {
            fertig(selbst->_videoURL, bilder,
                   fehler || !selbst->_zeichenFehler->load()
                       ? std::move(fehler)
                       : std::optional<std::string>("Ein Bild ließ sich nicht zeichnen"));
        }
    });
}

void Aufnahme::warteAufKodierer() {
    _schreiber->warteBisFrei();
}

std::int64_t Aufnahme::bilder() const {
    std::lock_guard sperre(_sperre);
    return _bilder;
}

std::optional<std::string> Aufnahme::rohFehler() const {
    std::lock_guard sperre(_sperre);
    return _rohFehler;
}

bool Aufnahme::fertig() const {
    std::lock_guard sperre(_sperre);
    return _fertig;
}

} // namespace glimmwarte
