/*
 * Checks the arithmetic that turns successive frames into a difference picture: smoothing over
 * time, a reference averaged from several frames, the subtraction, a robust span for the colours
 * and the positions of the largest and smallest difference. The smoother keeps state, so the order
 * of its calls matters: the first frame only seeds it. The span rests on robusterBetrag, which
 * looks at every seventh value and is tested on its own, by hand-worked numbers and against a
 * plain reference version. Expected values are mostly compared exactly, so a change in rounding or
 * in the sample chosen fails here.
 */
#include "processing/Differenz.h"
#include "processing/RobusterBetrag.h"
#include "processing/Testbilder.h"
#include "processing/Wortgetreu.h"
#include "processing/Zeitglaettung.h"

#include "frames/RohRahmen.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace glimmwarte;

namespace {

HikBild bildAus(const std::vector<std::uint16_t>& werte) {
    return *HikBild::dekodieren(rohRahmen(werte), 512);
}

std::vector<float> voll(float wert) {
    return std::vector<float>(HikBild::pixel, wert);
}

} // namespace

TEST(Zeitglaettung, Schwellen) {
    struct Fall {
        float neu;
        // Each result is old + 0.3 · (new − old) while the step is at most 40: 110 gives 100 + 3 =
        // 103 and 60 gives 100 − 12 = 88. The limit itself is still smoothed (140 gives 112),
        // while 140.5 is passed through unchanged.
        float erwartet;
    };
    // From 100 with anteil 0.3 and sprung 40: up to 40 steps are smoothed, beyond that taken over.
    const Fall faelle[] = {
        {100.0f, 100.0f}, {110.0f, 103.0f}, {140.0f, 112.0f},   {60.0f, 88.0f},
        {140.5f, 140.5f}, {59.5f, 59.5f},   {1000.0f, 1000.0f}, {-5.0f, -5.0f},
    };
    Zeitglaettung g(0.3f, 40.0f);
    std::vector<float> alt(std::size(faelle), 100.0f);
    std::vector<float> neu;
    for (const Fall& f : faelle) {
        neu.push_back(f.neu);
    }
    // The first frame comes back as it is and becomes the state that the next call smooths
    // against.
    EXPECT_EQ(g.hinzu(alt), alt);
    const std::vector<float> ergebnis = g.hinzu(neu);
    ASSERT_EQ(ergebnis.size(), neu.size());
    for (std::size_t i = 0; i < neu.size(); ++i) {
        EXPECT_FLOAT_EQ(ergebnis[i], faelle[i].erwartet) << "neu " << faelle[i].neu;
    }
    EXPECT_EQ(*g.werte(), ergebnis);
}

TEST(Zeitglaettung, ErstesBildUndNeueLaengeErsetzen) {
    Zeitglaettung g(0.3f, 40.0f);
    EXPECT_FALSE(g.werte());
    const std::vector<float> a = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(g.hinzu(a), a);
    // A frame of another length cannot be matched value by value, so it replaces the state. After
    // it, 60 against 50 gives 50 + 0.3 · 10 = 53.
    const std::vector<float> b = {50.0f, 60.0f};
    EXPECT_EQ(g.hinzu(b), b);
    // The next frame of the settled length is smoothed again.
    EXPECT_FLOAT_EQ(g.hinzu(std::vector<float>{60.0f, 60.0f})[0], 53.0f);
}

