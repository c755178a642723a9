#include "processing/Stapler.h"
#include "processing/Testbilder.h"
#include "processing/Wortgetreu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace glimmwarte;

namespace {

constexpr int pixel = 256 * 192;

bool bitgleich(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// An image whose values depend only on the parity of column and row: `gerade` where both are odd
// (the cost grid starts at 11, so even displacements land there), `sonst` elsewhere. Against an
// all-zero reference every displacement costs 9,945 × its class value, exactly.
std::vector<float> paritaet(float gerade, float sonst) {
    std::vector<float> v(pixel);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            v[y * 256 + x] = (x % 2 == 1 && y % 2 == 1) ? gerade : sonst;
        }
    }
    return v;
}

} // namespace

TEST(Stapler, VerschiebungGegenSichSelbst) {
    const auto b = testbilder::szene();
    const auto m = Stapler::verschiebung(b, b, 3);
    EXPECT_EQ(m.guete, 0.0f);
    EXPECT_LT(std::fabs(m.dx), 0.5f);
    EXPECT_LT(std::fabs(m.dy), 0.5f);
}

TEST(Stapler, VerschiebungUmEinGanzesPixel) {
    const auto b = testbilder::szene();
    std::vector<float> n(pixel);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            n[y * 256 + x] = b[y * 256 + std::max(x - 1, 0)]; // neu[x + 1] = bezug[x]
        }
    }
    const auto m = Stapler::verschiebung(n, b, 3);
    EXPECT_EQ(m.guete, 0.0f);
    EXPECT_LT(std::fabs(m.dx - 1.0f), 0.5f);
    EXPECT_LT(std::fabs(m.dy), 0.5f);
}

TEST(Stapler, DreiProzentRegelUndFensterrand) {
    const std::vector<float> null(pixel, 0.0f);
    struct Fall {
        float sonst; // cost of every odd displacement, in units of 9,945; still costs 100
        float dx, dy, guete;
    };
    // The first odd displacement in scanning order is (−3, −3), on the edge of both axes.
    const Fall faelle[] = {
        {98.0f, 0.0f, 0.0f, 9945.0f * 100.0f},  // 0.98 × still: not better by 3 %
        {97.0f, -3.0f, -3.0f, 9945.0f * 97.0f}, // exactly 0.97 × still is not above it: taken
        {96.0f, -3.0f, -3.0f, 9945.0f * 96.0f}, // better: kept whole on both edges
    };
    for (const Fall& f : faelle) {
        const auto m = Stapler::verschiebung(paritaet(100.0f, f.sonst), null, 3);
        EXPECT_EQ(m.dx, f.dx) << f.sonst;
        EXPECT_EQ(m.dy, f.dy) << f.sonst;
        EXPECT_EQ(m.guete, f.guete) << f.sonst;
    }
}

// When no displacement costs less than standing still, the frame stays where it is, even where
// every cost is 0: a uniform or saturated frame, or structure only outside the compared window
// (11 pixels from every edge for a search of 3).
TEST(Stapler, FlachesBildBleibtStehen) {
    std::vector<float> rand(pixel, 3000.0f);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (y < 11 || y >= 181 || x < 11 || x >= 245) {
                rand[y * 256 + x] = static_cast<float>((x * 7 + y * 13) % 50) * 100.0f;
            }
        }
    }
    const std::vector<float> bilder[] = {std::vector<float>(pixel, 2000.0f),
                                         std::vector<float>(pixel, 65535.0f), rand};
    for (const auto& b : bilder) {
        const auto m = Stapler::verschiebung(b, b, 3);
        EXPECT_EQ(m.dx, 0.0f) << b[0];
        EXPECT_EQ(m.dy, 0.0f) << b[0];
        EXPECT_EQ(m.guete, 0.0f) << b[0];
        const auto w = wortgetreu::verschiebung(b, b, 3);
        EXPECT_EQ(w.dx, 0.0f) << b[0];
        EXPECT_EQ(w.dy, 0.0f) << b[0];
    }

    // Stacked, the second copy lands exactly on the first.
    Stapler s;
    const std::vector<float> erstes = s.hinzu(rand);
    EXPECT_TRUE(bitgleich(s.hinzu(rand), erstes));
    EXPECT_EQ(s.letzteVerschiebung(), (Stapler::Versatz{0.0f, 0.0f}));
}

