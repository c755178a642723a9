// The studio's calibration: the points the user gives, the fit, where it is kept (per camera in
// the settings, beside a recording in a file) and how its drift hold fares.
#include "state/Studio.h"

#include "output/Kalibrierdatei.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace glimmwarte {

// The point is added to a copy of the list, so a refused fit leaves the earlier points and the
// calibration in force. The chosen surface keeps its index because the new point goes to the end.
bool Studio::bezugspunktHinzufuegen(Punkt ort, double grad) {
    const std::optional<HikBild> bild = _verarbeiter->letztes();
    if (!bild) {
        melden(tr("Noch kein Bild"));
        return false;
    }
    const std::optional<double> roh = rohMittel(bild->werte(), HikBild::breite, HikBild::hoehe, ort);
    if (!roh) {
        melden(tr("Der Bezugspunkt liegt außerhalb des Bildes."));
        return false;
    }
    std::vector<Bezugspunkt> punkte = _bezugspunkte;
    punkte.push_back({ort, *roh, grad});
    return anpassen(std::move(punkte), _kalibrierung ? _kalibrierung->bezugsflaeche : std::nullopt);
}

// An index past the end changes nothing and returns false. Removing the only point left drops the
// calibration, since there is nothing to fit.
bool Studio::bezugspunktEntfernen(std::size_t index) {
    if (index >= _bezugspunkte.size()) {
        return false;
    }
    std::vector<Bezugspunkt> punkte = _bezugspunkte;
    punkte.erase(punkte.begin() + static_cast<std::ptrdiff_t>(index));
    if (punkte.empty()) {
        kalibrierungNeuBeginnen();
        return true;
    }
    std::optional<std::size_t> flaeche = _kalibrierung ? _kalibrierung->bezugsflaeche : std::nullopt;
    // The surface is an index into the points and has to follow the erase. With surface 2,
    // removing point 0 makes it 1, removing point 2 clears it, and removing point 3 leaves it
    // alone.
    if (flaeche == index) {
        flaeche.reset();
    } else if (flaeche && *flaeche > index) {
        --*flaeche;
    }
    return anpassen(std::move(punkte), flaeche);
}

// The points are cleared here because kalibrierungAnwenden replaces them only when it is given a
// calibration. _alteSteigung survives, so a single new point can be fitted with the slope used
// before.
void Studio::kalibrierungNeuBeginnen() {
    _bezugspunkte.clear();
    kalibrierungAnwenden(std::nullopt, true);
}

// The index counts in the calibration's own points, and nullopt deselects the surface. No new fit
// is needed; a choice equal to the present one returns false and applies nothing.
bool Studio::bezugsflaecheWaehlen(std::optional<std::size_t> index) {
    if (!_kalibrierung || (index && *index >= _kalibrierung->punkte.size()) ||
        index == _kalibrierung->bezugsflaeche) {
        return false;
    }
    Kalibrierung k = *_kalibrierung;
    k.bezugsflaeche = index;
    kalibrierungAnwenden(std::move(k), true);
    return true;
}

void Studio::kalibrierungSetzen(const Kalibrierung& k) {
    kalibrierungAnwenden(k, true);
}

bool Studio::kalibrierungSichern(const QString& pfad) {
    const QString name = QFileInfo(pfad).fileName();
    // Has to come before kalibrierungSchreiben, which dereferences _kalibrierung without a check.
    if (!_kalibrierung) {
        melden(tr("Keine Kalibrierung zum Sichern."));
        return false;
    }
    if (const auto fehler = kalibrierungSchreiben(pfad)) {
        melden(tr("Kalibrierung nicht gesichert: %1").arg(*fehler));
        return false;
    }
    melden(tr("Kalibrierung gesichert: %1").arg(name));
    return true;
}

bool Studio::kalibrierungLaden(const QString& pfad) {
    auto gelesen = kalibrierungLesen(pfad);
    if (!gelesen) {
        melden(gelesen.fehler());
        return false;
    }
    // Reported before applying, so that a storage failure found by kalibrierungAnwenden is
    // announced after the success and not before it.
    melden(tr("Kalibrierung geladen: %1").arg(QFileInfo(pfad).fileName()));
    kalibrierungAnwenden(std::move(gelesen.wert()), true);
    return true;
}

