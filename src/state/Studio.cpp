/*
 * Turns the user's actions into changes of the settings, the pipeline, the tone, photos and
 * recordings, and tells the window through signals. A display setting is changed in its field
 * first, then `uebernehmen` hands the pipeline a complete new set built from all the fields. Slow
 * work leaves the main thread: tone and photos run on a queue each, a recording finishes on its
 * writer's thread, and their results are posted back, where a QPointer drops them if the studio is
 * gone. Call `herunterfahren` before destruction when recordings must be complete, since the
 * destructor does not wait for those still finishing.
 */
#include "state/Studio.h"

#include "state/Pfade.h"

#include "audio/PortAudioAusgabe.h"
#include "output/Aufnahme.h"
#include "output/Aufnahmeuhr.h"
#include "output/Zeichner.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace glimmwarte {

namespace {

/// Work for the main thread, from any thread. A task posted after the event loop ended never runs.
void hauptfadenPosten(Aufgabe aufgabe) {
    // Queued even when called on the main thread, so a task never runs inside the call that posted
    // it.
    QMetaObject::invokeMethod(qApp, std::move(aufgabe), Qt::QueuedConnection);
}

float geklemmt(double wert) {
    const auto f = static_cast<float>(wert);
    if (!(f > 0.0f)) {
        return 0.0f;
    }
    return f > 1.0f ? 1.0f : f;
}

} // namespace

// The initialisers build on each other: the environment decides the test mode, that picks the
// settings store, and the store supplies `_gespeichert` and `_zuletzt`. They run in the order the
// members are declared in the class, so moving a declaration can make one read another that does
// not exist yet.
Studio::Studio(StudioTeile teile, QObject* parent)
    : QObject(parent), _umgebung(std::move(teile.umgebung)), _testmodus(Testumgebung::aktiv(_umgebung)),
      _uhr(std::move(teile.uhr)), _wanduhr(std::move(teile.wanduhr)),
      _posten(teile.posten ? std::move(teile.posten) : Poster(hauptfadenPosten)),
      _kamera(teile.kamera ? std::move(teile.kamera)
                           : [] { return std::shared_ptr<Bildquelle>(std::make_shared<KameraQuelle>()); }),
      _einstellungen(_testmodus), _gespeichert(_einstellungen.lesen()),
      _ablage(_umgebung, _testmodus, _wanduhr), _zuletzt(_einstellungen.zuletzt().mid(0, zuletztAnzahl)),
      _aufnahmeuhr(std::make_shared<AnhaltbareAufnahmeuhr>()) {
    // Photos draw their caption on a thread of their own while this one reads the clock.
    Zeichner::ortszeitFestlegen();
    // The lookup holds its own reference to the word table instead of `this`, so it does not
    // depend on the studio's lifetime.
    _verarbeiter = Verarbeiter::erzeugen(
        _posten, [woerter = _bildwoerter](std::string_view wort) { return woerter->nachschlagen(wort); });
    auto ausgabe = teile.tonausgabe ? std::move(teile.tonausgabe) : std::make_unique<PortAudioAusgabe>();
    _tonerzeuger = std::make_shared<Tonerzeuger>(_testmodus, std::move(ausgabe));
    _zaehlerZeit = _uhr->jetzt();

    _tonerzeuger->lautstaerke(geklemmt(_gespeichert.lautstaerke));
    uebernehmen();
    connect(&_dateimanager, &Dateimanager::nichtGezeigt, this, [this](const QString& ordner) {
        melden(tr("Kein Dateimanager, der die Ablage zeigt: %1").arg(ordner));
    });
}

Studio::~Studio() {
    // A photo already taken is written whole; its message has nobody left to reach.
    _fotoSchlange.sync([] {});
    if (_quelle) {
        _quelle->stoppen();
    }
    tonAnhalten();
}

// The field is set first because `uebernehmen` reads it, and the signal comes last so that
// listeners find the new value both in force and stored. An unchanged value does nothing at all,
// which also ends a loop between a control and its property. The type of `neu` picks the overload
// of `speichern`, so a palette is stored as its id.
template <typename T>
void Studio::einstellen(T& feld, T neu, const char* schluessel, void (Studio::*geaendert)()) {
    if (feld == neu) {
        return;
    }
    feld = neu;
    uebernehmen();
    if (schluessel) {
        _einstellungen.speichern(schluessel, neu);
    }
    emit(this->*geaendert)();
}

