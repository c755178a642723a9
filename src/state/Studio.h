#pragma once

#include "frames/Linienzug.h"
#include "frames/Punkt.h"
#include "output/Ergebnis.h"
#include "output/FotoFehler.h"
#include "processing/Audioausgabe.h"
#include "processing/Bezugshalt.h"
#include "processing/Kalibrierung.h"
#include "processing/Palette.h"
#include "processing/Tonerzeuger.h"
#include "processing/Verarbeiter.h"
#include "sources/Abspielzustand.h"
#include "sources/Bildquelle.h"
#include "sources/QuellenZustand.h"
#include "sources/Uhr.h"
#include "sources/Warteschlange.h"
#include "sources/Wiedergabestand.h"
#include "state/Ablage.h"
#include "state/Bildwoerter.h"
#include "state/Dateimanager.h"
#include "state/Einstellungen.h"
#include "state/Testumgebung.h"
#include "state/Werte.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(glimmwarte::Palette)
Q_DECLARE_METATYPE(glimmwarte::QuellenZustand)
Q_DECLARE_METATYPE(glimmwarte::Wiedergabestand)

namespace glimmwarte {

class AnhaltbareAufnahmeuhr;
class Aufnahme;
class DateiQuelle;

/// What a studio is built from. The defaults are the real program's; tests replace them.
struct StudioTeile {
    Umgebung umgebung = Testumgebung::env();
    /// The heat tone's sound output; null means the system's (PortAudio).
    std::unique_ptr<Audioausgabe> tonausgabe;
    /// Steady time for the frame rate.
    std::shared_ptr<Uhr> uhr = systemUhr();
    /// Wall time for recording starts and file names.
    std::function<QDateTime()> wanduhr = [] { return QDateTime::currentDateTime(); };
    /// Work for the main thread, from any thread; null means the application's event loop.
    Poster posten;
    /// A new live camera source; null means the system's cameras.
    std::function<std::shared_ptr<Bildquelle>()> kamera;
};

/// The application state: the user's settings (eight of them persisted), the pipeline and the
/// tone generator it owns for its whole life, the current source, the user's actions and the live
/// readouts. Main thread only; frames never pass through it.
class Studio : public QObject {
    Q_OBJECT
    Q_PROPERTY(glimmwarte::QuellenZustand zustand READ zustand NOTIFY zustandGeaendert)
    Q_PROPERTY(glimmwarte::Werte werte READ werte NOTIFY werteGeaendert)
    Q_PROPERTY(bool ausDatei READ ausDatei NOTIFY quelleGeaendert)
    /// Where the recording playing stands; `bilder` is 0 while none plays.
    Q_PROPERTY(glimmwarte::Wiedergabestand wiedergabe READ wiedergabe NOTIFY wiedergabeGeaendert)
    /// Whether a recording starts over after its last frame; on at the start, not stored.
    Q_PROPERTY(bool schleife READ schleife WRITE schleifeSetzen NOTIFY schleifeGeaendert)
    Q_PROPERTY(glimmwarte::Palette palette READ palette WRITE paletteSetzen NOTIFY paletteGeaendert)
    Q_PROPERTY(bool strecken READ strecken WRITE streckenSetzen NOTIFY streckenGeaendert)
    Q_PROPERTY(bool glatt READ glatt WRITE glattSetzen NOTIFY glattGeaendert)
    Q_PROPERTY(bool spiegeln READ spiegeln WRITE spiegelnSetzen NOTIFY spiegelnGeaendert)
    Q_PROPERTY(int drehung READ drehung WRITE drehungSetzen NOTIFY drehungGeaendert)
    Q_PROPERTY(bool marken READ marken WRITE markenSetzen NOTIFY markenGeaendert)
    Q_PROPERTY(
        bool rohMitschreiben READ rohMitschreiben WRITE rohMitschreibenSetzen NOTIFY rohMitschreibenGeaendert)
    Q_PROPERTY(bool differenz READ differenz WRITE differenzSetzen NOTIFY differenzGeaendert)
    Q_PROPERTY(bool superres READ superres WRITE superresSetzen NOTIFY superresGeaendert)
    Q_PROPERTY(bool wasserfall READ wasserfall WRITE wasserfallSetzen NOTIFY wasserfallGeaendert)
    Q_PROPERTY(bool ton READ ton WRITE tonSetzen NOTIFY tonGeaendert)
    /// Null unless the sound output refused the tone the last time it was switched on.
    Q_PROPERTY(QString tonFehler READ tonFehler NOTIFY tonGeaendert)
    Q_PROPERTY(
        double tonLautstaerke READ tonLautstaerke WRITE tonLautstaerkeSetzen NOTIFY tonLautstaerkeGeaendert)
    /// Invalid while no recording runs.
    Q_PROPERTY(QDateTime aufnahmeSeit READ aufnahmeSeit NOTIFY aufnahmeSeitGeaendert)
    /// Empty until a photo or video was saved.
    Q_PROPERTY(QString letzteDatei READ letzteDatei NOTIFY letzteDateiGeaendert)
    /// Null until the first message; never cleared afterwards.
    Q_PROPERTY(QString meldung READ meldung NOTIFY meldungGeaendert)
    /// The recordings the user opened last, newest first, at most `zuletztAnzahl`; persisted.
    Q_PROPERTY(QStringList zuletzt READ zuletzt NOTIFY zuletztGeaendert)
    /// The user's calibration in force: the running camera's, or the one beside the recording
    /// playing; nothing while there is none.
    Q_PROPERTY(
        std::optional<glimmwarte::Kalibrierung> kalibrierung READ kalibrierung NOTIFY kalibrierungGeaendert)

public:
    static constexpr int zuletztAnzahl = 5;