TEST(Stapler, ParabelGrenzen) {
    struct Fall {
        float u, c, w, erwartet;
    };
    const Fall faelle[] = {
        {10.0f, 0.0f, 10.0f, 0.0f}, {10.0f, 0.0f, 30.0f, -0.25f}, {30.0f, 0.0f, 10.0f, 0.25f},
        {10.0f, 0.0f, 0.0f, 0.5f},  {4.0f, 4.0f, 4.0f, 0.0f},     {0.0f, 10.0f, 0.0f, 0.0f},
        {30.0f, 10.0f, 0.0f, 0.5f}, {0.0f, 10.0f, 30.0f, -0.5f},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(parabelVersatz(f.u, f.c, f.w), f.erwartet) << f.u << " " << f.c << " " << f.w;
    }
}

// The registration must recover sub-pixel moves of a structured, slightly noisy scene.
TEST(Stapler, RegistrierungFindetBekannteVerschiebungen) {
    struct Fall {
        float dx, dy;
    };
    const Fall faelle[] = {{1.3f, 0.0f}, {-0.75f, 0.0f}, {2.25f, -1.3f}, {0.0f, 1.6f}, {-1.8f, 2.4f}};
    const auto szene = testbilder::szene();
    const auto bezug = testbilder::verrauscht(szene, 2.0f, 1);
    std::uint32_t seed = 2;
    for (const Fall& f : faelle) {
        const auto neu = testbilder::verrauscht(testbilder::verschoben(szene, f.dx, f.dy), 2.0f, seed++);
        const auto m = Stapler::verschiebung(neu, bezug, 3);
        EXPECT_NEAR(m.dx, f.dx, 0.2f) << f.dx << "," << f.dy;
        EXPECT_NEAR(m.dy, f.dy, 0.2f) << f.dx << "," << f.dy;
    }
}

TEST(Stapler, RegistrierungAmFensterrandBleibtGanz) {
    const auto szene = testbilder::szene();
    const auto bezug = testbilder::verrauscht(szene, 2.0f, 1);
    for (const float dx : {3.0f, -3.0f}) {
        const auto neu = testbilder::verrauscht(testbilder::verschoben(szene, dx, 0.4f), 2.0f, 9);
        const auto m = Stapler::verschiebung(neu, bezug, 3);
        EXPECT_EQ(m.dx, dx);
        EXPECT_NE(m.dy, 0.0f);
        EXPECT_NEAR(m.dy, 0.4f, 0.2f);
    }
}

TEST(Stapler, StillstandWirdNieVerfeinert) {
    const auto szene = testbilder::szene();
    const auto bezug = testbilder::verrauscht(szene, 2.0f, 1);
    const auto neu = testbilder::verrauscht(testbilder::verschoben(szene, 0.25f, 0.0f), 2.0f, 3);
    const auto m = Stapler::verschiebung(neu, bezug, 3);
    EXPECT_EQ(m.dx, 0.0f);
    EXPECT_EQ(m.dy, 0.0f);
    EXPECT_GT(m.guete, 0.0f);
}

TEST(Stapler, VerschiebungWieAusgeschrieben) {
    const auto szene = testbilder::szene(3);
    for (int s : {0, 1, 3, 5}) {
        const auto bezug = testbilder::verrauscht(szene, 3.0f, 10 + s);
        const auto neu =
            testbilder::verrauscht(testbilder::verschoben(szene, 0.7f * s, -0.4f * s), 3.0f, 20 + s);
        const auto m = Stapler::verschiebung(neu, bezug, s);
        const auto w = wortgetreu::verschiebung(neu, bezug, s);
        EXPECT_EQ(m.dx, w.dx) << s;
        EXPECT_EQ(m.dy, w.dy) << s;
        EXPECT_EQ(m.guete, w.guete) << s;
    }
}

TEST(Stapler, ErstesBildIstDieBilineareVergroesserung) {
    std::vector<float> n(pixel);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            n[y * 256 + x] = static_cast<float>(x + 1000 * y);
        }
    }
    Stapler s;
    EXPECT_FALSE(s.bezug());
    const std::vector<float> fein = s.hinzu(n);
    EXPECT_EQ(s.bilder(), 1);
    EXPECT_EQ(s.letzteVerschiebung(), (Stapler::Versatz{0.0f, 0.0f}));
    ASSERT_EQ(fein.size(), 512U * 384U);
    struct Fall {
        int x, y;
        float wert;
    };
    // Fine centres sit at sensor positions −0.25, 0.25, 0.75, …; the outer ones take the edge.
    const Fall faelle[] = {
        {0, 0, 0.0f},        {1, 0, 0.25f},       {2, 0, 0.75f},         {3, 0, 1.25f},
        {510, 0, 254.75f},   {511, 0, 255.0f},    {0, 1, 250.0f},        {0, 2, 750.0f},
        {0, 382, 190750.0f}, {0, 383, 191000.0f}, {511, 383, 191255.0f}, {7, 5, 2253.25f},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(fein[f.y * 512 + f.x], f.wert) << f.x << "," << f.y;
    }
    // Each 2 × 2 block averages back to about the sensor value.
    const auto r = s.bezug();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[100 * 256 + 100], 100100.0f);
    EXPECT_EQ((*r)[0], 125.125f); // (0 + 0.25 + 250 + 250.25) / 4
}

