/*
 * Checks first, inside the test process, how display options are read and picture points are
 * bounded, then runs the command-line program and judges its exit status, output and PNG. The
 * expected picture is computed with the library from the same synthetic frame and the same option
 * words, so program and library have to agree pixel by pixel. The last test has no such reference:
 * it measures where the spots lie in a stacked picture and compares that with the positions in the
 * JSON.
 */
#include "Lauf.h"

#include "frames/RohRahmen.h"
#include "processing/Einfaerben.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"

#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace glimmwarte;
using namespace glimmwarte::test;
using json = nlohmann::ordered_json;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// Frame `saat`: a ramp with outliers, its hot and cold pixel at places that depend on `saat`.
std::vector<std::uint16_t> werte(int saat) {
    // At `saat` 0 the ramp runs from 3000 to 3000 + 255 * 4 + 191 * 3 = 4593, and each further
    // `saat` lifts it by 50. The outliers 9000 and 500 lie well outside it, so the hottest and the
    // coldest pixel are unambiguous.
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        w[i] = static_cast<std::uint16_t>(3000 + (i % 256) * 4 + (i / 256) * 3 + saat * 50);
    }
    // The index is row * 256 + column: for `saat` 2 the hot pixel is at x 42, y 32 and the cold
    // one at x 208, y 118. Moving them with `saat` shows whether the program picked the right
    // frame.
    w[(30 + saat) * 256 + 40 + saat] = 9000;
    w[(120 - saat) * 256 + 210 - saat] = 500;
    return w;
}

// A recording of three different frames.
std::filesystem::path aufnahme(const TempOrdner& ordner) {
    const auto pfad = ordner / "a.yuyv";
    aufnahmeSchreiben(pfad, 3, [](int i) { return rohRahmen(werte(i)); });
    return pfad;
}

// A wrong command line throws Befehlsfehler, at the latest by the time fertig() returns; the
// refusals tested below depend on that.
Darstellung lesen(std::vector<std::string> woerter) {
    Argumente a(std::move(woerter), "test");
    const Darstellung d = darstellungLesen(a);
    a.fertig();
    return d;
}

} // namespace

TEST(Darstellungsoptionen, Lesen) {
    const Darstellung vorgabe = lesen({});
    EXPECT_EQ(vorgabe, Darstellung());

    struct Fall {
        std::vector<std::string> woerter;
        Palette palette;
        int drehung;
        bool spiegeln, strecken, glatt;
    };
    // Options that are left out keep their defaults: palette eisen, no turn, not mirrored,
    // stretched, not smoothed. The order of the words makes no difference.
    const Fall faelle[] = {
        {{"--palette", "inferno"}, Palette::inferno, 0, false, true, false},
        {{"--palette", "weissHeiss", "--drehung", "3"}, Palette::weissHeiss, 3, false, true, false},
        {{"--spiegeln", "--ohne-strecken"}, Palette::eisen, 0, true, false, false},
        {{"--glatt", "--drehung", "1", "--palette", "schwarzHeiss"},
         Palette::schwarzHeiss,
         1,
         false,
         true,
         true},
        {{"--drehung", "2", "--spiegeln", "--glatt", "--ohne-strecken", "--palette", "regenbogen"},
         Palette::regenbogen,
         2,
         true,
         false,
         true},
    };
    for (const Fall& f : faelle) {
        const Darstellung d = lesen(f.woerter);
        EXPECT_EQ(d.palette, f.palette);
        // Colouring works from the table and not from the palette, so a new palette has to bring
        // its own table along.
        EXPECT_EQ(d.tabelle, f.palette.tabelle());
        EXPECT_EQ(d.ausrichtung, Ausrichtung(f.drehung, f.spiegeln));
        EXPECT_EQ(d.strecken, f.strecken);
        EXPECT_EQ(d.glatt, f.glatt);
        // None of the words above touches these, so they have to keep their defaults.
        EXPECT_TRUE(d.marken);
        EXPECT_FALSE(d.differenz || d.superres || d.wasserfall || d.ton);
    }

    // Palette names are case-sensitive, a turn is a whole number from 0 to 3, a value may be
    // neither empty nor absent, and a switch may not be repeated.
    const std::vector<std::string> falsch[] = {
        {"--palette", "Eisen"},      {"--palette", ""},   {"--palette"},
        {"--drehung", "4"},          {"--drehung", "-1"}, {"--drehung", "1.0"},
        {"--spiegeln", "--spiegeln"}};
    for (const auto& w : falsch) {
        EXPECT_THROW(lesen(w), Befehlsfehler) << w[0] << " " << (w.size() > 1 ? w[1] : "");
    }
}

TEST(Darstellungsoptionen, BildpunktNurImBild) {
    const Argumente a({}, "test");
    // The picture is 256 by 192, so the last valid point is 255, 191; one step past either edge,
    // or below zero, is refused.
    for (Punkt p : {Punkt{0, 0}, Punkt{255, 191}, Punkt{128, 96}}) {
        EXPECT_EQ(bildpunkt(a, "--x/--y", p), p);
    }
    for (Punkt p : {Punkt{256, 0}, Punkt{0, 192}, Punkt{-1, 5}, Punkt{5, -1}}) {
        EXPECT_THROW(bildpunkt(a, "--x/--y", p), Befehlsfehler) << p.x << "," << p.y;
    }
}