TEST(Differenz, BezugAusBildern) {
    // Without a frame there is no mean, so no reference is made.
    EXPECT_FALSE(Differenz::ausBildern({}));

    std::mt19937 gen(11);
    std::uniform_int_distribution<int> vert(0, 65535);
    // The number of frames must stay eight, because the expected mean below divides by 8.0.
    std::vector<std::vector<std::uint16_t>> werte(Differenz::bezugBilder,
                                                  std::vector<std::uint16_t>(HikBild::pixel));
    std::vector<HikBild> bilder;
    for (auto& w : werte) {
        for (auto& v : w) {
            v = static_cast<std::uint16_t>(vert(gen));
        }
        bilder.push_back(bildAus(w));
    }

    // Fewer frames than the full set are accepted; with one, the reference is that frame itself.
    const auto eins = Differenz::ausBildern(std::span(bilder).first(1));
    ASSERT_TRUE(eins);
    ASSERT_EQ(eins->bezug().size(), std::size_t(HikBild::pixel));
    for (int i = 0; i < HikBild::pixel; ++i) {
        ASSERT_EQ(eins->bezug()[i], static_cast<float>(werte[0][i])) << i;
    }

    // Sums of eight 16-bit values and their eighths are exact in single precision.
    const auto acht = Differenz::ausBildern(bilder);
    ASSERT_TRUE(acht);
    for (int i = 0; i < HikBild::pixel; ++i) {
        std::int64_t summe = 0;
        for (const auto& w : werte) {
            summe += w[i];
        }
        // The largest sum, 8 · 65,535 = 524,280, fits a float's 24-bit mantissa, and dividing by
        // eight changes only the exponent. That is why exact equality may be asked for, whatever
        // the order of adding.
        ASSERT_EQ(acht->bezug()[i], static_cast<float>(static_cast<double>(summe) / 8.0)) << i;
    }
}

