/*
 * Tests the generator of synthetic recordings from two sides: its program is run and the bytes it
 * writes are examined, and the class Szene is asked directly for the same seed. Rohdatei decodes
 * the written files, so the tests also show that generator and reader agree on byte order and
 * metadata. A frame takes 100352 bytes, or 196 rows of 512: 192 picture rows, then a metadata row
 * and a row that begins with a marker. The last tests cover temperature mapping, refused command
 * lines and the way of a generated file through the second program.
 */
#include "Lauf.h"

#include "frames/Rohdatei.h"
#include "tools/Szene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string szene = GLIMMWARTE_SZENE;

std::vector<std::uint8_t> lesen(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an exception, so its absence shows
    // up in the size or content checks of the caller.
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// Writes a scene with `argumente` after the output path and gives the file's bytes.
std::vector<std::uint8_t> schreiben(const TempOrdner& ordner, std::vector<std::string> argumente) {
    const auto pfad = ordner / "szene.yuyv";
    argumente.insert(argumente.begin(), pfad.string());
    const Lauf lauf = ausfuehren(szene, argumente);
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    // Joined so that one check proves both streams empty: a successful run says nothing.
    EXPECT_EQ(lauf.aus + lauf.fehler, "");
    auto bytes = lesen(pfad);
    // Removed so that the next call can use the same name; the program does not replace an
    // existing file unless told to.
    std::filesystem::remove(pfad);
    return bytes;
}

std::uint16_t wortTief(const std::vector<std::uint8_t>& b, std::size_t i) {
    // Low byte first: 0x20, 0x4E gives 0x4E20 = 20000. The shift binds tighter than the |, so no
    // brackets are needed.
    return static_cast<std::uint16_t>(b[i] | b[i + 1] << 8);
}

} // namespace

TEST(GlimmwarteSzene, GleicheSaatGleicheBytes) {
    const TempOrdner ordner;
    const auto a = schreiben(ordner, {"--bilder", "3", "--saat", "5"});
    EXPECT_EQ(a.size(), 3U * 100352U);
    // The order of the options must not matter, only their values.
    EXPECT_EQ(schreiben(ordner, {"--saat", "5", "--bilder", "3"}), a);
    EXPECT_NE(schreiben(ordner, {"--bilder", "3", "--saat", "6"}), a);
    // Without --saat the seed is 0, and without --bilder, as checked next, 250 frames are written.
    EXPECT_EQ(schreiben(ordner, {"--bilder", "2"}), schreiben(ordner, {"--bilder", "2", "--saat", "0"}));
    EXPECT_EQ(schreiben(ordner, {}).size(), 250U * 100352U);
    EXPECT_EQ(schreiben(ordner, {"--bilder", "1"}).size(), 100352U);
}

TEST(GlimmwarteSzene, KennzeileUndVarianten) {
    const TempOrdner ordner;
    const auto normal = schreiben(ordner, {"--bilder", "4", "--saat", "9"});
    const auto vertauscht = schreiben(ordner, {"--bilder", "4", "--saat", "9", "--vertauscht"});
    const auto ohne = schreiben(ordner, {"--bilder", "4", "--saat", "9", "--ohne-kennzeile"});
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const std::size_t rahmen = static_cast<std::size_t>(n) * 100352;
        // 192 rows of 256 two-byte values take 98304 bytes, so the metadata row starts there and
        // the marker row 512 bytes later, at 98816 from the start of the frame.
        const std::size_t meta = rahmen + 192 * 512;
        const std::size_t marke = rahmen + 193 * 512;
        EXPECT_EQ(std::vector<std::uint8_t>(normal.begin() + marke, normal.begin() + marke + 4),
                  (std::vector<std::uint8_t>{0xDD, 0xCC, 0xBB, 0xAA}));
        // The marker is exchanged in pairs like the picture values, so its four bytes are not
        // simply reversed.
        EXPECT_EQ(std::vector<std::uint8_t>(vertauscht.begin() + marke, vertauscht.begin() + marke + 4),
                  (std::vector<std::uint8_t>{0xCC, 0xDD, 0xAA, 0xBB}));
        // The metadata row carries the picture's height and width as words at bytes 16 and 18.
        EXPECT_EQ(wortTief(normal, meta + 16), 192);
        EXPECT_EQ(wortTief(normal, meta + 18), 256);
        // Every word of the swapped file is the normal one with its bytes exchanged.
        for (std::size_t i = rahmen; i < marke; i += 2) {
            // The loop covers the picture and the metadata row, 49408 words a frame; ASSERT ends
            // the test at the first difference instead of reporting thousands.
            ASSERT_EQ(vertauscht[i], normal[i + 1]) << i;
            ASSERT_EQ(vertauscht[i + 1], normal[i]) << i;
        }

        // The three variants must decode to the same values: the reader undoes the exchange when
        // the marker shows it, and takes a frame without the marker row as unswapped and without
        // metadata.
        const auto a = Rohdatei(Bytepuffer(normal)).bild(n);
        const auto b = Rohdatei(Bytepuffer(vertauscht)).bild(n);
        const auto c = Rohdatei(Bytepuffer(ohne)).bild(n);
        // Checked before the results are dereferenced below; the same holds for the metadata.
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(a->werte(), b->werte());
        EXPECT_EQ(a->werte(), c->werte());
        EXPECT_FALSE(a->vertauscht());
        EXPECT_TRUE(b->vertauscht());
        EXPECT_FALSE(c->vertauscht());
        ASSERT_TRUE(a->meta() && b->meta());
        EXPECT_EQ(*a->meta(), *b->meta());
        EXPECT_FALSE(c->meta());
        // Plausible metadata: two words around 30 after division by 100.
        EXPECT_GT(a->meta()->feld0, 20.0);
        EXPECT_LT(a->meta()->feld0, 40.0);
        EXPECT_GT(a->meta()->feld2, 20.0);
        EXPECT_LT(a->meta()->feld2, 40.0);
    }
}

