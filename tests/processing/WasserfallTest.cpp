#include "processing/Wasserfall.h"
#include "processing/Linie.h"
#include "processing/Palette.h"
#include "processing/Testbilder.h"
#include "processing/Wortgetreu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>

using namespace glimmwarte;

namespace {

// Pixel (x, y) holds x + 1000 y, so every bilinear sample can be read back exactly.
std::vector<float> rampe() {
    std::vector<float> v(256 * 192);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            v[y * 256 + x] = static_cast<float>(x + 1000 * y);
        }
    }
    return v;
}

// Entry i carries i in blue and 255 − i in green.
Farbtabelle zaehltabelle() {
    Farbtabelle t;
    for (int i = 0; i < 256; ++i) {
        t[4 * i] = static_cast<std::uint8_t>(i);
        t[4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        t[4 * i + 2] = 7;
        t[4 * i + 3] = 255;
    }
    return t;
}

std::vector<float> zeileVon(const Wasserfall& w, int alter) {
    const auto z = w.zeile(alter);
    return {z.begin(), z.end()};
}

} // namespace

TEST(Linie, AbtastLaengenUndEndpunkte) {
    struct Fall {
        Punkt von, bis;
        std::size_t laenge;
        float erster, letzter;
    };
    const Fall faelle[] = {
        {{16, 96}, {239, 96}, 224, 96016.0f, 96239.0f},
        {{0, 0}, {255, 191}, 256, 0.0f, 191255.0f},
        {{10, 10}, {10, 100}, 91, 10010.0f, 100010.0f},
        {{5, 5}, {5, 5}, 1, 5005.0f, 5005.0f},
        {{239, 96}, {16, 96}, 224, 96239.0f, 96016.0f},
        // Outside the picture: clamped to the border pixels.
        {{-10, -10}, {300, 250}, 311, 0.0f, 191255.0f},
    };
    const auto bild = rampe();
    for (const Fall& f : faelle) {
        const auto p = Linie::abtasten(bild, 256, 192, f.von, f.bis);
        ASSERT_EQ(p.size(), f.laenge) << f.von.x << "," << f.von.y;
        EXPECT_EQ(p.front(), f.erster);
        EXPECT_EQ(p.back(), f.letzter);
        for (const float v : p) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 191255.0f);
        }
    }
}