void Studio::paletteSetzen(Palette p) {
    einstellen(_gespeichert.palette, p, "palette", &Studio::paletteGeaendert);
}

void Studio::streckenSetzen(bool an) {
    einstellen(_gespeichert.strecken, an, "strecken", &Studio::streckenGeaendert);
}

void Studio::glattSetzen(bool an) {
    einstellen(_gespeichert.glatt, an, "glatt", &Studio::glattGeaendert);
}

void Studio::spiegelnSetzen(bool an) {
    einstellen(_gespeichert.spiegeln, an, "spiegeln", &Studio::spiegelnGeaendert);
}

void Studio::drehungSetzen(int vierteldrehungen) {
    einstellen(_gespeichert.drehung, vierteldrehungen, "drehung", &Studio::drehungGeaendert);
}

void Studio::markenSetzen(bool an) {
    einstellen(_gespeichert.marken, an, "marken", &Studio::markenGeaendert);
}

void Studio::differenzSetzen(bool an) {
    // The null key keeps this tool out of the store, as with the next two: they are off at each
    // start.
    einstellen(_differenz, an, nullptr, &Studio::differenzGeaendert);
}

void Studio::superresSetzen(bool an) {
    einstellen(_superres, an, nullptr, &Studio::superresGeaendert);
}

void Studio::wasserfallSetzen(bool an) {
    einstellen(_wasserfall, an, nullptr, &Studio::wasserfallGeaendert);
}

// Does not go through `einstellen`, since the display does not depend on it. `aufnahmeStarten`
// reads the value once, so a change during a recording counts from the next one.
void Studio::rohMitschreibenSetzen(bool an) {
    const bool anders = an != _gespeichert.roh;
    _gespeichert.roh = an;
    _einstellungen.speichern("roh", an);
    if (anders) {
        emit rohMitschreibenGeaendert();
    }
}

void Studio::tonSetzen(bool an) {
    if (an == _ton) {
        return;
    }
    _ton = an;
    if (an) {
        // Only switching on clears the old refusal. `tonGescheitert` sets the reason and then
        // switches off through here, so the one `tonGeaendert` announces both.
        _tonFehler = QString();
    }
    tonUmschalten();
    emit tonGeaendert();
}

// A value of 1.5 is stored and shown as 1.5 while the generator gets 1. The constructor clamps
// again after reading it back.
void Studio::tonLautstaerkeSetzen(double wert) {
    const bool anders = !(wert == _gespeichert.lautstaerke);
    _gespeichert.lautstaerke = wert;
    _tonerzeuger->lautstaerke(geklemmt(wert));
    _einstellungen.speichern("lautstaerke", wert);
    if (anders) {
        emit tonLautstaerkeGeaendert();
    }
}

// Builds the whole set anew from the fields each time, so no caller has to know which parts
// changed. It needs `_verarbeiter`, so the constructor calls it only after creating the pipeline.
void Studio::uebernehmen() {
    Darstellung d;
    d.palette = _gespeichert.palette;
    d.tabelle = _gespeichert.palette.tabelle();
    d.strecken = _gespeichert.strecken;
    d.ausrichtung = Ausrichtung(_gespeichert.drehung, _gespeichert.spiegeln);
    d.glatt = _gespeichert.glatt;
    d.marken = _gespeichert.marken;
    d.differenz = _differenz;
    // The difference image wins over super-resolution.
    d.superres = _superres && !_differenz;
    d.wasserfall = _wasserfall;
    d.ton = _ton;
    _verarbeiter->darstellung(d);
    // No frame follows while one is held: it is run again, so that the picture and a photo
    // show the change.
    if (haeltBild()) {
        _verarbeiter->nochmal();
    }
}

void Studio::tonUmschalten() {
    uebernehmen();
    if (_ton) {
        _verarbeiter->ton(_tonerzeuger);
        QPointer<Studio> selbst(this);
        // Start and stop share one queue and so take effect in the order asked, however fast the
        // user switches. The job holds the generator itself and looks at the studio only in the
        // posted task, on the main thread.
        _tonSchlange.async([ton = _tonerzeuger, selbst, posten = _posten, versuch = ++_tonVersuch] {
            if (const auto fehler = ton->starten()) {
                posten([selbst, versuch, grund = QString::fromStdString(*fehler)] {
                    if (Studio* studio = selbst.data()) {
                        studio->tonGescheitert(versuch, grund);
                    }
                });
            }
        });
    } else {
        _tonSchlange.async([ton = _tonerzeuger] { ton->stoppen(); });
        _verarbeiter->ton(nullptr);
    }
}