TEST(GlimmwarteSzene, DriftBleibtKleinUndLangsam) {
    for (std::uint64_t saat : {0ULL, 1ULL, 12345ULL}) {
        const Szene s(saat);
        for (std::int64_t n = 0; n < 1000; ++n) {
            const auto d = s.verschiebung(n);
            const auto e = s.verschiebung(n + 1);
            ASSERT_LE(std::abs(d.x), 2.0);
            ASSERT_LE(std::abs(d.y), 2.0);
            const double schritt = std::hypot(e.x - d.x, e.y - d.y);
            // The lower limit matters as much as the upper: the scene has to move between any two
            // neighbouring frames, by 0.1 to 0.2 pixels, while staying within 2 pixels of its
            // place on each axis.
            ASSERT_GE(schritt, 0.1) << n;
            ASSERT_LE(schritt, 0.2) << n;
        }
    }
}

TEST(GlimmwarteSzene, RaumMitFleckenRauschenUndDrift) {
    const TempOrdner ordner;
    const Rohdatei datei(Bytepuffer(schreiben(ordner, {"--bilder", "40", "--saat", "3"})));
    // Same seed as the file above, so the program's frames can be compared value for value with
    // those computed here.
    const Szene s(3);
    ASSERT_EQ(datei.anzahl(), 40);
    for (std::int64_t n = 0; n < datei.anzahl(); ++n) {
        SCOPED_TRACE(n);
        const HikBild bild = *datei.bild(n);
        EXPECT_EQ(bild.werte(), s.werte(n));
        // The hot and cold spots are the extremes and follow the drift to within a pixel.
        const auto d = s.verschiebung(n);
        // The drift is a fraction of a pixel while heiss() names a whole one, hence the tolerance
        // of one pixel on each axis.
        EXPECT_LE(std::abs(bild.heiss().x - (Szene::heissOrt.x + d.x)), 1.0);
        EXPECT_LE(std::abs(bild.heiss().y - (Szene::heissOrt.y + d.y)), 1.0);
        EXPECT_LE(std::abs(bild.kalt().x - (Szene::kaltOrt.x + d.x)), 1.0);
        EXPECT_LE(std::abs(bild.kalt().y - (Szene::kaltOrt.y + d.y)), 1.0);
        // The spots must stand clear of the range from unten() to oben(), by more than 500 steps
        // above and 300 below, or the extremes could wander into the background.
        EXPECT_GT(bild.maximum() - bild.oben(), 500);
        EXPECT_GT(bild.unten() - bild.minimum(), 300);
        // A smooth background a few hundred steps wide.
        EXPECT_GE(bild.oben() - bild.unten(), 200);
        EXPECT_LE(bild.oben() - bild.unten(), 900);
    }
    // Noise of a few steps: neighbouring pixels of the flat background differ a little, never much.
    const HikBild bild = *datei.bild(0);
    int verschieden = 0;
    for (int x = 10; x < 40; ++x) {
        const int sprung = std::abs(bild.wert(x + 1, 20) - bild.wert(x, 20));
        EXPECT_LE(sprung, 8) << x;
        // Adds 1 for each unequal pair; of the 30 pairs looked at, more than 10 must differ, which
        // a background without noise would fail.
        verschieden += sprung > 0;
    }
    EXPECT_GT(verschieden, 10);
}

