#include "Lauf.h"

#include "frames/Rohdatei.h"
#include "output/Kalibrierdatei.h"
#include "output/Zeichner.h"
#include "processing/Kalibrierung.h"
#include "processing/Verarbeiter.h"
#include "tools/Json.h"
#include "tools/Rohaufnahme.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;
const std::string szene = GLIMMWARTE_SZENE;

/// A scene in °C with T = 0.01·v − 273.15, perhaps drifting, and its frames.
struct Gradszene {
    TempOrdner ordner;
    std::string pfad = (ordner / "grad.yuyv").string();
    std::string kalibrierung = (ordner / "k.json").string();

    explicit Gradszene(const std::string& drift = "0") {
        const Lauf l =
            ausfuehren(szene, {pfad, "--bilder", "250", "--grad", "0.01,-273.15", "--drift", drift});
        EXPECT_EQ(l.status, 0) << l.fehler;
    }
    double mittel(std::int64_t n, Punkt p) const {
        return *rohMittel(aufnahmeLaden(pfad).bild(n)->werte(), 256, 192, p);
    }
    static double wahr(double v) { return 0.01 * v - 273.15; }
    Json datei() const { return Json::parse(std::ifstream(kalibrierung)); }
};

const Punkt heiss{190, 55};
const Punkt kalt{60, 150};
const Punkt raum{128, 96};

std::string punkt(Punkt p, double grad) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld,%lld=%.6f", static_cast<long long>(p.x),
                  static_cast<long long>(p.y), grad);
    return text;
}

} // namespace

// The command line fits what the model fits on the same points: here three references of a
// scene whose truth is exactly linear, so the fit is the truth; the file reads back as written.
TEST(RohKalibrieren, GleichtDerAnpassungDesModellsUndTrifftDieWahrheit) {
    Gradszene s;
    std::vector<Bezugspunkt> punkte;
    std::vector<std::string> woerter{"kalibrieren", s.pfad, "0", s.kalibrierung};
    for (const Punkt p : {heiss, kalt, raum}) {
        const double v = s.mittel(0, p);
        // One reference a little off, so that the residual is not zero.
        const double t = Gradszene::wahr(v) + (p == raum ? 0.3 : 0.0);
        punkte.push_back({p, v, t});
        woerter.push_back("--punkt");
        woerter.push_back(punkt(p, t));
    }
    const Lauf l = ausfuehren(roh, woerter);
    ASSERT_EQ(l.status, 0) << l.fehler;
    const Kalibrierung modell = std::get<Kalibrierung>(kalibrieren(punkte));
    const Json k = s.datei();
    EXPECT_EQ(k["version"], 1);
    EXPECT_NEAR(k["a"].get<double>(), modell.a, 1e-12);
    EXPECT_NEAR(k["b"].get<double>(), modell.b, 1e-9);
    EXPECT_NEAR(k["groessteAbweichung"].get<double>(), modell.groessteAbweichung, 1e-9);
    EXPECT_NEAR(modell.a, 0.01, 1e-4);
    ASSERT_EQ(k["punkte"].size(), 3u);
    EXPECT_EQ(k["punkte"][0]["x"], 190);
    EXPECT_NEAR(k["punkte"][2]["roh"].get<double>(), s.mittel(0, raum), 1e-9);
    EXPECT_TRUE(k["bezugsflaeche"].is_null());
    const Json zeile = Json::parse(l.aus);
    EXPECT_NEAR(zeile["a"].get<double>(), modell.a, 1e-12);

    // werte and csv in °C, against the calibration computed here.
    const Lauf w = ausfuehren(roh, {"werte", s.pfad, "--kalibrierung", s.kalibrierung});
    ASSERT_EQ(w.status, 0) << w.fehler;
    const auto linien = zeilen(w.aus);
    ASSERT_EQ(linien.size(), 250u);
    for (const std::string& linie : linien) {
        const Json j = Json::parse(linie);
        EXPECT_NEAR(j["maximumGrad"].get<double>(), modell.grad(j["maximum"].get<double>()), 0.005);
        EXPECT_NEAR(j["minimumGrad"].get<double>(), modell.grad(j["minimum"].get<double>()), 0.005);
    }
    const Lauf c = ausfuehren(roh, {"csv", s.pfad, "7", "--kalibrierung", s.kalibrierung});
    ASSERT_EQ(c.status, 0) << c.fehler;
    const auto reihen = zeilen(c.aus);
    ASSERT_EQ(reihen.size(), 192u);
    const HikBild bild = *aufnahmeLaden(s.pfad).bild(7);
    char erwartet[32];
    std::snprintf(erwartet, sizeof erwartet, "%.2f", modell.grad(bild.wert(0, 0)));
    EXPECT_EQ(reihen[0].substr(0, reihen[0].find(',')), erwartet);
    std::snprintf(erwartet, sizeof erwartet, "%.2f", modell.grad(bild.wert(255, 191)));
    EXPECT_EQ(reihen[191].substr(reihen[191].rfind(',') + 1), erwartet);
}