// Fits the points and applies the result. True means the points were taken, which includes a first
// point that still waits and gives no calibration yet. After other refusals the members stay as
// they were.
bool Studio::anpassen(std::vector<Bezugspunkt> punkte, std::optional<std::size_t> bezugsflaeche) {
    auto ergebnis = kalibrieren(punkte, _alteSteigung);
    if (const Ablehnung* grund = std::get_if<Ablehnung>(&ergebnis)) {
        // The first point of a new calibration waits for its second.
        const bool wartet = *grund == Ablehnung::einPunktOhneSteigung && _bezugspunkte.empty();
        // The waiting point lives only in _bezugspunkte, from where the next
        // bezugspunktHinzufuegen copies it to fit two. kalibrierungAnwenden is not reached on this
        // path, so the signal is emitted here.
        if (wartet) {
            _bezugspunkte = std::move(punkte);
            emit kalibrierungGeaendert();
        }
        melden(QString::fromStdString(_bildwoerter->nachschlagen(ablehnungsText(*grund))));
        return wartet;
    }
    Kalibrierung k = std::get<Kalibrierung>(std::move(ergebnis));
    // The fit is not told of the surface, so its index is put in before the calibration is passed
    // on and stored.
    k.bezugsflaeche = bezugsflaeche;
    melden(k.punkte.size() == 1 ? tr("Kalibriert aus einem Bezugspunkt und der Steigung davor.")
                                : tr("Kalibriert aus %1 Bezugspunkten.").arg(k.punkte.size()));
    kalibrierungAnwenden(std::move(k), true);
    return true;
}

// Takes over a calibration, or none: first the members, then the pipeline, then the settings and
// the recording's file, and the signal last, so that listeners find the new state. Callers that
// have just read the value from the settings or from beside a recording pass merken as false, so
// it is not written back.
void Studio::kalibrierungAnwenden(std::optional<Kalibrierung> k, bool merken) {
    // Given none, slope and points keep their contents; callers that want them gone clear them
    // first.
    if (k) {
        _alteSteigung = k->a;
        _bezugspunkte = k->punkte;
    }
    _kalibrierung = std::move(k);
    _verarbeiter->kalibrierung(_kalibrierung);
    // With the last state forgotten, the next "haelt" counts as a start, which haltVerfolgen does
    // not announce.
    _halt.reset();
    // Playback that holds a frame delivers no next one to show the change, so the held frame goes
    // through the pipeline again.
    if (haeltBild()) {
        _verarbeiter->nochmal();
    }
    // Saved only under a known camera key, never for a file source. Empty text stands for no
    // calibration, and kameraKalibrierungLesen reads it that way.
    if (merken && !_ausDatei && !_kamerakennung.isEmpty() &&
        !_einstellungen.kalibrierungSpeichern(
            _kamerakennung,
            _kalibrierung ? QString::fromUtf8(Kalibrierdatei::bytes(*_kalibrierung)) : QString())) {
        melden(tr("Die Einstellungen sind nicht beschreibbar: die Kalibrierung gilt nur, bis "
                  "Glimmwarte endet."));
    }
    // Set while recording, it is the one the video's file keeps.
    if (const auto fehler = kalibrierungBeilegen()) {
        melden(tr("Die Kalibrierung der laufenden Aufnahme ist nicht gesichert: %1").arg(*fehler));
    }
    emit kalibrierungGeaendert();
}

// Returns without touching anything when the source is not a camera or reports no open video node.
void Studio::kameraKalibrierungLesen() {
    const auto kamera = std::dynamic_pointer_cast<KameraQuelle>(_quelle);
    const std::optional<Videoknoten> knoten = kamera ? kamera->geoeffnet() : std::nullopt;
    if (!knoten) {
        return;
    }
    // The camera is the only product this program streams from.
    _kamerakennung = QStringLiteral("2bdf:0102");
    // The serial number keeps cameras of this type apart: serial 123 gives the key 2bdf:0102/123.
    // Cameras without one share the bare key.
    if (!knoten->seriennummer.empty()) {
        _kamerakennung += QLatin1Char('/') + QString::fromStdString(knoten->seriennummer);
    }
    std::optional<Kalibrierung> gespeichert;
    const QString text = _einstellungen.kalibrierung(_kamerakennung);
    if (!text.isEmpty()) {
        // Unusable text is reported and then counts as no calibration. It stays in the settings
        // until a later save replaces it.
        auto gelesen = Kalibrierdatei::lesen(text.toUtf8());
        if (gelesen) {
            gespeichert = std::move(gelesen.wert());
        } else {
            melden(tr("Die gespeicherte Kalibrierung der Kamera ist unbrauchbar: %1")
                       .arg(QString::fromStdString(gelesen.fehler())));
        }
    }
    // Only this camera's own slope may serve a single point.
    _alteSteigung = gespeichert ? std::optional<double>(gespeichert->a) : std::nullopt;
    // A camera plugged in again keeps its drift hold going.
    if (gespeichert != _kalibrierung) {
        // Applying none would leave the points of the calibration before in place, so they go
        // first.
        _bezugspunkte.clear();
        kalibrierungAnwenden(std::move(gespeichert), false);
    }
}

