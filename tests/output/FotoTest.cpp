#include "Bilder.h"
#include "Groessengrenze.h"
#include "QtUmgebung.h"
#include "output/Zeichner.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace glimmwarte {
namespace {

using test::anzeigeVon;
using test::bildMit;

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Foto, PngGroesseFolgtDerDrehung) {
    QTemporaryDir ordner;
    const HikBild bild = bildMit(1000);
    for (const int drehungen : {0, 1, 2, 3}) {
        Darstellung d;
        d.ausrichtung = Ausrichtung(drehungen, false);
        const QString name = QStringLiteral("foto%1").arg(drehungen);
        const auto png = Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), name);
        ASSERT_TRUE(png) << png.fehler().beschreibung.toStdString();
        EXPECT_EQ(png.wert(), QDir(ordner.path()).absoluteFilePath(name + ".png"));
        QImageReader leser(png.wert());
        EXPECT_EQ(leser.format(), "png");
        EXPECT_EQ(leser.size(), drehungen % 2 == 0 ? QSize(1024, 768) : QSize(768, 1024)) << drehungen;
        const QJsonObject json = QJsonDocument::fromJson(lesen(ordner.filePath(name + ".json"))).object();
        EXPECT_EQ(json["vierteldrehungen"].toInt(-1), drehungen);
    }
}

TEST(Foto, SeitendateiHatElfSchluesselMitIhrenTypen) {
    QTemporaryDir ordner;
    Kennzeile k;
    k.feld0 = 2345;
    k.feld2 = -120;
    const HikBild bild = bildMit(1000, k);
    Darstellung d;
    d.palette = Palette::inferno;
    d.ausrichtung = Ausrichtung(0, true);
    ASSERT_TRUE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f"));

    const QByteArray text = lesen(ordner.filePath("f.json"));
    QJsonParseError fehler;
    const QJsonObject json = QJsonDocument::fromJson(text, &fehler).object();
    ASSERT_EQ(fehler.error, QJsonParseError::NoError);
    EXPECT_EQ(json.keys(),
              (QStringList{"gespiegelt", "heiss", "hinweis", "kalt", "kamerafeld0", "kamerafeld2", "modus",
                           "palette", "sensor", "vierteldrehungen", "zeit"}));
    // Written sorted and indented.
    EXPECT_LT(text.indexOf("\"gespiegelt\""), text.indexOf("\"heiss\""));
    EXPECT_LT(text.indexOf("\"vierteldrehungen\""), text.indexOf("\"zeit\""));
    EXPECT_TRUE(text.contains("\n    \"gespiegelt\": true"));

    const QDateTime zeit = QDateTime::fromString(json["zeit"].toString(), Qt::ISODate);
    EXPECT_TRUE(zeit.isValid());
    EXPECT_TRUE(json["zeit"].toString().endsWith('Z'));
    EXPECT_LE(std::abs(zeit.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_DOUBLE_EQ(json["kamerafeld0"].toDouble(), 23.45);
    EXPECT_DOUBLE_EQ(json["kamerafeld2"].toDouble(), -1.2);
    EXPECT_EQ(json["heiss"].toObject(),
              (QJsonObject{{"x", qint64{bild.heiss().x}}, {"y", qint64{bild.heiss().y}}}));
    EXPECT_EQ(json["kalt"].toObject(),
              (QJsonObject{{"x", qint64{bild.kalt().x}}, {"y", qint64{bild.kalt().y}}}));
    EXPECT_EQ(json["palette"].toString(), "inferno");
    EXPECT_TRUE(json["gespiegelt"].isBool());
    EXPECT_TRUE(json["gespiegelt"].toBool());
    EXPECT_EQ(json["vierteldrehungen"], QJsonValue(0));
    EXPECT_EQ(json["modus"].toString(), "normal");
    EXPECT_EQ(json["sensor"].toObject(), (QJsonObject{{"minimum", bild.minimum()},
                                                      {"maximum", bild.maximum()},
                                                      {"heiss", bild.maximum()},
                                                      {"kalt", bild.minimum()}}));
    EXPECT_EQ(
        json["hinweis"].toString(),
        QString::fromUtf8("Keine Temperaturen: kamerafeld0/2 sind unentschluesselte Werte der Metadatenzeile "
                          "(keine Szenentemperatur). Rohbild in der .yuyv-Datei."));
}

TEST(Foto, OhneMetadatenSindDieKamerafelderNull) {
    QTemporaryDir ordner;
    Kennzeile k;
    k.marke = Kennzeile::Marke::ungueltig;
    const HikBild bild = bildMit(1000, k);
    ASSERT_FALSE(bild.meta());
    const Darstellung d;
    ASSERT_TRUE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f"));
    const QJsonObject json = QJsonDocument::fromJson(lesen(ordner.filePath("f.json"))).object();
    EXPECT_TRUE(json["kamerafeld0"].isNull());
    EXPECT_TRUE(json["kamerafeld2"].isNull());
    EXPECT_EQ(json.size(), 11);
}

TEST(Foto, ModusNachDenWerkzeugen) {
    struct Fall {
        bool differenz, superres;
        const char* modus;
    };
    const Fall faelle[] = {{false, false, "normal"},
                           {true, false, "differenz"},
                           {true, true, "differenz"},
                           {false, true, "gestapelt"}};
    QTemporaryDir ordner;
    const HikBild bild = bildMit(1000);
    for (const Fall& f : faelle) {
        Darstellung d;
        d.differenz = f.differenz;
        d.superres = f.superres;
        ASSERT_TRUE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "m"));
        const QJsonObject json = QJsonDocument::fromJson(lesen(ordner.filePath("m.json"))).object();
        EXPECT_EQ(json["modus"].toString(), f.modus) << f.differenz << f.superres;
    }
}