// In °C the room is the plain scene read as 21 °C at 20000 steps and 0.02 K a step; it is
// written as the values that map to it by T = A·v + B, noise and all, in every pixel. The drift
// raises every value by S steps in ten seconds while the temperatures stay.
TEST(GlimmwarteSzene, TemperaturenUndDrift) {
    const TempOrdner ordner;
    const double a = 0.01;
    const double b = -273.15;
    // 251 frames, so that frame 250 exists, ten seconds in at 25 frames a second, where the drift
    // reaches its full S steps.
    const auto schlicht = schreiben(ordner, {"--bilder", "251"});
    const auto grad = schreiben(ordner, {"--bilder", "251", "--grad", "0.01,-273.15"});
    const auto driftend = schreiben(ordner, {"--bilder", "251", "--grad", "0.01,-273.15", "--drift", "300"});
    double schlimmste = 0;
    double kaeltestes = 1e9;
    double waermstes = -1e9;
    for (const std::int64_t n : {0, 125, 250}) {
        for (std::size_t i = 0; i < 256 * 192; ++i) {
            const std::size_t stelle = static_cast<std::size_t>(n) * 100352 + 2 * i;
            const double t = a * wortTief(grad, stelle) + b;
            // Example: a plain value of 21950 stands for 21 + 0.02 * 1950 = 60 °C, which is
            // written as (60 + 273.15) / 0.01 = 33315 and read back here as 60 °C. The largest
            // deviation over the three frames is kept.
            schlimmste =
                std::max(schlimmste, std::abs(t - (21.0 + 0.02 * (wortTief(schlicht, stelle) - 20000.0))));
            kaeltestes = std::min(kaeltestes, t);
            waermstes = std::max(waermstes, t);
            // Frame 125 must be 150 steps higher and frame 250 300 steps; one step is allowed
            // because both files hold rounded values.
            EXPECT_NEAR(wortTief(driftend, stelle) - wortTief(grad, stelle), 300.0 * n / 250, 1.0)
                << n << " " << i;
        }
    }
    EXPECT_LT(schlimmste, 0.1);
    // What the help promises: the hot spot near 60 °C, the cold one near 6 °C.
    EXPECT_NEAR(waermstes, 60.0, 3.0);
    EXPECT_NEAR(kaeltestes, 6.0, 3.0);
}

TEST(GlimmwarteSzene, FalscheBefehlszeileUndSchreibfehler) {
    const TempOrdner ordner;
    const std::string ziel = (ordner / "a.yuyv").string();
    // A must be above 0 because writing a temperature means dividing by it. A decimal comma, as in
    // "0,01,20", gives three parts and is refused too.
    const std::vector<Fehlerfall> faelle = {
        {{}, 2, "AUSGABE.yuyv fehlt"},
        {{ziel, "--bilder", "0"}, 2, "--bilder erwartet eine ganze Zahl von 1 bis"},
        {{ziel, "--bilder", "-3"}, 2, "--bilder erwartet"},
        {{ziel, "--bilder", "2x"}, 2, "--bilder erwartet"},
        {{ziel, "--bilder"}, 2, "--bilder braucht einen Wert"},
        {{ziel, "--saat", "-1"}, 2, "--saat erwartet"},
        {{ziel, "--vertauscht", "--ohne-kennzeile"}, 2, "schließen sich aus"},
        {{ziel, "--grad", "0,20"}, 2, "--grad erwartet A,B mit A größer als 0"},
        {{ziel, "--grad", "0.01"}, 2, "--grad erwartet"},
        {{ziel, "--grad", "0,01,20"}, 2, "--grad erwartet"},
        {{ziel, "--grad", "0.01,nan"}, 2, "--grad erwartet"},
        {{ziel, "--drift", "1.5"}, 2, "--drift erwartet"},
        {{ziel, "--laut"}, 2, "unbekannte Option --laut"},
        {{ziel, ziel}, 2, "überzähliges Argument"},
        {{(ordner / "fehlt" / "a.yuyv").string(), "--bilder", "1"},
         1,
         "Ordner " + (ordner / "fehlt").string() + " gibt es nicht"},
        {{ordner.pfad().string(), "--bilder", "1"}, 1, "ist ein Ordner"},
    };
    fehlerPruefen(szene, faelle, "glimmwarte-szene AUSGABE.yuyv [--bilder N]");
    // No failing command line leaves a file behind.
    EXPECT_FALSE(std::filesystem::exists(ziel));
}

TEST(GlimmwarteSzene, DemoDurchGlimmwarteRoh) {
    const TempOrdner ordner;
    const auto pfad = (ordner / "demo.yuyv").string();
    ASSERT_EQ(ausfuehren(szene, {pfad, "--bilder", "6"}).status, 0);
    const Lauf info = ausfuehren(GLIMMWARTE_ROH, {"info", pfad});
    // 6 * 100352 = 602112, so the file divides into whole frames with no bytes left over.
    EXPECT_EQ(info.aus, "{\"bytes\":602112,\"bilder\":6,\"rest\":0}\n");
    const Lauf werte = ausfuehren(GLIMMWARTE_ROH, {"werte", pfad});
    EXPECT_EQ(werte.status, 0);
    // One line of output for each frame.
    EXPECT_EQ(zeilen(werte.aus).size(), 6U);
}