    /// Reads the settings, creates the pipeline and the tone generator and hands the pipeline its
    /// first display settings. Starts no source and no timer.
    explicit Studio(StudioTeile teile = {}, QObject* parent = nullptr);
    ~Studio() override;

    QuellenZustand zustand() const { return _zustand; }
    const Wiedergabestand& wiedergabe() const { return _wiedergabe; }
    bool schleife() const { return _schleife; }
    const Werte& werte() const { return _werte; }
    Palette palette() const { return _gespeichert.palette; }
    bool strecken() const { return _gespeichert.strecken; }
    bool glatt() const { return _gespeichert.glatt; }
    bool spiegeln() const { return _gespeichert.spiegeln; }
    int drehung() const { return _gespeichert.drehung; }
    bool marken() const { return _gespeichert.marken; }
    bool rohMitschreiben() const { return _gespeichert.roh; }
    bool differenz() const { return _differenz; }
    bool superres() const { return _superres; }
    bool wasserfall() const { return _wasserfall; }
    bool ton() const { return _ton; }
    QString tonFehler() const { return _tonFehler; }
    double tonLautstaerke() const { return _gespeichert.lautstaerke; }
    QDateTime aufnahmeSeit() const { return _aufnahmeSeit; }
    /// The wall time that `aufnahmeSeit` is measured on.
    QDateTime wandzeit() const { return _wanduhr(); }
    QString letzteDatei() const { return _letzteDatei; }
    QString meldung() const { return _meldung; }
    QStringList zuletzt() const { return _zuletzt; }

    void paletteSetzen(Palette p);
    void streckenSetzen(bool an);
    void glattSetzen(bool an);
    void spiegelnSetzen(bool an);
    /// Stored as given; only the display settings reduce it to 0 … 3.
    void drehungSetzen(int vierteldrehungen);
    void markenSetzen(bool an);
    void rohMitschreibenSetzen(bool an);
    void differenzSetzen(bool an);
    void superresSetzen(bool an);
    void wasserfallSetzen(bool an);
    void tonSetzen(bool an);
    /// The generator gets the value held to 0 … 1; the store keeps it as given.
    void tonLautstaerkeSetzen(double wert);
    void schleifeSetzen(bool an);

    /// Pauses the recording playing, or plays it on; nothing for the camera.
    void wiedergabeUmschalten();
    /// `bilder` frames on or back from the one shown, pausing there.
    void bildSchritt(std::int64_t bilder);
    /// To frame `bild` (from 0): while playing, playback goes on from there.
    void bildSpringen(std::int64_t bild);