TEST(Stapler, MischungSchwellen) {
    struct Fall {
        float aenderung, erwartet;
    };
    // From 100 with anteil 0.15 and sprung 30.
    const Fall faelle[] = {{0.0f, 100.0f},  {10.0f, 101.5f}, {30.0f, 104.5f},
                           {-30.0f, 95.5f}, {30.5f, 130.5f}, {-30.5f, 69.5f}};
    for (const Fall& f : faelle) {
        Stapler s;
        s.hinzu(std::vector<float>(pixel, 100.0f));
        const auto& fein = s.hinzu(std::vector<float>(pixel, 100.0f + f.aenderung));
        EXPECT_EQ(s.bilder(), 2);
        EXPECT_FLOAT_EQ(fein[0], f.erwartet) << f.aenderung;
        EXPECT_FLOAT_EQ(fein[300 * 512 + 200], f.erwartet) << f.aenderung;
    }
}

TEST(Stapler, ZuruecksetzenBeginntVonVorn) {
    const auto szene = testbilder::szene();
    Stapler s;
    s.anteil(0.25f);
    s.sprung(20.0f);
    s.hinzu(szene);
    s.hinzu(testbilder::verschoben(szene, 1.5f, 0.0f));
    const auto versatz = s.letzteVerschiebung();
    EXPECT_NE(versatz.dx, 0.0f);
    s.zuruecksetzen();
    EXPECT_FALSE(s.stapel());
    EXPECT_FALSE(s.bezug());
    EXPECT_EQ(s.bilder(), 0);
    EXPECT_EQ(s.letzteVerschiebung(), versatz);
    EXPECT_EQ(s.anteil(), 0.25f);
    EXPECT_EQ(s.sprung(), 20.0f);

    Stapler frisch;
    const auto b = testbilder::verschoben(szene, 0.5f, 0.5f);
    EXPECT_TRUE(bitgleich(s.hinzu(b), frisch.hinzu(b)));
    EXPECT_EQ(s.letzteVerschiebung(), (Stapler::Versatz{0.0f, 0.0f}));
    EXPECT_EQ(s.bilder(), 1);
}

// A sequence of moving, noisy frames with a few jumping pixels, bit for bit as written out.
TEST(Stapler, StapelWieAusgeschrieben) {
    const auto szene = testbilder::szene(4);
    Stapler s;
    wortgetreu::Stapler w;
    const float bewegung[][2] = {{0, 0},        {0.6f, 0.2f}, {1.4f, -0.7f},
                                 {-2.2f, 1.1f}, {2.9f, 2.6f}, {0.1f, -0.2f}};
    std::uint32_t seed = 30;
    for (const auto& b : bewegung) {
        auto n = testbilder::verrauscht(testbilder::verschoben(szene, b[0], b[1]), 4.0f, seed++);
        n[seed * 97] += 400.0f;
        const auto& fein = s.hinzu(n);
        ASSERT_TRUE(bitgleich(fein, w.hinzu(n))) << "Bild " << s.bilder();
        EXPECT_EQ(s.letzteVerschiebung().dx, w.letzteDx);
        EXPECT_EQ(s.letzteVerschiebung().dy, w.letzteDy);
        ASSERT_TRUE(bitgleich(*s.bezug(), *w.bezug()));
    }
}

TEST(Stapler, ZuKleineBilderWerdenAbgewiesen) {
    Stapler s;
    const std::vector<float> kurz(pixel - 1, 0.0f);
    const std::vector<float> voll(pixel, 0.0f);
    EXPECT_THROW(s.hinzu(kurz), std::invalid_argument);
    EXPECT_THROW(Stapler::verschiebung(kurz, voll, 3), std::invalid_argument);
    EXPECT_THROW(Stapler::verschiebung(voll, kurz, 3), std::invalid_argument);
    EXPECT_EQ(s.bilder(), 0);
}