TEST(GlimmwarteRohBild, BildUndJsonDesLetztenBildes) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner);
    struct Fall {
        std::vector<std::string> optionen;
        std::int64_t nummer;
    };
    const Fall faelle[] = {{{}, 0},
                           {{}, 1},
                           {{"--drehung", "1", "--spiegeln"}, 2},
                           {{"--palette", "regenbogen", "--ohne-strecken", "--drehung", "2"}, 1},
                           {{"--drehung", "3", "--glatt", "--palette", "schwarzHeiss"}, 2}};
    for (const Fall& f : faelle) {
        const auto png = ordner / "b.png";
        // Every case writes to the same b.png, and -f goes along because from the second case on
        // the file already exists.
        std::vector<std::string> w = {"bild", pfad.string(), std::to_string(f.nummer), png.string(), "-f"};
        w.insert(w.end(), f.optionen.begin(), f.optionen.end());
        const Lauf lauf = ausfuehren(roh, w);
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "");

        // The same option words go through the library's own parser, so the reference picture
        // follows the options without a second table of expectations.
        Argumente a(f.optionen, "test");
        const Darstellung d = darstellungLesen(a);
        const HikBild bild = *HikBild::dekodieren(rohRahmen(werte(static_cast<int>(f.nummer))), 512);
        // Neither `d.glatt` nor `d.marken` is passed on. So --glatt must leave the pixels of the
        // file as they are, and although marks are on by default none may be drawn into it; the
        // caller gets their positions from the JSON.
        const auto erwartet = Einfaerben::bgra(bild, d.tabelle, d.strecken, d.ausrichtung);

        const QImage gelesen(QString::fromStdString(png.string()));
        ASSERT_FALSE(gelesen.isNull());
        ASSERT_EQ(gelesen.width(), d.ausrichtung.breite());
        ASSERT_EQ(gelesen.height(), d.ausrichtung.hoehe());
        // Format_RGB32 puts blue, green, red and a filler byte in memory on a little-endian
        // machine, the order of the reference bytes. The fourth byte carries no colour and is left
        // out of the comparison.
        const QImage rgb = gelesen.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* zeile = reinterpret_cast<const std::uint8_t*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                // The reference has no padding between rows: at width 256 the pixel x 3, y 2
                // starts at (2 * 256 + 3) * 4 = 2060. The image is read through constScanLine()
                // because QImage may pad its rows.
                const std::size_t o = static_cast<std::size_t>((y * rgb.width() + x) * 4);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(zeile[x * 4 + k], erwartet[o + k]) << x << "," << y << " Nummer " << f.nummer;
                }
            }
        }

        const auto z = zeilen(lauf.aus);
        ASSERT_EQ(z.size(), 1U);
        EXPECT_EQ(z[0].find('\n'), std::string::npos);
        const json j = json::parse(z[0]);
        // `json` is the ordered variant, whose objects compare as sequences, so the order of the
        // keys is checked as well as their values.
        const json soll = {{"breite", d.ausrichtung.breite()},
                           {"hoehe", d.ausrichtung.hoehe()},
                           {"warm", {{"x", bild.heiss().x}, {"y", bild.heiss().y}}},
                           {"kalt", {{"x", bild.kalt().x}, {"y", bild.kalt().y}}},
                           {"warmText", "warm"},
                           {"kaltText", "kalt"},
                           {"hinweis", nullptr},
                           {"stapelBilder", 0},
                           {"wasserfallZeilen", 0},
                           {"differenzBereit", false}};
        EXPECT_EQ(j, soll) << z[0];
        // Picture coordinates of the camera, whatever the turn.
        const int s = static_cast<int>(f.nummer);
        EXPECT_EQ(j["warm"], json({{"x", 40 + s}, {"y", 30 + s}}));
    }
}