// quelleWechseln calls this once the file is the current source, so haeltBild inside
// kalibrierungAnwenden already asks the new recording.
void Studio::dateiKalibrierungLesen(const std::filesystem::path& pfad) {
    std::filesystem::path beiliegend = pfad;
    // Only the last extension is replaced: lauf.1.raw leads to lauf.1.kalibrierung.json.
    beiliegend.replace_extension(".kalibrierung.json");
    const QString name = QFile::decodeName(beiliegend.c_str());
    // A recording without a calibration of its own shows sensor steps, whatever played before.
    std::optional<Kalibrierung> eigene;
    // A missing file is normal and passes in silence. One that exists but cannot be used is
    // reported, and the recording then plays uncalibrated.
    if (QFileInfo::exists(name)) {
        auto gelesen = kalibrierungLesen(name);
        if (gelesen) {
            eigene = std::move(gelesen.wert());
        } else {
            melden(gelesen.fehler());
        }
    }
    // kalibrierungAnwenden leaves the slope alone when given none, so it is set here; otherwise
    // the slope of the source before could complete a single point on this recording.
    _alteSteigung = eigene ? std::optional<double>(eigene->a) : std::nullopt;
    _bezugspunkte.clear();
    kalibrierungAnwenden(std::move(eigene), false);
}

// Both kinds of failure come back as finished messages with the bare file name, which callers hand
// straight to melden.
Ergebnis<Kalibrierung, QString> Studio::kalibrierungLesen(const QString& pfad) {
    QFile datei(pfad);
    const QString name = QFileInfo(pfad).fileName();
    if (!datei.open(QIODevice::ReadOnly)) {
        return tr("%1 ist nicht lesbar: %2").arg(name, datei.errorString());
    }
    auto gelesen = Kalibrierdatei::lesen(datei.readAll());
    if (!gelesen) {
        return tr("%1 ist unbrauchbar: %2").arg(name, QString::fromStdString(gelesen.fehler()));
    }
    return std::move(gelesen.wert());
}

// nullopt means either written or nothing to write; only a failed write gives a text.
std::optional<QString> Studio::kalibrierungBeilegen() const {
    return _aufnahme && _kalibrierung ? kalibrierungSchreiben(_aufnahmeKalibrierung) : std::nullopt;
}

// Requires _kalibrierung to be set. QSaveFile writes to a temporary file and replaces the target
// only in commit, so a failed write leaves an existing file as it was.
std::optional<QString> Studio::kalibrierungSchreiben(const QString& pfad) const {
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(Kalibrierdatei::bytes(*_kalibrierung)) < 0 ||
        !datei.commit()) {
        return datei.errorString();
    }
    return std::nullopt;
}

// Announces changes only: a state that lasts over many calls gives one message. nullopt is
// recorded without a word.
void Studio::haltVerfolgen(std::optional<Bezugshalt::Stand> stand) {
    if (stand == _halt) {
        return;
    }
    // Read before _halt is overwritten. From nullopt to haelt stays silent, while from ausserhalb
    // to haelt announces the return.
    const bool warSchon = _halt.has_value();
    _halt = stand;
    if (!stand) {
        return;
    }
    switch (*stand) {
    case Bezugshalt::Stand::haelt:
        // Its start says nothing new; only its return does.
        if (warSchon) {
            melden(tr("Die Bezugsfläche hält die Kalibrierung wieder."));
        }
        break;
    case Bezugshalt::Stand::ausserhalb:
        melden(tr("Der Bezugshalt ruht: die Bezugsfläche liegt außerhalb des Bildes. Der letzte "
                  "Versatz bleibt."));
        break;
    case Bezugshalt::Stand::abweichend:
        melden(tr("Der Bezugshalt ruht: die Bezugsfläche ändert sich anders als das übrige Bild, "
                  "etwas verdeckt sie wohl. Der letzte Versatz bleibt. Hat sich das Bild bleibend "
                  "geändert, die Fläche unter „Bezugsfläche gegen Drift“ neu wählen."));
        break;
    }
}

} // namespace glimmwarte