    /// The picture pixel under the pointer, written by the image view.
    std::optional<Punkt> mausPunkt() const { return _mausPunkt; }
    void mausPunktSetzen(std::optional<Punkt> p) { _mausPunkt = p; }
    /// The pointer also moves the crosshair, which a held frame shows at once while it is drawn.
    void fadenkreuzSetzen(std::optional<Punkt> p);
    /// The profile line; a held frame shows it at once while the waterfall tool is on.
    void linieSetzen(Linienzug linie);

    const std::shared_ptr<Verarbeiter>& verarbeiter() const { return _verarbeiter; }
    const std::shared_ptr<Tonerzeuger>& tonerzeuger() const { return _tonerzeuger; }
    const std::shared_ptr<Bildquelle>& quelle() const { return _quelle; }
    /// Whether the current source plays a recording.
    bool ausDatei() const { return _ausDatei; }
    const Umgebung& umgebung() const { return _umgebung; }
    bool testmodus() const { return _testmodus; }
    Einstellungen& einstellungen() { return _einstellungen; }
    const Ablage& ablage() const { return _ablage; }
    /// The clock recordings run on: it stands while a recording's frame is held.
    const AnhaltbareAufnahmeuhr& aufnahmeuhr() const { return *_aufnahmeuhr; }

    /// Chooses and starts the first source (the recording `datei` the user named, as `oeffnen`
    /// does; without one the recording in `GLIMMWARTE_QUELLE`, none in test mode, else the camera)
    /// and starts the readout timer. A recording that cannot be played is named in `meldung`, and
    /// the start goes on as without any.
    void starten(const QString& datei = {});
    /// Checks the recording first: one that cannot be played is named in `meldung` with the reason
    /// and the current source plays on. Otherwise stops the current source, then starts `datei`.
    /// Gives whether it switched.
    bool quelleWechseln(std::shared_ptr<DateiQuelle> datei);
    /// Plays a recording the user chose, as `quelleWechseln` does, and puts it first in `zuletzt`;
    /// a file that is gone leaves the list. Gives whether it plays.
    bool oeffnen(const QString& pfad);
    /// As `oeffnen`, for a recording handed over from outside the window (a second start): while
    /// a video is recorded it only says so, so that a double-click elsewhere never changes what
    /// the video shows.
    bool vonAussenOeffnen(const QString& pfad);
    /// Back to the live camera; does nothing in test mode.
    void zurKamera();

    /// Saves a photo of what the pipeline last produced, drawn, encoded and written on a thread
    /// of its own; gives the path its PNG will have. The message saying it was saved (or why not)
    /// comes once its files are whole under their names.
    std::optional<QString> foto();
    /// Photos taken whose message is still to come.
    qsizetype fotosInArbeit() const { return _fotoNamen.size(); }
    void aufnahmeUmschalten();
    void aufnahmeStarten();
    /// Takes the recorder away from the pipeline and lets it finish in the background.
    void aufnahmeStoppen();
    /// Reveals the last saved file in the file manager, or opens the output folder.
    void ordnerZeigen();
    /// The output folder, created on every read (a failure shows at the next write).
    QString ordner() const { return _ablage.ordner(); }

    /// Replaces the message; the window reports its own failures through it too.
    void melden(const QString& text);