TEST(Linie, BilinearZwischenDenPixeln) {
    // From (0, 0) to (3, 1): four samples at x = 0, 1, 2, 3 and y = 0, 1/3, 2/3, 1.
    const auto p = Linie::abtasten(rampe(), 256, 192, {0, 0}, {3, 1});
    ASSERT_EQ(p.size(), 4U);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_NEAR(p[1], 1.0f + 1000.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(p[2], 2.0f + 2000.0f / 3.0f, 1e-3f);
    EXPECT_EQ(p[3], 1003.0f);
}

TEST(Linie, FalscheGroesseWirdAbgewiesen) {
    const std::vector<float> klein(100, 0.0f);
    EXPECT_THROW(Linie::abtasten(klein, 256, 192, {0, 0}, {1, 1}), std::invalid_argument);
    EXPECT_THROW(Linie::abtasten(klein, 0, 1, {0, 0}, {1, 1}), std::invalid_argument);
}

// Ends whose difference, or its length plus one, does not fit in 64 bits.
TEST(Linie, UeberlaufendeEndenWerdenAbgewiesen) {
    constexpr std::int64_t grosst = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
    const std::vector<float> bild(4, 1.0f);
    struct Fall {
        Punkt von, bis;
    };
    const Fall faelle[] = {
        {{kleinst, 0}, {grosst, 0}}, {{grosst, 0}, {kleinst, 0}}, {{0, kleinst}, {0, grosst}},
        {{0, 0}, {kleinst, 0}},      {{-1, 0}, {grosst, 0}},      {{0, grosst}, {0, -1}},
    };
    for (const Fall& f : faelle) {
        EXPECT_THROW(Linie::abtasten(bild, 2, 2, f.von, f.bis), std::invalid_argument)
            << f.von.x << "," << f.von.y << " " << f.bis.x << "," << f.bis.y;
    }
}

TEST(Wasserfall, ZeileWirdGestreckt) {
    Wasserfall w(256, 250);
    EXPECT_EQ(w.puffer().size(), 64000U);

    w.hinzu(std::vector<float>{42.0f});
    EXPECT_EQ(zeileVon(w, 0), std::vector<float>(256, 42.0f));

    std::vector<float> linie(224);
    for (std::size_t i = 0; i < linie.size(); ++i) {
        linie[i] = static_cast<float>(i);
    }
    w.hinzu(linie);
    const auto z = zeileVon(w, 0);
    EXPECT_EQ(z.front(), 0.0f);
    EXPECT_EQ(z.back(), 223.0f);
    for (int i = 1; i < 256; ++i) {
        EXPECT_GT(z[i], z[i - 1]);
        EXPECT_NEAR(z[i], i / 255.0f * 223.0f, 1e-3f);
    }

    w.hinzu(std::vector<float>{0.0f, 10.0f});
    EXPECT_NEAR(zeileVon(w, 0)[51], 2.0f, 1e-5f);
    EXPECT_EQ(zeileVon(w, 0)[255], 10.0f);
    EXPECT_EQ(w.anzahl(), 3);
}

TEST(Wasserfall, LeereZeileAendertNichts) {
    Wasserfall w(8, 4);
    w.hinzu(std::vector<float>{1.0f});
    w.hinzu({});
    EXPECT_EQ(w.anzahl(), 1);
    EXPECT_EQ(zeileVon(w, 0), std::vector<float>(8, 1.0f));
    w.hinzu(std::vector<float>{2.0f});
    // The second row was written at index 1: the empty call did not move the head.
    EXPECT_EQ(w.puffer()[8], 2.0f);
}

TEST(Wasserfall, RingLaeuftNach251ZeilenUm) {
    Wasserfall w(256, 250);
    for (int k = 1; k <= 251; ++k) {
        w.hinzu(std::vector<float>{static_cast<float>(k)});
    }
    EXPECT_EQ(w.anzahl(), 250);
    EXPECT_EQ(zeileVon(w, 0)[0], 251.0f);
    EXPECT_EQ(zeileVon(w, 1)[0], 250.0f);
    EXPECT_EQ(zeileVon(w, 249)[0], 2.0f);
    EXPECT_EQ(zeileVon(w, 250)[0], 251.0f);
    EXPECT_EQ(zeileVon(w, -1)[0], 2.0f);
    // Row 0 of the buffer holds the newest row, which overwrote the first.
    EXPECT_EQ(w.puffer()[0], 251.0f);

    const auto bild = w.bgra(zaehltabelle());
    ASSERT_TRUE(bild);
    EXPECT_EQ(bild->breite, 256);
    EXPECT_EQ(bild->hoehe, 250);
}

TEST(Wasserfall, DarstellungLeerEinzeiligGleich) {
    const auto t = zaehltabelle();
    Wasserfall w(16, 10);
    EXPECT_FALSE(w.bgra(t));

    w.hinzu(std::vector<float>{5.0f, 9.0f});
    const auto eine = w.bgra(t);
    ASSERT_TRUE(eine);
    EXPECT_EQ(eine->breite, 16);
    EXPECT_EQ(eine->hoehe, 1);
    EXPECT_EQ(eine->bgra.size(), 16U * 4U);

    // All values equal: lo is the value and hi = lo + 4, so every pixel takes entry 0.
    Wasserfall gleich(16, 10);
    for (int i = 0; i < 7; ++i) {
        gleich.hinzu(std::vector<float>{123.0f});
    }
    const auto g = gleich.bgra(t);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->hoehe, 7);
    for (std::size_t i = 0; i < g->bgra.size(); i += 4) {
        ASSERT_EQ(g->bgra[i], 0) << i;
        ASSERT_EQ(g->bgra[i + 1], 255) << i;
        ASSERT_EQ(g->bgra[i + 3], 255) << i;
    }
}

