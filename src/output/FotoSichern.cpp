#include "output/Zeichner.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>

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

QJsonObject seitendatei(const HikBild& bild, const Darstellung& d) {
    const auto& meta = bild.meta();
    // "heiss", "kalt" and "sensor" describe the raw frame in every mode.
    return {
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
    };
}

/// Writes `bytes` to `pfad`; a failure keeps the system's own text.
std::optional<FotoFehler> schreiben(const QString& pfad, const char* bytes, qint64 anzahl) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(bytes, anzahl) != anzahl ||
        !datei.flush()) {
        return FotoFehler{FotoFehler::Art::schreiben, datei.errorString()};
    }
    datei.close();
    if (datei.error() != QFileDevice::NoError) {
        return FotoFehler{FotoFehler::Art::schreiben, datei.errorString()};
    }
    return std::nullopt;
}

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
    // zlib level 1: a photo is saved on the main thread, where the default level costs some 45 ms
    // and this one about 25, for a file half again as large.
    schreiber.setQuality(80);
    if (!schreiber.write(bitmap)) {
        return std::nullopt;
    }
    daten.json = QJsonDocument(seitendatei(bild, d)).toJson(QJsonDocument::Indented);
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
    QFile datei(png);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return FotoFehler::keineBerechtigung();
    }
    if (datei.write(daten->png) != daten->png.size() || !datei.flush()) {
        return FotoFehler::unbekannt();
    }
    datei.close();
    if (datei.error() != QFileDevice::NoError) {
        return FotoFehler::unbekannt();
    }

    if (auto f = schreiben(dir.filePath(name + QStringLiteral(".json")), daten->json.constData(),
                           daten->json.size())) {
        return *f;
    }
    const auto& roh = bild.roh();
    if (auto f = schreiben(dir.filePath(name + QStringLiteral(".yuyv")),
                           reinterpret_cast<const char*>(roh.data()), static_cast<qint64>(roh.size()))) {
        return *f;
    }
    return QFileInfo(png).absoluteFilePath();
}

} // namespace glimmwarte