    const std::optional<Kalibrierung>& kalibrierung() const { return _kalibrierung; }
    /// The points the user gave: the calibration's, or the first one alone while a second is due.
    const std::vector<Bezugspunkt>& bezugspunkte() const { return _bezugspunkte; }
    /// Adds a reference at picture pixel `ort` of temperature `grad`: its sensor value is the
    /// 5 × 5 mean of the last frame there. Every change refits; a refused fit is said in
    /// `meldung` and changes nothing, except that a first point waits for a second. Each gives
    /// whether the calibration or the points changed.
    bool bezugspunktHinzufuegen(Punkt ort, double grad);
    bool bezugspunktEntfernen(std::size_t index);
    /// No points and no calibration; the slope is remembered, so that one point calibrates again.
    void kalibrierungNeuBeginnen();
    /// The point whose area holds the offset against drift, or none.
    bool bezugsflaecheWaehlen(std::optional<std::size_t> index);
    /// Takes a calibration read from a file, as if the user had made it.
    void kalibrierungSetzen(const Kalibrierung& k);
    /// The calibration in force as a file at `pfad`, written whole or not at all; says either.
    bool kalibrierungSichern(const QString& pfad);
    /// Reads and applies the calibration file at `pfad`; what is wrong with it goes to `meldung`.
    bool kalibrierungLaden(const QString& pfad);
    /// The key the running camera's calibration is stored under: "2bdf:0102/<serial>", or
    /// "2bdf:0102" for a camera without one; empty while no camera runs.
    QString kamerakennung() const { return _kamerakennung; }

    /// One refresh of `werte`; the timer calls it every 0.25 s.
    void zahlenAuffrischen();

    /// The way out: the photos taken written, tone off, a running recording finished (waiting
    /// until its file is complete, however long that takes), then the source stopped.
    void herunterfahren();

    /// Waits until the tone's output has started or stopped as last asked; a refusal reaches the
    /// studio through the event loop after that.
    void tonAbwarten();

protected:
signals:
    void zustandGeaendert();
    void quelleGeaendert();
    void wiedergabeGeaendert();
    void schleifeGeaendert();
    void werteGeaendert();
    void paletteGeaendert();
    void streckenGeaendert();
    void glattGeaendert();
    void spiegelnGeaendert();
    void drehungGeaendert();
    void markenGeaendert();
    void rohMitschreibenGeaendert();
    void differenzGeaendert();
    void superresGeaendert();
    void wasserfallGeaendert();
    void tonGeaendert();
    void tonLautstaerkeGeaendert();
    void aufnahmeSeitGeaendert();
    void letzteDateiGeaendert();
    void meldungGeaendert();
    void zuletztGeaendert();
    void kalibrierungGeaendert();

private:
    /// A stopped recording until its completion reached the main thread.
    struct Beendend {
        std::shared_ptr<Aufnahme> aufnahme;
        std::shared_future<void> fertig;
    };

    /// Assigns a setting; when it changed, rebuilds the display settings, stores it under
    /// `schluessel` (unless null) and notifies.
    template <typename T>
    void einstellen(T& feld, T neu, const char* schluessel, void (Studio::*geaendert)());
    /// The message for a recording that cannot be played: its file name and the reason.
    static QString dateifehlerText(const std::filesystem::path& pfad, const Dateifehler& fehler);
    /// Stops the current source, then starts `neu`.
    void quelleEinsetzen(std::shared_ptr<Bildquelle> neu, bool datei);
    /// Hands the recording the loop switch and follows its playback.
    void wiedergabeBeobachten(const std::shared_ptr<DateiQuelle>& datei);
    void wiedergabeSetzen(const Wiedergabestand& stand);
    /// Whether a recording's frame is held, so that a change of the display is run on it again.
    bool haeltBild() const;
    void uebernehmen();
    void tonUmschalten();
    /// The output refused start number `versuch`: unless the tone was switched since, it goes off.
    void tonGescheitert(std::uint64_t versuch, const QString& grund);
    /// Stops the tone's output and waits until it is closed.
    void tonAnhalten();
    void zustandSetzen(const QuellenZustand& z);
    void letzteDateiSetzen(const QString& pfad);
    void zuletztSetzen(QStringList liste);
    void aufnahmeSeitSetzen(const QDateTime& seit);
    void fotoGesichert(const QString& name, const Ergebnis<QString, FotoFehler>& ergebnis);
    /// Fits `punkte`; refused, says why and keeps what was. A single point with nothing to keep
    /// the slope of is kept as the first of the points, without a calibration.
    bool anpassen(std::vector<Bezugspunkt> punkte, std::optional<std::size_t> bezugsflaeche);
    /// Puts `k` in force: the pipeline gets it, and the running camera stores it when `merken`.
    void kalibrierungAnwenden(std::optional<Kalibrierung> k, bool merken);
    /// The running camera's stored calibration goes into force, or none.
    void kameraKalibrierungLesen();
    /// The calibration beside recording `pfad` goes into force while it plays, if one lies there.
    void dateiKalibrierungLesen(const std::filesystem::path& pfad);
    /// Writes the calibration in force beside the running recording, if both exist, so that the
    /// file holds the last one set while it ran; the reason when it could not.
    std::optional<QString> kalibrierungBeilegen() const;
    /// Writes the calibration in force whole under `pfad` or not at all; the reason when it could not.
    std::optional<QString> kalibrierungSchreiben(const QString& pfad) const;
    /// The calibration file at `pfad`, or the message why it cannot be used.
    static Ergebnis<Kalibrierung, QString> kalibrierungLesen(const QString& pfad);
    /// Says when the drift hold pauses and when it holds again.
    void haltVerfolgen(std::optional<Bezugshalt::Stand> stand);
    void aufnahmeBeendet(Aufnahme* aufnahme, const std::filesystem::path& video, std::int64_t bilder,
                         const std::optional<std::string>& fehler);