TEST(Differenz, DifferenzUeberDieKuerzereLaenge) {
    const Differenz d(std::vector<float>{10.0f, 20.0f, 30.0f});
    // Pixels of the reference that the frame does not reach become 0, and surplus pixels of the
    // frame are dropped: the result has the reference's length in both cases.
    EXPECT_EQ(d.differenz(std::vector<float>{12.0f, 15.0f}), (std::vector<float>{2.0f, -5.0f, 0.0f}));
    EXPECT_EQ(d.differenz(std::vector<float>{11.0f, 21.0f, 31.0f, 99.0f}),
              (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

TEST(RobusterBetrag, KleineEingaben) {
    struct Fall {
        std::vector<float> werte;
        float anteil;
        float erwartet;
    };
    // The sample picked is the whole part of share · (samples − 1) in the sorted magnitudes. With
    // two samples 0.995 gives index 0, so the smaller one is returned. Seven values yield a single
    // sample, the first, which is why the 100 to 600 have no effect. Empty input gives 0.
    const Fall faelle[] = {
        {{}, 0.995f, 0.0f},
        {{-5.0f}, 0.995f, 5.0f},
        {{-3.0f, 100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 600.0f}, 0.995f, 3.0f},
        // Samples |−4| and |9| (indices 0 and 7): the top one only at share 1.
        {{-4.0f, 0, 0, 0, 0, 0, 0, 9.0f}, 0.995f, 4.0f},
        {{-4.0f, 0, 0, 0, 0, 0, 0, 9.0f}, 1.0f, 9.0f},
        // Shares outside 0 … 1 are held to the first and the last sample.
        {{-4.0f, 0, 0, 0, 0, 0, 0, 9.0f}, -1.0f, 4.0f},
        {{-4.0f, 0, 0, 0, 0, 0, 0, 9.0f}, 2.0f, 9.0f},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(robusterBetrag(f.werte, f.anteil), f.erwartet) << f.werte.size() << " Werte, " << f.anteil;
    }
}

TEST(RobusterBetrag, VollesBildIndex6985) {
    // Every seventh value carries ±j for a shuffled j = 0 … 7,021; the others are large and must
    // never be looked at.
    std::vector<float> werte(HikBild::pixel, 1.0e6f);
    // 49,152 pixels taken at every seventh place give 7,022 samples, the last at index 49,147.
    // Since the magnitudes are exactly 0 to 7,021, each result equals its own rank: 0.995 · 7,021
    // = 6,985.9 gives 6,985, and 0.5 gives 3,510.
    std::vector<int> rang(7022);
    std::iota(rang.begin(), rang.end(), 0);
    std::shuffle(rang.begin(), rang.end(), std::mt19937(5));
    for (std::size_t j = 0; j < rang.size(); ++j) {
        // The alternating sign makes a version that sorts before taking magnitudes fail.
        werte[7 * j] = static_cast<float>(j % 2 == 0 ? rang[j] : -rang[j]);
    }
    EXPECT_EQ(robusterBetrag(werte, 0.995f), 6985.0f);
    EXPECT_EQ(robusterBetrag(werte, 0.5f), 3510.0f);
    EXPECT_EQ(robusterBetrag(werte, 0.0f), 0.0f);
    EXPECT_EQ(robusterBetrag(werte, 1.0f), 7021.0f);
}

TEST(RobusterBetrag, GleichDerSortierung) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        // The lengths leave remainders of 4, 3, 2 and 1 when divided by seven, so the end of the
        // sampling is tested at several offsets.
        const auto werte = testbilder::zufall(HikBild::pixel + seed * 13, -500.0f, 500.0f, seed);
        for (float a : {0.0f, 0.3f, 0.995f, 1.0f}) {
            EXPECT_EQ(robusterBetrag(werte, a), wortgetreu::robusterBetrag(werte, a)) << seed << " " << a;
        }
    }
}

TEST(Differenz, Spanne) {
    // A still scene would give a span of 0; the lower bound keeps it usable as a divisor.
    EXPECT_EQ(Differenz::spanne(voll(0.0f)), Differenz::mindestSpanne);
    // 37 of the 7,022 samples are ±30, the rest small: the sample at 6,985 is 30.
    std::vector<float> d(HikBild::pixel, 1000.0f);
    for (std::size_t j = 0; j < 7022; ++j) {
        // Rank 6,985 is the very first of the 30s, so picking one rank lower would return 2.
        d[7 * j] = j < 6985 ? 2.0f : (j % 2 == 0 ? 30.0f : -30.0f);
    }
    EXPECT_EQ(Differenz::spanne(d), 30.0f);
}

TEST(Differenz, ExtremeGleicheWerte) {
    const Differenz::Extreme ecke{{2, 2}, {2, 2}};
    // With all values equal the first pixel scanned wins both searches. That is (2, 2), as a
    // border of two pixels is left out.
    EXPECT_EQ(Differenz::extreme(voll(5.0f)), ecke);
}

TEST(Differenz, ExtremeUebergehtDenRand) {
    const Punkt rand[] = {{0, 50}, {1, 50}, {254, 50}, {255, 50}, {50, 0}, {50, 1}, {50, 190}, {50, 191}};
    for (const Punkt p : rand) {
        // Both signs are tried, so that an ignored border pixel could have spoilt either the
        // maximum or the minimum.
        for (const float wert : {1000.0f, -1000.0f}) {
            auto d = voll(0.0f);
            d[p.y * 256 + p.x] = wert;
            d[100 * 256 + 100] = 1.0f;
            d[101 * 256 + 101] = -1.0f;
            const auto e = Differenz::extreme(d);
            EXPECT_EQ(e.waermer, (Punkt{100, 100})) << p.x << "," << p.y << " " << wert;
            EXPECT_EQ(e.kaelter, (Punkt{101, 101})) << p.x << "," << p.y << " " << wert;
        }
    }
}

TEST(Differenz, ExtremeInnenUndGleichstand) {
    auto d = voll(0.0f);
    d[189 * 256 + 253] = 7.0f; // last scanned pixel
    d[2 * 256 + 2] = -7.0f;    // first scanned pixel
    d[150 * 256 + 40] = -7.0f; // tie later in scanning order
    const auto e = Differenz::extreme(d);
    EXPECT_EQ(e.waermer, (Punkt{253, 189}));
    // Of two equal minima the one met first stays, so a later pixel must be strictly smaller to
    // replace it.
    EXPECT_EQ(e.kaelter, (Punkt{2, 2}));
}