// Both checks are needed. On, off, on makes starts 1 and 2: a late refusal of 1 differs from 2 and
// is dropped. On, off leaves the count at 1, so the refusal of 1 matches, but the tone is already
// off.
void Studio::tonGescheitert(std::uint64_t versuch, const QString& grund) {
    if (versuch != _tonVersuch || !_ton) {
        return;
    }
    _tonFehler = grund;
    tonSetzen(false);
}

void Studio::tonAbwarten() {
    // The queue works in order, so once this empty job has run, those queued before it are done.
    _tonSchlange.sync([] {});
}

// Stops the output without touching `_ton` or sending a signal, so it suits the way out, and it
// may be called when the tone is already off.
void Studio::tonAnhalten() {
    _tonSchlange.async([ton = _tonerzeuger] { ton->stoppen(); });
    tonAbwarten();
}

std::optional<QString> Studio::foto() {
    // Frame, picture and settings of one run, so that a change since cannot mismatch them.
    auto lauf = _verarbeiter->veroeffentlichung();
    if (!lauf) {
        melden(tr("Noch kein Bild"));
        return std::nullopt;
    }
    const QString ablage = ordner();
    // Reserved here, in the order the photos were taken, since their files appear only later.
    const QString name = _ablage.freierName(
        ablage, QStringLiteral("Foto"),
        {QStringLiteral("png"), QStringLiteral("json"), QStringLiteral("yuyv")}, _fotoNamen);
    _fotoNamen.insert(name);
    QPointer<Studio> selbst(this);
    // The job takes the run with it, so frames arriving meanwhile cannot change the photo.
    _fotoSchlange.async([lauf = std::move(*lauf), ablage, name, selbst, posten = _posten] {
        auto ergebnis = Zeichner::fotoSichern(lauf.anzeige, lauf.bild, lauf.darstellung, ablage, name);
        posten([selbst, name, ergebnis = std::move(ergebnis)] {
            if (Studio* studio = selbst.data()) {
                studio->fotoGesichert(name, ergebnis);
            }
        });
    });
    // Returned before the file exists, and writing may still fail; `fotoGesichert` brings the
    // outcome. No value means only that there was no picture to save.
    return QFileInfo(QDir(ablage).filePath(name + QStringLiteral(".png"))).absoluteFilePath();
}

void Studio::fotoGesichert(const QString& name, const Ergebnis<QString, FotoFehler>& ergebnis) {
    // Released on success and failure alike: after a success the files themselves occupy the name,
    // after a failure it may be used again.
    _fotoNamen.remove(name);
    if (!ergebnis) {
        melden(tr("Foto nicht gesichert: %1").arg(ergebnis.fehler().beschreibung));
        return;
    }
    letzteDateiSetzen(ergebnis.wert());
    melden(tr("Foto gesichert: %1").arg(QFileInfo(ergebnis.wert()).fileName()));
}

void Studio::aufnahmeUmschalten() {
    if (_aufnahmeSeit.isValid()) {
        aufnahmeStoppen();
    } else {
        aufnahmeStarten();
    }
}