    const Umgebung _umgebung;
    const bool _testmodus;
    const std::shared_ptr<Uhr> _uhr;
    const std::function<QDateTime()> _wanduhr;
    const Poster _posten;
    const std::function<std::shared_ptr<Bildquelle>()> _kamera;
    Einstellungen _einstellungen;
    /// The eight persisted settings as they stand now.
    Einstellungen::Stand _gespeichert;
    const Ablage _ablage;
    Dateimanager _dateimanager;

    QuellenZustand _zustand = QuellenZustand::sucht();
    Werte _werte;
    bool _differenz = false;
    bool _superres = false;
    bool _wasserfall = false;
    bool _ton = false;
    QString _tonFehler;
    /// Counts the starts asked for, so that a late refusal cannot turn off a later start.
    std::uint64_t _tonVersuch = 0;
    QDateTime _aufnahmeSeit;
    QString _letzteDatei;
    QString _meldung;
    QStringList _zuletzt;

    const std::shared_ptr<const Bildwoerter> _bildwoerter = std::make_shared<const Bildwoerter>();
    std::shared_ptr<Verarbeiter> _verarbeiter;
    std::shared_ptr<Tonerzeuger> _tonerzeuger;
    /// Opening and closing the sound output takes the audio system tens of milliseconds, which
    /// the window would feel; it happens here, in the order asked.
    Warteschlange _tonSchlange{GLIMMWARTE_APP_ID ".ton"};
    std::shared_ptr<Bildquelle> _quelle;
    bool _ausDatei = false;
    /// `_quelle` while it plays a recording.
    std::shared_ptr<DateiQuelle> _datei;
    Wiedergabestand _wiedergabe;
    bool _schleife = true;
    const std::shared_ptr<AnhaltbareAufnahmeuhr> _aufnahmeuhr;
    std::unique_ptr<QTimer> _takt;
    std::optional<Punkt> _mausPunkt;
    Uhr::Zeitpunkt _zaehlerZeit;
    /// Drawing and encoding a photo's PNG takes tens of milliseconds, which the window would feel.
    Warteschlange _fotoSchlange{GLIMMWARTE_APP_ID ".foto"};
    /// The base names of the photos being written, so that the next photo of the same second
    /// takes another one.
    QSet<QString> _fotoNamen;
    /// The running recording, also held by the pipeline while it feeds it.
    std::shared_ptr<Aufnahme> _aufnahme;
    /// Where the running recording's calibration file goes.
    QString _aufnahmeKalibrierung;
    std::vector<Beendend> _beendend;

    std::optional<Kalibrierung> _kalibrierung;
    std::vector<Bezugspunkt> _bezugspunkte;
    /// The slope of the last calibration made, for a fit of one point.
    std::optional<double> _alteSteigung;
    QString _kamerakennung;
    std::optional<Bezugshalt::Stand> _halt;
};

} // namespace glimmwarte