// Rows of differences are coloured over ± the larger of 12 and their 99.5 % magnitude, so that
// "unchanged" is the middle of the table as in the difference image, however flat the rows are.
TEST(Wasserfall, DifferenzenUmNullHerum) {
    const auto t = zaehltabelle();
    // Much colder on the left, unchanged in the middle, much warmer on the right.
    std::vector<float> dreiStufen(256, 0.0f);
    std::fill_n(dreiStufen.begin(), 100, -100.0f);
    std::fill_n(dreiStufen.end() - 100, 100, 100.0f);
    struct Fall {
        const char* name;
        std::vector<float> zeile;
        int spalte;
        int eintrag; // the table entry of that column
    };
    const Fall faelle[] = {
        {"alles unverändert", {0.0f}, 0, 127},
        {"leicht wärmer: mindestens ±12", {6.0f}, 0, 191},
        {"leicht kälter", {-3.0f}, 0, 95},
        {"stark kälter: ±30", {-30.0f}, 0, 0},
        {"beidseitig: kälter", dreiStufen, 0, 0},
        {"beidseitig: unverändert", dreiStufen, 128, 127},
        {"beidseitig: wärmer", dreiStufen, 255, 255},
    };
    for (const Fall& f : faelle) {
        Wasserfall w(256, 10);
        for (int i = 0; i < 4; ++i) {
            w.hinzu(f.zeile);
        }
        const auto b = w.bgra(t, Wasserfall::Bereich::umNull);
        ASSERT_TRUE(b) << f.name;
        EXPECT_EQ(b->bgra[4 * static_cast<std::size_t>(f.spalte)], f.eintrag) << f.name;
    }
}

TEST(Wasserfall, LeerenUndNeuBeginnen) {
    const auto t = zaehltabelle();
    Wasserfall w(4, 3);
    w.hinzu(std::vector<float>{1.0f});
    w.hinzu(std::vector<float>{2.0f});
    w.leeren();
    EXPECT_EQ(w.anzahl(), 0);
    EXPECT_FALSE(w.bgra(t));
    EXPECT_EQ(w.puffer()[4], 2.0f); // stale, not cleared
    w.hinzu(std::vector<float>{9.0f});
    EXPECT_EQ(w.anzahl(), 1);
    EXPECT_EQ(w.puffer()[0], 9.0f);
    EXPECT_EQ(zeileVon(w, 0), std::vector<float>(4, 9.0f));
}

// The selected percentiles and the colouring match the full sort, newest row on top.
TEST(Wasserfall, DarstellungWieAusgeschrieben) {
    const auto tabelle = Palette(Palette::eisen).tabelle();
    for (const int zeilen : {1, 37, 250, 260}) {
        Wasserfall w(256, 250);
        std::uint32_t seed = 100;
        for (int k = 0; k < zeilen; ++k) {
            const auto linie = testbilder::zufall(200 + k % 60, 1000.0f + k, 3000.0f + 3 * k, seed++);
            w.hinzu(linie);
        }
        std::vector<float> bild;
        for (int j = 0; j < w.anzahl(); ++j) {
            const auto z = w.zeile(j);
            bild.insert(bild.end(), z.begin(), z.end());
        }
        const auto b = w.bgra(tabelle);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->hoehe, std::min(zeilen, 250));
        EXPECT_EQ(b->bgra, wortgetreu::wasserfallBgra(bild, tabelle)) << zeilen << " Zeilen";
    }
}

TEST(Wasserfall, GroessenAmRand) {
    EXPECT_THROW(Wasserfall(0, 5), std::invalid_argument);
    EXPECT_THROW(Wasserfall(5, 0), std::invalid_argument);
    Wasserfall schmal(1, 2);
    schmal.hinzu(std::vector<float>{3.0f, 4.0f, 5.0f});
    EXPECT_EQ(zeileVon(schmal, 0), std::vector<float>{3.0f});
}

// Arbitrary end points, far outside too: the length rule holds and every sample lies within the
// image's values, so nothing is read outside it (the sanitizer builds check the reads).
TEST(Linie, BeliebigeEndpunkteBleibenImBild) {
    const auto bild = testbilder::zufall(40 * 30, 10.0f, 20.0f, 8);
    std::mt19937 gen(12);
    std::uniform_int_distribution<int> ort(-300, 600);
    for (int i = 0; i < 500; ++i) {
        const Punkt von{ort(gen), ort(gen)};
        const Punkt bis{ort(gen), ort(gen)};
        const auto p = Linie::abtasten(bild, 40, 30, von, bis);
        const auto laenge = std::max(std::llabs(bis.x - von.x), std::llabs(bis.y - von.y)) + 1;
        ASSERT_EQ(p.size(), static_cast<std::size_t>(laenge));
        for (const float v : p) {
            ASSERT_GE(v, 10.0f);
            ASSERT_LE(v, 20.0f);
        }
    }
}