void Studio::aufnahmeStarten() {
    if (_aufnahmeSeit.isValid()) {
        return;
    }
    const QDir ablage(ordner());
    // A recording still finishing may be making its copy right now.
    if (_beendend.empty()) {
        _ablage.resteEntfernen(ablage.path());
    }
    // One base name has to serve all three files, so the raw file's ending is asked for even when
    // none will be written.
    const QString name = _ablage.freierName(
        ablage.path(), QStringLiteral("Video"),
        {QStringLiteral("mp4"), QStringLiteral("yuyv"), QStringLiteral("kalibrierung.json")});
    std::optional<std::filesystem::path> roh;
    if (_gespeichert.roh) {
        roh = alsPfad(ablage.filePath(name + QStringLiteral(".yuyv")));
    }
    auto ergebnis =
        Aufnahme::anlegen(alsPfad(ablage.filePath(name + QStringLiteral(".mp4"))), roh, _aufnahmeuhr);
    // Nothing has been changed yet at this point, so after a refusal the studio still counts as
    // not recording.
    if (!ergebnis) {
        melden(tr("Aufnahme nicht gestartet: %1").arg(QString::fromStdString(ergebnis.fehler())));
        return;
    }
    _aufnahme = std::move(ergebnis.wert());
    _verarbeiter->aufnahme(_aufnahme);
    aufnahmeSeitSetzen(_wanduhr());
    _aufnahmeKalibrierung = ablage.filePath(name + QStringLiteral(".kalibrierung.json"));
    // Comes after `_aufnahme` and the target path are set, since it writes beside the running
    // recording. A failure costs only the calibration file; the video runs on.
    if (const auto fehler = kalibrierungBeilegen()) {
        melden(tr("Aufnahme läuft, ohne ihre Kalibrierung: %1").arg(*fehler));
        return;
    }
    melden(_datei ? tr("Aufnahme läuft. In einer Pause der Wiedergabe wird nichts aufgenommen, "
                       "danach geht das Video ohne Lücke weiter.")
                  : tr("Aufnahme läuft"));
}

void Studio::aufnahmeStoppen() {
    // Only the studio hands the pipeline a recorder, so its own reference says whether one runs.
    std::shared_ptr<Aufnahme> aufnahme = std::move(_aufnahme);
    if (!aufnahme) {
        return;
    }
    // The pipeline lets go of the recorder before `beenden`, so that it is not handed further
    // frames while it finishes.
    _verarbeiter->aufnahme(nullptr);
    _aufnahmeKalibrierung.clear();
    aufnahmeSeitSetzen({});
    auto versprochen = std::make_shared<std::promise<void>>();
    // Entered before `beenden`, because `aufnahmeBeendet` looks the recording up here and ignores
    // one it does not find. The entry also keeps the recorder alive; the raw pointer below is only
    // compared.
    _beendend.push_back({aufnahme, versprochen->get_future().share()});
    QPointer<Studio> selbst(this);
    Aufnahme* schluessel = aufnahme.get();
    aufnahme->beenden([selbst, schluessel, versprochen, posten = _posten](const std::filesystem::path& video,
                                                                          std::int64_t bilder,
                                                                          std::optional<std::string> fehler) {
        // On the writer's thread. A quitting program waits for the promise while its event loop no
        // longer runs, then tears the application down: so the promise comes last, once this
        // thread is done with the application (posting needs no running loop).
        posten([selbst, schluessel, video, bilder, fehler] {
            if (Studio* studio = selbst.data()) {
                studio->aufnahmeBeendet(schluessel, video, bilder, fehler);
            }
        });
        versprochen->set_value();
    });
}

void Studio::aufnahmeBeendet(Aufnahme* aufnahme, const std::filesystem::path& video, std::int64_t bilder,
                             const std::optional<std::string>& fehler) {
    const auto it = std::find_if(_beendend.begin(), _beendend.end(),
                                 [aufnahme](const Beendend& b) { return b.aufnahme.get() == aufnahme; });
    if (it == _beendend.end()) {
        return;
    }
    // The raw file was closed when the end began, so its error is final by now.
    const std::optional<std::string> rohFehler = it->aufnahme->rohFehler();
    const std::optional<std::string> fragmentiert = it->aufnahme->fragmentiert();
    // Its writer thread has done its last work; letting go of it here waits for nothing.
    _beendend.erase(it);
    // A failed video does not become `_letzteDatei`, so `ordnerZeigen` still leads to the last
    // good file.
    if (fehler) {
        melden(tr("Video fehlerhaft: %1").arg(QString::fromStdString(*fehler)));
        return;
    }
    // The reverse of `alsPfad`, which encoded the name for the file system.
    const QString pfad = QFile::decodeName(video.c_str());
    letzteDateiSetzen(pfad);
    QString text = fragmentiert
                       ? tr("Video gesichert (fragmentiert): %1 (%2 Bilder); %3")
                             .arg(QFileInfo(pfad).fileName())
                             .arg(bilder)
                             .arg(QString::fromStdString(*fragmentiert))
                       : tr("Video gesichert: %1 (%2 Bilder)").arg(QFileInfo(pfad).fileName()).arg(bilder);
    // Trouble with the raw file is only added to the message, because the video itself is
    // complete.
    if (rohFehler) {
        text += tr("; Rohdaten unvollständig: %1").arg(QString::fromStdString(*rohFehler));
    }
    melden(text);
}

