#include "output/Kalibrierdatei.h"
#include "output/Zeichner.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace glimmwarte {

namespace {

QJsonObject punkt(Punkt p) {
    return {{"x", static_cast<qint64>(p.x)}, {"y", static_cast<qint64>(p.y)}};
}

QString modus(const Darstellung& d) {
    if (d.differenz) {
        return QStringLiteral("differenz");
    }
    return d.superres ? QStringLiteral("gestapelt") : QStringLiteral("normal");
}

QJsonObject seitendatei(const Anzeigebild& anzeige, const HikBild& bild, const Darstellung& d) {
    const auto& meta = bild.meta();
    // "heiss", "kalt" and "sensor" describe the raw frame in every mode.
    QJsonObject seite{
        {"zeit", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {"kamerafeld0", meta ? QJsonValue(meta->feld0) : QJsonValue(QJsonValue::Null)},
        {"kamerafeld2", meta ? QJsonValue(meta->feld2) : QJsonValue(QJsonValue::Null)},
        {"heiss", punkt(bild.heiss())},
        {"kalt", punkt(bild.kalt())},
        {"palette", QString::fromUtf8(d.palette.id().data(), static_cast<qsizetype>(d.palette.id().size()))},
        {"gespiegelt", d.ausrichtung.spiegeln()},
        {"vierteldrehungen", d.ausrichtung.vierteldrehungen()},
        {"modus", modus(d)},
        {"sensor", QJsonObject{{"minimum", bild.minimum()},
                               {"maximum", bild.maximum()},
                               {"heiss", bild.maximum()},
                               {"kalt", bild.minimum()}}},
        {"hinweis", QStringLiteral("Keine Temperaturen: kamerafeld0/2 sind unentschluesselte Werte der "
                                   "Metadatenzeile (keine Szenentemperatur). Rohbild in der .yuyv-Datei.")},
        // The range the palette spans, differences of steps in the difference image.
        {"skalaVon", static_cast<double>(anzeige.skalaVon)},
        {"skalaBis", static_cast<double>(anzeige.skalaBis)},
        {"strecken", d.strecken},
        {"glatt", d.glatt},
    };
    if (const std::optional<Kalibrierung>& k = anzeige.kalibrierung) {
        // The calibration with this frame's offset; the degrees, like "heiss" and "kalt", of the
        // raw frame.
        seite.insert("kalibrierung", Kalibrierdatei::alsJson(*k));
        seite.insert("warmGrad", k->grad(bild.maximum()));
        seite.insert("kaltGrad", k->grad(bild.minimum()));
        seite.insert("hinweis",
                     QStringLiteral("Temperaturen aus der Kalibrierung des Nutzers (%1 Bezugspunkte); "
                                    "kamerafeld0/2 sind unentschlüsselte Werte der Metadatenzeile.")
                         .arg(k->punkte.size()));
    }
    return seite;
}

/// One of a photo's files, written beside its final name and published by rename only once all
/// three are written, so that no half file ever stands under a final name.
class Teildatei {
public:
    explicit Teildatei(const QString& pfad) : _datei(pfad) {}

    bool oeffnen() { return _datei.open(QIODevice::WriteOnly); }
    bool schreiben(const char* bytes, qint64 anzahl) { return _datei.write(bytes, anzahl) == anzahl; }
    bool veroeffentlichen() {
        _veroeffentlicht = _datei.commit();
        return _veroeffentlicht;
    }
    /// Takes a published file back when a later one of the same photo failed.
    void zuruecknehmen() {
        if (_veroeffentlicht) {
            QFile::remove(_datei.fileName());
        }
    }
    FotoFehler fehler() const { return FotoFehler{FotoFehler::Art::schreiben, _datei.errorString()}; }

private:
    QSaveFile _datei;
    bool _veroeffentlicht = false;
};

} // namespace

std::optional<Zeichner::FotoDaten> Zeichner::fotoDaten(const Anzeigebild& anzeige, const HikBild& bild,
                                                       const Darstellung& d) {
    const QSize format = grossFormat(d.ausrichtung);
    const int breite = format.width();
    const int hoehe = format.height();
    QImage bitmap(breite, hoehe, QImage::Format_RGB32);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    {
        QPainter maler(&bitmap);
        if (!maler.isActive()) {
            return std::nullopt;
        }
        gross(maler, breite, hoehe, anzeige, d);
    }
    FotoDaten daten;
    QBuffer puffer(&daten.png);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    // zlib level 1: some 25 ms instead of the default level's 45, for a file half again as large.
    schreiber.setQuality(80);
    if (!schreiber.write(bitmap)) {
        return std::nullopt;
    }
    daten.json = QJsonDocument(seitendatei(anzeige, bild, d)).toJson(QJsonDocument::Indented);
    return daten;
}

Ergebnis<QString, FotoFehler> Zeichner::fotoSichern(const Anzeigebild& anzeige, const HikBild& bild,
                                                    const Darstellung& d, const QString& ordner,
                                                    const QString& name) {
    const auto daten = fotoDaten(anzeige, bild, d);
    if (!daten) {
        return FotoFehler::unbekannt();
    }
    const QDir dir(ordner);
    const QString png = dir.filePath(name + QStringLiteral(".png"));
    Teildatei bilddatei(png);
    Teildatei seite(dir.filePath(name + QStringLiteral(".json")));
    Teildatei rohdatei(dir.filePath(name + QStringLiteral(".yuyv")));
    if (!bilddatei.oeffnen()) {
        return FotoFehler::keineBerechtigung();
    }
    if (!bilddatei.schreiben(daten->png.constData(), daten->png.size())) {
        return FotoFehler::unbekannt();
    }
    if (!seite.oeffnen() || !seite.schreiben(daten->json.constData(), daten->json.size())) {
        return seite.fehler();
    }
    const auto& bytes = bild.roh();
    if (!rohdatei.oeffnen() ||
        !rohdatei.schreiben(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))) {
        return rohdatei.fehler();
    }
    // The PNG last: a PNG under its name means its companions are whole beside it.
    if (!seite.veroeffentlichen()) {
        return seite.fehler();
    }
    if (!rohdatei.veroeffentlichen()) {
        seite.zuruecknehmen();
        return rohdatei.fehler();
    }
    if (!bilddatei.veroeffentlichen()) {
        seite.zuruecknehmen();
        rohdatei.zuruecknehmen();
        return FotoFehler::unbekannt();
    }
    return QFileInfo(png).absoluteFilePath();
}

} // namespace glimmwarte