// A camera warming up: every value rises by 300 steps in ten seconds while the room stays. Held
// by a reference area, another area of the room keeps its temperature; without the hold it
// climbs by a·300.
TEST(RohKalibrieren, DieBezugsflaecheHaeltGegenDieDrift) {
    Gradszene s("300");
    const Punkt anderes{200, 120};
    // The room's truth in the last frame: its values less the drift.
    const double wahr = Gradszene::wahr(s.mittel(249, anderes) - 300.0 * 249 / 250);
    const auto abweichung = [&](bool halten) {
        std::vector<std::string> woerter{"kalibrieren",
                                         s.pfad,
                                         "0",
                                         s.kalibrierung,
                                         "-f",
                                         "--punkt",
                                         punkt(raum, Gradszene::wahr(s.mittel(0, raum))),
                                         "--punkt",
                                         punkt(kalt, Gradszene::wahr(s.mittel(0, kalt)))};
        if (halten) {
            woerter.insert(woerter.end(), {"--bezugsflaeche", "1"});
        }
        const Lauf l = ausfuehren(roh, woerter);
        EXPECT_EQ(l.status, 0) << l.fehler;
        EXPECT_EQ(s.datei()["bezugsflaeche"], halten ? Json(0) : Json(nullptr));
        const Lauf w = ausfuehren(roh, {"werte", s.pfad, "--kalibrierung", s.kalibrierung});
        const Json letzte = Json::parse(zeilen(w.aus).back());
        EXPECT_EQ(letzte.contains("bezugsflaeche"), halten);
        if (halten) {
            EXPECT_EQ(letzte["bezugsflaeche"], "haelt");
        }
        const Lauf c = ausfuehren(roh, {"csv", s.pfad, "249", "--kalibrierung", s.kalibrierung});
        const auto reihen = zeilen(c.aus);
        double summe = 0;
        for (std::int64_t y = anderes.y - 2; y <= anderes.y + 2; ++y) {
            std::istringstream reihe(reihen.at(static_cast<std::size_t>(y)));
            std::string zahl;
            for (std::int64_t x = 0; std::getline(reihe, zahl, ','); ++x) {
                if (x >= anderes.x - 2 && x <= anderes.x + 2) {
                    summe += std::stod(zahl);
                }
            }
        }
        return summe / 25 - wahr;
    };
    EXPECT_NEAR(abweichung(true), 0.0, 0.2);
    EXPECT_NEAR(abweichung(false), 0.01 * 300 * 249 / 250, 0.2);
}