void Studio::herunterfahren() {
    _fotoSchlange.sync([] {});
    tonAnhalten();
    aufnahmeStoppen();
    // Covers the recording stopped just above and any stopped earlier. With the event loop as
    // poster, `aufnahmeBeendet` cannot run during these waits, so no entry is erased while the
    // loop walks the list.
    for (const Beendend& b : _beendend) {
        b.fertig.wait();
    }
    if (_quelle) {
        _quelle->stoppen();
    }
}

void Studio::ordnerZeigen() {
    _dateimanager.zeigen(_letzteDatei, ordner());
}

// Fills a fresh `Werte` and compares it with the old one at the end, so the signal is sent only
// when a readout changed. Without a last frame, the pointer, stack and tone readouts stay at their
// defaults instead of keeping old numbers.
void Studio::zahlenAuffrischen() {
    Werte neu;
    const std::optional<Anzeigebild> anzeige = _verarbeiter->anzeige();
    haltVerfolgen(anzeige ? anzeige->halt : std::nullopt);
    if (const auto letztes = _verarbeiter->letztes()) {
        neu.metadatenOK = letztes->meta().has_value();
        if (_mausPunkt) {
            const Auskunft auskunft = _verarbeiter->auskunft(*_mausPunkt);
            neu.maus = auskunft.stufe;
            if (auskunft.text) {
                neu.mausWert = QString::fromStdString(*auskunft.text);
            }
            neu.mausPunkt = _mausPunkt;
            if (auskunft.temperatur) {
                neu.mausDifferenz = auskunft.differenz;
                neu.mausTemperatur = auskunft.temperatur;
            }
        }
        neu.differenzBereit = _verarbeiter->differenzBereit();
        neu.stapelBilder = _verarbeiter->stapelBilder();
        neu.wasserfallZeilen = _verarbeiter->wasserfallZeilen();
        if (_ton) {
            neu.tonFrequenz = _tonerzeuger->ziel();
        }
    }
    const Uhr::Zeitpunkt jetzt = _uhr->jetzt();
    const double d = std::chrono::duration<double>(jetzt - _zaehlerZeit).count();
    // The rate is taken over at least a second, though refreshes come more often: 26 frames in
    // 1.25 s give 20.8, rounded to 21. In between, the previous rate is carried over, so that it
    // does not count as a change.
    if (d >= 1.0) {
        neu.bilderProSekunde = std::llround(static_cast<double>(_verarbeiter->zaehler()) / d);
        _zaehlerZeit = jetzt;
    } else {
        neu.bilderProSekunde = _werte.bilderProSekunde;
    }
    if (!(neu == _werte)) {
        _werte = std::move(neu);
        emit werteGeaendert();
    }
}

// Signals even when the text is the same, so that a repeated failure is announced again.
void Studio::melden(const QString& text) {
    _meldung = text;
    emit meldungGeaendert();
}

void Studio::zustandSetzen(const QuellenZustand& z) {
    // Also when the state reads the same: the camera before this one may have said it last. A
    // camera that stops streaming may come back as another one, so its key is read anew.
    if (!_ausDatei) {
        // Clearing the key makes the next running state read the calibration again. While a key is
        // held, repeated running states leave the calibration in force alone.
        if (z.art() != QuellenZustand::Art::laeuft) {
            _kamerakennung.clear();
        } else if (_kamerakennung.isEmpty()) {
            kameraKalibrierungLesen();
        }
    }
    if (z == _zustand) {
        return;
    }
    _zustand = z;
    emit zustandGeaendert();
}

void Studio::letzteDateiSetzen(const QString& pfad) {
    _letzteDatei = pfad;
    emit letzteDateiGeaendert();
}

// An invalid time means that no recording runs; `aufnahmeUmschalten` and `aufnahmeStarten` decide
// by that.
void Studio::aufnahmeSeitSetzen(const QDateTime& seit) {
    _aufnahmeSeit = seit;
    emit aufnahmeSeitGeaendert();
}

} // namespace glimmwarte
