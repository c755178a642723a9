/*
 * Saves photos through Zeichner and reads back what lands in the folder: the PNG, the JSON side
 * file and the raw frame. Most tests write into a temporary folder of their own with fotoSichern;
 * where only the content or its size matters, fotoDaten supplies the parts in memory. The side
 * file's keys are compared as a complete list built from the shared key lists, so a key too many
 * fails just like a missing one. The last tests make the saving fail in different places and check
 * which error comes back and which files are left.
 */
#include "Bilder.h"
#include "Groessengrenze.h"
#include "QtUmgebung.h"
#include "output/Zeichner.h"
#include "processing/Kalibrierung.h"
#include "processing/Verarbeiter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace glimmwarte {
namespace {

using test::anzeigeVon;
using test::bildMit;

// A file that cannot be opened gives an empty array. Parsed as JSON that becomes an empty object,
// so a missing side file shows up as failed expectations on its keys.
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
        // An odd number of quarter turns swaps the sides: 0 and 2 keep 1024 x 768, 1 and 3 give
        // 768 x 1024.
        EXPECT_EQ(leser.size(), drehungen % 2 == 0 ? QSize(1024, 768) : QSize(768, 1024)) << drehungen;
        const QJsonObject json = QJsonDocument::fromJson(lesen(ordner.filePath(name + ".json"))).object();
        // The default of -1 keeps a missing key from passing as zero turns.
        EXPECT_EQ(json["vierteldrehungen"].toInt(-1), drehungen);
    }
}

/// The side file's eleven keys of old, and the four every photo has beside them.
const QStringList elf{"gespiegelt",  "heiss", "hinweis", "kalt",   "kamerafeld0",
                      "kamerafeld2", "modus", "palette", "sensor", "vierteldrehungen",
                      "zeit"};
// These four describe how raw values were spread over the palette. They are kept apart from the
// eleven so that a test can add them, and the calibration's keys, to the expected list.
const QStringList bereich{"glatt", "skalaBis", "skalaVon", "strecken"};

// QJsonObject::keys() returns its keys sorted, while joined lists are not: "glatt" would come
// after "zeit". The expected list is therefore sorted before it is compared.
QStringList sortiert(QStringList liste) {
    liste.sort();
    return liste;
}