TEST(GlimmwarteRohBild, FalscheBefehlszeilenUndFehler) {
    const TempOrdner ordner;
    const std::string pfad = aufnahme(ordner).string();
    const std::string png = (ordner / "c.png").string();
    // A malformed line ends with status 2 and the usage text of the verb. That covers missing and
    // surplus arguments, a number that is negative or not plain digits, and bad options.
    const std::vector<std::string> falsch[] = {
        {"bild"},
        {"bild", pfad},
        {"bild", pfad, "0"},
        {"bild", pfad, "-1", png},
        {"bild", pfad, "eins", png},
        {"bild", pfad, "1e3", png},
        {"bild", pfad, "0", png, "zuviel"},
        {"bild", pfad, "0", png, "--drehung", "4"},
        {"bild", pfad, "0", png, "--palette", "Eisen"},
        {"bild", pfad, "0", png, "--palette"},
        {"bild", pfad, "0", png, "--modus"},
        {"bild", pfad, "0", png, "--unbekannt"},
    };
    for (const auto& w : falsch) {
        const Lauf lauf = ausfuehren(roh, w);
        EXPECT_EQ(lauf.status, 2) << w.size() << " " << w.back();
        EXPECT_NE(lauf.fehler.find("Aufruf: glimmwarte-roh bild DATEI NUMMER AUSGABE.png"), std::string::npos)
            << lauf.fehler;
        EXPECT_EQ(lauf.aus, "");
    }
    // A refused command line must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(png));

    struct Fehlerfall {
        std::vector<std::string> woerter;
        std::string meldung;
    };
    // These lines are well formed but fail on the file system, which gives status 1 and a single
    // line of message. The usage text would not help here and must not appear.
    const Fehlerfall fehler[] = {
        {{"bild", (ordner / "fehlt.yuyv").string(), "0", png}, "nicht gefunden"},
        {{"bild", pfad, "0", (ordner / "kein" / "c.png").string()}, "gibt es nicht"},
        {{"bild", pfad, "0", ordner.pfad().string()}, "ist ein Ordner"},
    };
    for (const auto& f : fehler) {
        const Lauf lauf = ausfuehren(roh, f.woerter);
        EXPECT_EQ(lauf.status, 1) << f.woerter.back();
        EXPECT_EQ(zeilen(lauf.fehler).size(), 1U) << lauf.fehler;
        EXPECT_NE(lauf.fehler.find(f.meldung), std::string::npos) << lauf.fehler;
        EXPECT_EQ(lauf.aus, "");
    }
}

namespace {

// The weighted centre of the pixels beyond `schwelle` (brighter when `hell`, else darker), in
// sensor pixels: the centre of fine pixel X of the doubled grid lies at (X + 0.5) / 2 − 0.5.
std::pair<double, double> fleckMitte(const QImage& bild, int schwelle, bool hell) {
    double summe = 0, sx = 0, sy = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const int grau = qGray(bild.pixel(x, y));
            // Pixels count by how far they pass the threshold: at 200 a grey of 230 weighs 30 and
            // one of 200 nothing. Faint pixels at the rim of a spot thus hardly shift its centre.
            const double gewicht = hell ? grau - schwelle : schwelle - grau;
            if (gewicht > 0) {
                summe += gewicht;
                // Fine pixels 100 and 101 map to 49.75 and 50.25, which average to sensor pixel
                // 50. Without the two halves the centre would be off by a quarter of a pixel.
                sx += gewicht * ((x + 0.5) / 2 - 0.5);
                sy += gewicht * ((y + 0.5) / 2 - 0.5);
            }
        }
    }
    // With no pixel past the threshold the division below gives NaN. A function that returns a
    // value cannot use ASSERT, so the test goes on, and the distance check of the caller fails as
    // well.
    EXPECT_GT(summe, 0);
    return {sx / summe, sy / summe};
}

} // namespace

// The demo drifts by about 0.15 pixels a frame and the stack stays where its first frame was:
// after 40 frames the rings must sit on the spots of the stacked picture, not on those of the
// newest frame.
TEST(GlimmwarteRohBild, GestapeltMarkierenDieRingeDasGezeigteBild) {
    const TempOrdner ordner;
    const auto demo = ordner / "demo.yuyv";
    ASSERT_EQ(ausfuehren(GLIMMWARTE_SZENE, {demo.string(), "--bilder", "40"}).status, 0);
    const auto png = ordner / "gestapelt.png";
    // Without stretching the hot spot alone is near white and the cold spot alone near black.
    const Lauf lauf = ausfuehren(roh, {"bild", demo.string(), "39", png.string(), "--modus", "gestapelt",
                                       "--palette", "weissHeiss", "--ohne-strecken"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    const json j = json::parse(lauf.aus);
    // Frame numbers start at 0, so asking for frame 39 stacks frames 0 to 39, which makes 40.
    EXPECT_EQ(j["stapelBilder"], 40);

    const QImage bild(QString::fromStdString(png.string()));
    // The stacked picture has twice the sensor's 256 by 192 in each direction; fleckMitte() relies
    // on this when it halves coordinates.
    ASSERT_EQ(bild.size(), QSize(512, 384));
    const struct {
        const char* ring;
        bool hell;
        int schwelle;
    } faelle[] = {{"warm", true, 200}, {"kalt", false, 40}};
    for (const auto& f : faelle) {
        const auto [x, y] = fleckMitte(bild, f.schwelle, f.hell);
        const double ringX = j[f.ring]["x"].get<double>();
        const double ringY = j[f.ring]["y"].get<double>();
        // Over 39 steps the scene drifts by about 39 * 0.15 = 5.9 pixels. A ring placed by the
        // newest frame would miss by far more than the one pixel allowed here.
        EXPECT_LE(std::hypot(x - ringX, y - ringY), 1.0) << f.ring << ": Fleck bei (" << x << ", " << y
                                                         << "), Ring bei (" << ringX << ", " << ringY << ")";
    }
}