TEST(Foto, RohdateiIstDasRohbild) {
    QTemporaryDir ordner;
    const HikBild bild = bildMit(4321);
    const Darstellung d;
    // An existing file of the same name is overwritten.
    QFile alt(ordner.filePath("r.yuyv"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write(QByteArray(200000, 'x'));
    alt.close();
    ASSERT_TRUE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "r"));
    const QByteArray roh = lesen(ordner.filePath("r.yuyv"));
    ASSERT_EQ(roh.size(), HikBild::rohBytes);
    EXPECT_TRUE(
        std::equal(bild.roh().begin(), bild.roh().end(), reinterpret_cast<const std::uint8_t*>(roh.data())));
}

TEST(Foto, FehlenderOrdnerGibtKeineBerechtigungUndKeineDatei) {
    QTemporaryDir ordner;
    const QString fehlt = ordner.filePath("gibtsnicht");
    const HikBild bild = bildMit(1000);
    const Darstellung d;
    const auto png = Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, fehlt, "f");
    ASSERT_FALSE(png);
    EXPECT_EQ(png.fehler().art, FotoFehler::Art::fileWriteNoPermission);
    EXPECT_EQ(png.fehler().beschreibung,
              QString::fromUtf8(
                  "Die Datei konnte nicht gesichert werden: keine Schreibberechtigung für den Ordner."));
    EXPECT_FALSE(QDir(fehlt).exists());
    EXPECT_TRUE(QDir(ordner.path()).isEmpty());
}

TEST(Foto, SpaetererSchreibfehlerBehaeltDenTextDesSystems) {
    // The JSON's name is taken by a folder: the JSON fails with the system's own text, and no
    // PNG is published without its companions.
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkdir("f.json"));
    const HikBild bild = bildMit(1000);
    const Darstellung d;
    const auto png = Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f");
    ASSERT_FALSE(png);
    EXPECT_EQ(png.fehler().art, FotoFehler::Art::schreiben);
    EXPECT_FALSE(png.fehler().beschreibung.isEmpty());
    EXPECT_FALSE(png.fehler().beschreibung.startsWith("Die Datei konnte nicht gesichert werden"));
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Foto, AbgebrochenesFotoLaesstKeineHalbeDateiUnterSeinemNamen) {
    // A write that fails part way (here a file size limit) stops the photo in the middle of one of
    // its files. Nothing may then stand under a final name: no torn file, and no PNG whose
    // companions are missing.
    const HikBild bild = bildMit(1000);
    const Darstellung d;
    const auto daten = Zeichner::fotoDaten(anzeigeVon(bild, d), bild, d);
    ASSERT_TRUE(daten);
    ASSERT_LT(daten->png.size(), HikBild::rohBytes) << "the limits below rest on it";
    struct Fall {
        const char* wo;
        qint64 grenze;
    };
    const Fall faelle[] = {
        {"im PNG", daten->png.size() / 2},
        {"in der Rohdatei", std::max(daten->png.size(), daten->json.size()) + 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        QTemporaryDir ordner;
        {
            const test::Groessengrenze grenze(static_cast<rlim_t>(f.grenze));
            EXPECT_FALSE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f"));
        }
        for (const char* endung : {"png", "json", "yuyv"}) {
            EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("f.") + endung))) << endung;
        }
    }
}

} // namespace
} // namespace glimmwarte