TEST(Foto, SeitendateiHatIhreSchluesselMitIhrenTypen) {
    QTemporaryDir ordner;
    Kennzeile k;
    // The fields count in hundredths: 2345 must come out as 23.45 and -120 as -1.2, so the sign is
    // covered too.
    k.feld0 = 2345;
    k.feld2 = -120;
    const HikBild bild = bildMit(1000, k);
    Darstellung d;
    d.palette = Palette::inferno;
    d.ausrichtung = Ausrichtung(0, true);
    d.strecken = false;
    d.glatt = true;
    Anzeigebild anzeige = anzeigeVon(bild, d);
    // anzeigeVon leaves the range unset, so the test enters one itself: the gradient's lowest
    // value 1000 and its highest, 1000 + 255.
    anzeige.skalaVon = 1000;
    anzeige.skalaBis = 1255;
    ASSERT_TRUE(Zeichner::fotoSichern(anzeige, bild, d, ordner.path(), "f"));

    const QByteArray text = lesen(ordner.filePath("f.json"));
    QJsonParseError fehler;
    const QJsonObject json = QJsonDocument::fromJson(text, &fehler).object();
    ASSERT_EQ(fehler.error, QJsonParseError::NoError);
    // Uncalibrated: the eleven keys with their values, and the range the palette spans.
    EXPECT_EQ(json.keys(), sortiert(elf + bereich));
    EXPECT_EQ(json["skalaVon"], QJsonValue(1000));
    EXPECT_EQ(json["skalaBis"], QJsonValue(1255));
    EXPECT_EQ(json["strecken"], QJsonValue(false));
    EXPECT_EQ(json["glatt"], QJsonValue(true));
    // Written sorted and indented.
    EXPECT_LT(text.indexOf("\"gespiegelt\""), text.indexOf("\"heiss\""));
    EXPECT_LT(text.indexOf("\"vierteldrehungen\""), text.indexOf("\"zeit\""));
    EXPECT_TRUE(text.contains("\n    \"gespiegelt\": true"));

    const QDateTime zeit = QDateTime::fromString(json["zeit"].toString(), Qt::ISODate);
    EXPECT_TRUE(zeit.isValid());
    EXPECT_TRUE(json["zeit"].toString().endsWith('Z'));
    // The time of saving cannot be known beforehand, so it only has to lie within a minute of now.
    // Both sides are in UTC, which keeps the machine's time zone out of it.
    EXPECT_LE(std::abs(zeit.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_DOUBLE_EQ(json["kamerafeld0"].toDouble(), 23.45);
    EXPECT_DOUBLE_EQ(json["kamerafeld2"].toDouble(), -1.2);
    // At the top level "heiss" and "kalt" are pixel positions; the keys of the same name inside
    // "sensor" hold the raw values found there.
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

// A frame whose metadata line is marked invalid still gets both camera fields, but as null. The
// key list is checked as well, because an absent key would read as undefined and not as null.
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
    EXPECT_EQ(json.keys(), sortiert(elf + bereich));
}

TEST(Foto, SeitendateiKalibriertAufJedemWeg) {
    // T = a·v + b through two references of the first frame (x 100 and 10 of a gradient rising
    // by one step per column, so raw 1100 and 1010); the one at x 100 holds the offset. The frames
    // then warm by a step each, as a camera drifts, and the hold moves b with them.
    const HikBild erstes = bildMit(1000);
    // The slope is (30 - 21) / (1100 - 1010) = 9 / 90 = 0.1, and the offset for this first frame
    // 30 - 0.1 · 1100 = -80.
    const Bezugspunkt punkte[] = {{{100, 100}, 1100, 30}, {{10, 100}, 1010, 21}};
    // std::get throws if kalibrieren returned its other alternative, so a rejected calibration
    // fails the test right here.
    auto k = std::get<Kalibrierung>(kalibrieren(punkte));
    // An index into the points above: 0 is the one at x 100 with 30 °C, whose reading is to stay
    // constant while the raw values drift.
    k.bezugsflaeche = 0;
    ASSERT_DOUBLE_EQ(k.a, 0.1);
    struct Fall {
        const char* name;
        bool differenz, superres, strecken;
        const char* modus;
    };
    const Fall faelle[] = {
        {"normal", false, false, true, "normal"},
        {"ohne Strecken", false, false, false, "normal"},
        {"Differenz", true, false, true, "differenz"},
        {"gestapelt", false, true, true, "gestapelt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Darstellung d;
        d.differenz = f.differenz;
        d.superres = f.superres;
        d.strecken = f.strecken;
        // A new pipeline for each case, so that no reference, stack or moved offset carries over
        // from the case before.
        const auto verarbeiter = Verarbeiter::erzeugen({});
        verarbeiter->darstellung(d);
        verarbeiter->kalibrierung(k);
        // Eight frames make the difference reference; the ninth is shown against it.
        constexpr int bilder = 9;
        for (int n = 0; n < bilder; ++n) {
            // The base value climbs from 1000 to 1008, so the held area rises from raw 1100 to
            // 1108.
            verarbeiter->verarbeiten(n == 0 ? erstes : bildMit(static_cast<std::uint16_t>(1000 + n)));
        }
        const auto v = verarbeiter->veroeffentlichung();
        ASSERT_TRUE(v);
        // Makes sure the difference image was really in effect; otherwise that case would check a
        // plain picture without anyone noticing.
        ASSERT_EQ(v->anzeige.differenz, f.differenz);
        const auto daten = Zeichner::fotoDaten(v->anzeige, v->bild, v->darstellung);
        ASSERT_TRUE(daten);
        const QJsonObject json = QJsonDocument::fromJson(daten->json).object();

        // A calibration adds exactly three keys to the fifteen; "modus" and the others stay as
        // they are without one.
        EXPECT_EQ(json.keys(), sortiert(elf + bereich + QStringList{"kalibrierung", "kaltGrad", "warmGrad"}));
        EXPECT_EQ(json["modus"].toString(), f.modus);
        // The area at x 100 reads 30 °C in the last frame too, which has risen by 8 steps.
        const double b = 30 - k.a * (1100 + bilder - 1);
        const QJsonObject kal = json["kalibrierung"].toObject();
        // With nine frames b is 30 - 0.1 · 1108 = -80.8, not the -80 the calibration began with.
        // The side file must carry the moved offset, or its temperatures could not be recomputed
        // from the raw values.
        EXPECT_NEAR(kal["b"].toDouble(), b, 1e-9);
        EXPECT_EQ(kal["a"], QJsonValue(k.a));
        EXPECT_EQ(kal["version"], QJsonValue(1));
        EXPECT_EQ(kal["bezugsflaeche"], QJsonValue(0));
        EXPECT_EQ(kal["punkte"].toArray().size(), 2);
        // The raw frame's warmest and coldest pixel, whatever the picture shows.
        EXPECT_NEAR(json["warmGrad"].toDouble(), k.a * v->bild.maximum() + b, 1e-9);
        EXPECT_NEAR(json["kaltGrad"].toDouble(), k.a * v->bild.minimum() + b, 1e-9);
        EXPECT_EQ(json["sensor"].toObject()["maximum"].toInt(), v->bild.maximum());
        EXPECT_EQ(json["hinweis"].toString(),
                  QString::fromUtf8("Temperaturen aus der Kalibrierung des Nutzers (2 Bezugspunkte); "
                                    "kamerafeld0/2 sind unentschlüsselte Werte der Metadatenzeile."));
        EXPECT_EQ(json["strecken"], QJsonValue(f.strecken));
        EXPECT_EQ(json["glatt"], QJsonValue(false));
        if (!f.differenz && !f.superres) {
            // The palette's range of the plain road: the percentile bounds, or the extremes.
            EXPECT_EQ(json["skalaVon"].toInt(), f.strecken ? v->bild.unten() : v->bild.minimum());
            EXPECT_EQ(json["skalaBis"].toInt(), f.strecken ? v->bild.oben() : v->bild.maximum());
        } else {
            // The pipeline's range of the other roads is checked where they are built; the
            // difference image's is symmetric about no change.
            EXPECT_EQ(json["skalaVon"].toDouble(), v->anzeige.skalaVon);
            EXPECT_EQ(json["skalaBis"].toDouble(), v->anzeige.skalaBis);
            // Works in both directions: the difference range must be symmetric about zero, and the
            // stacked picture's range must not be.
            EXPECT_EQ(f.differenz, v->anzeige.skalaVon == -v->anzeige.skalaBis);
        }
    }
}

// With both tools switched on, the difference wins over stacking. The mode has to follow the
// Darstellung passed in, since anzeigeVon marks nothing of the kind on the display image.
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
        // Each case saves under the same name, so the file read next is the one that replaced the
        // previous case's.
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
    // Has to stop the test on a mismatch: std::equal below reads as many bytes from the file's
    // content as the frame has, and would run past the end of a shorter one.
    ASSERT_EQ(roh.size(), HikBild::rohBytes);
    EXPECT_TRUE(
        std::equal(bild.roh().begin(), bild.roh().end(), reinterpret_cast<const std::uint8_t*>(roh.data())));
}

// A missing folder is reported like one without write permission, with a fixed text. It must not
// be created along the way, which the check on the folder itself confirms.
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
    // A file cannot take the place of a folder, so saving fails at this one part although the
    // folder around it is writable.
    ASSERT_TRUE(QDir(ordner.path()).mkdir("f.json"));
    const HikBild bild = bildMit(1000);
    const Darstellung d;
    const auto png = Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f");
    ASSERT_FALSE(png);
    EXPECT_EQ(png.fehler().art, FotoFehler::Art::schreiben);
    EXPECT_FALSE(png.fehler().beschreibung.isEmpty());
    // The fixed sentence belongs to the permission case; here the reason must come from the system
    // instead.
    EXPECT_FALSE(png.fehler().beschreibung.startsWith("Die Datei konnte nicht gesichert werden"));
    // Hidden files are listed too, so a leftover temporary file would also be found. The folder
    // f.json is no file and does not appear.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Foto, AbgebrochenesFotoLaesstKeineHalbeDateiUnterSeinemNamen) {
    // A write that fails part way (here a file size limit) stops the photo in the middle of one of
    // its files. Nothing may then stand under a final name: no torn file, and no PNG whose
    // companions are missing.
    const HikBild bild = bildMit(1000);
    const Darstellung d;
    // Built in memory first, because the limits of both cases are derived from the sizes of the
    // parts.
    const auto daten = Zeichner::fotoDaten(anzeigeVon(bild, d), bild, d);
    ASSERT_TRUE(daten);
    // The second case needs a limit that the PNG fits under and the raw file does not, which is
    // only possible if the raw file is the larger one.
    ASSERT_LT(daten->png.size(), HikBild::rohBytes) << "the limits below rest on it";
    struct Fall {
        const char* wo;
        qint64 grenze;
    };
    // Half the PNG's size stops the PNG itself. One byte more than the larger of PNG and JSON lets
    // both through and stops the raw file: with 60000 and 900 bytes the limit would be 60001.
    const Fall faelle[] = {
        {"im PNG", daten->png.size() / 2},
        {"in der Rohdatei", std::max(daten->png.size(), daten->json.size()) + 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        QTemporaryDir ordner;
        {
            // The limit applies to the whole process, so the block ends it before the folder is
            // examined and before any later output is written.
            const test::Groessengrenze grenze(static_cast<rlim_t>(f.grenze));
            EXPECT_FALSE(Zeichner::fotoSichern(anzeigeVon(bild, d), bild, d, ordner.path(), "f"));
        }
        // All three final names must be free in both cases, even those of parts that would have
        // fitted under the limit.
        for (const char* endung : {"png", "json", "yuyv"}) {
            EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("f.") + endung))) << endung;
        }
    }
}

} // namespace
} // namespace glimmwarte