// A photo of the last frame of a drifting scene, calibrated with a reference area as the
// window is: the side file says what the calibration made of the raw frame, with the offset the
// hold gives that frame, and the picture is the window's, temperatures beside the markers.
TEST(RohKalibrieren, FotoWieDasKalibrierteFenster) {
    Gradszene s("300");
    const Lauf l = ausfuehren(roh, {"kalibrieren", s.pfad, "0", s.kalibrierung, "--punkt",
                                    punkt(raum, Gradszene::wahr(s.mittel(0, raum))), "--punkt",
                                    punkt(kalt, Gradszene::wahr(s.mittel(0, kalt))), "--bezugsflaeche", "1"});
    ASSERT_EQ(l.status, 0) << l.fehler;
    const Lauf f = ausfuehren(
        roh, {"foto", s.pfad, "249", s.ordner.pfad().string(), "F", "--kalibrierung", s.kalibrierung});
    ASSERT_EQ(f.status, 0) << f.fehler;

    const Json k = s.datei();
    const double a = k["a"].get<double>();
    // The area reads the temperature it was given, in the frame the photo shows.
    const double b = k["punkte"][0]["grad"].get<double>() - a * s.mittel(249, raum);
    const HikBild bild = *aufnahmeLaden(s.pfad).bild(249);
    const Json seite = Json::parse(std::ifstream((s.ordner / "F.json").string()));
    EXPECT_NEAR(seite["kalibrierung"]["b"].get<double>(), b, 1e-9);
    EXPECT_EQ(seite["kalibrierung"]["a"].get<double>(), a);
    EXPECT_EQ(seite["kalibrierung"]["punkte"], k["punkte"]);
    EXPECT_EQ(seite["kalibrierung"]["bezugsflaeche"], 0);
    EXPECT_NEAR(seite["warmGrad"].get<double>(), a * bild.maximum() + b, 1e-9);
    EXPECT_NEAR(seite["kaltGrad"].get<double>(), a * bild.minimum() + b, 1e-9);
    // The scene's hot point is about 60 °C whatever the drift.
    EXPECT_NEAR(seite["warmGrad"].get<double>(), 60, 3);
    EXPECT_EQ(seite["hinweis"], "Temperaturen aus der Kalibrierung des Nutzers (2 Bezugspunkte); "
                                "kamerafeld0/2 sind unentschlüsselte Werte der Metadatenzeile.");
    EXPECT_EQ(seite["skalaVon"], bild.unten());
    EXPECT_EQ(seite["skalaBis"], bild.oben());

    // The window's photo: its pipeline took every frame up to this one, with the calibration.
    int argc = 1;
    char name[] = "tools_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    const Rohdatei datei = aufnahmeLaden(s.pfad);
    const auto verarbeiter = Verarbeiter::erzeugen({});
    verarbeiter->kalibrierung(Kalibrierdatei::lesen(QByteArray::fromStdString(k.dump())).wert());
    for (std::int64_t n = 0; n <= 249; ++n) {
        verarbeiter->verarbeiten(*datei.bild(n));
    }
    const auto v = verarbeiter->veroeffentlichung();
    ASSERT_TRUE(v);
    const auto fenster = Zeichner::fotoDaten(v->anzeige, v->bild, v->darstellung);
    ASSERT_TRUE(fenster);
    Json erwartet = Json::parse(fenster->json.toStdString());
    Json geschrieben = seite;
    erwartet.erase("zeit");
    geschrieben.erase("zeit");
    EXPECT_EQ(geschrieben, erwartet);
    const QImage png(QString::fromStdString((s.ordner / "F.png").string()));
    const QImage bildFenster = QImage::fromData(fenster->png).convertToFormat(png.format());
    ASSERT_EQ(png.size(), bildFenster.size());
    // Below the caption band, whose clock may have moved on.
    EXPECT_TRUE(png.copy(0, 32, png.width(), png.height() - 32) ==
                bildFenster.copy(0, 32, png.width(), png.height() - 32));
    // The label holds the temperature: without the calibration its box is shorter.
    const auto ohne = Verarbeiter::erzeugen({});
    ohne->verarbeiten(*datei.bild(249));
    const auto u = ohne->veroeffentlichung();
    const QImage bildOhne = QImage::fromData(Zeichner::fotoDaten(u->anzeige, u->bild, u->darstellung)->png)
                                .convertToFormat(png.format());
    EXPECT_FALSE(png.copy(0, 32, png.width(), png.height() - 32) ==
                 bildOhne.copy(0, 32, png.width(), png.height() - 32));
}

TEST(RohKalibrieren, AblehnungenUndFalscheAngaben) {
    Gradszene s;
    std::ofstream(s.ordner / "kaputt.json") << "{\"version\": 2}";
    std::ofstream(s.ordner / "fern.json")
        << R"({"version": 1, "a": 0.01, "b": -273.15, "groessteAbweichung": 0,
        "punkte": [{"x": 900, "y": 10, "roh": 30000, "grad": 20}], "bezugsflaeche": 0})";
    const std::string k = s.kalibrierung;
    const std::vector<Fehlerfall> faelle = {
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=20", "--punkt", "11,10=30"},
         1,
         "Nicht kalibriert: Die Bezugspunkte liegen zu nah beieinander"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=20"},
         1,
         "Nicht kalibriert: Ein Bezugspunkt allein"},
        {{"kalibrieren", s.pfad, "0", k}, 1, "Nicht kalibriert: Es gibt noch keinen Bezugspunkt"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=nan", "--punkt", "190,55=60"},
         1,
         "Nicht kalibriert: Die Temperatur eines Bezugspunkts ist keine Zahl"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=60", "--punkt", "190,55=20"},
         1,
         "Nicht kalibriert: Der wärmere Bezugspunkt"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "256,10=20"}, 2, "--punkt erwartet X,Y=GRAD"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10;10=20"}, 2, "--punkt erwartet X,Y=GRAD"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=warm"}, 2, "--punkt erwartet X,Y=GRAD"},
        {{"kalibrieren", s.pfad, "0", k, "--punkt", "10,10=1", "--bezugsflaeche", "2"},
         2,
         "--bezugsflaeche nennt"},
        {{"kalibrieren", s.pfad, "0", (s.ordner / "k.png").string(), "--punkt", "10,10=1"},
         2,
         "AUSGABE.json"},
        {{"werte", s.pfad, "--kalibrierung", (s.ordner / "fehlt.json").string()}, 1, "Kalibrierdatei "},
        {{"csv", s.pfad, "0", "--kalibrierung", (s.ordner / "kaputt.json").string()},
         1,
         "Die Kalibrierdatei hat eine unbekannte Version"},
        {{"werte", s.pfad, "--kalibrierung", (s.ordner / "fern.json").string()},
         1,
         "liegt außerhalb des Sensorbildes"},
    };
    fehlerPruefen(roh, faelle);
    // A refused calibration writes nothing.
    EXPECT_FALSE(std::filesystem::exists(k));
}
