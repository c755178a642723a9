#include "processing/Klangzustand.h"
#include "processing/WaermeTon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace glimmwarte;

TEST(WaermeTon, FrequenzJeStufe) {
    struct Fall {
        double stufe;
        float hz;
    };
    const Fall faelle[] = {{-0.5, 180.0f},      {0.0, 180.0f},
                           {1.0 / 3.0, 360.0f}, {0.5, 509.1169f},
                           {2.0 / 3.0, 720.0f}, {1.0, 1440.0f},
                           {1.7, 1440.0f},      {std::numeric_limits<double>::quiet_NaN(), 180.0f}};
    for (const Fall& f : faelle) {
        EXPECT_NEAR(WaermeTon::frequenz(f.stufe), f.hz, f.hz * 1e-5) << f.stufe;
    }
    EXPECT_EQ(WaermeTon::frequenz(0.0), WaermeTon::tiefste);
}

TEST(Rendern, TonhoeheGleitetMitZeitkonstante667) {
    Klangzustand k;
    k.frequenz = 180.0f;
    k.amplitude = 0.25f;
    rendern(k, 1440.0f, 0.25f, nullptr, 1);
    // Not at once: one sample moves by 0.15 % of the step.
    EXPECT_NEAR(k.frequenz, 180.0f + 1260.0f * 0.0015f, 1e-3f);
    rendern(k, 1440.0f, 0.25f, nullptr, 666);
    const double anteil = (k.frequenz - 180.0) / 1260.0;
    EXPECT_NEAR(anteil, 1.0 - std::pow(1.0 - 0.0015, 667), 1e-4);
    EXPECT_GT(anteil, 0.62);
    EXPECT_LT(anteil, 0.64);
}

TEST(Rendern, LautstaerkeNullKlingtJeAbtastwertUm0999Ab) {
    Klangzustand k;
    k.frequenz = 440.0f;
    k.amplitude = 0.5f;
    float phase = k.phase;
    for (int i = 0; i < 4603; ++i) {
        const float vorher = k.amplitude;
        float wert = 0.0f;
        rendern(k, 440.0f, 0.0f, &wert, 1);
        ASSERT_NEAR(k.amplitude / vorher, 0.999f, 1e-6f) << i;
        ASSERT_NE(k.phase, phase) << "die Phase laeuft weiter";
        ASSERT_LE(std::abs(wert), k.amplitude);
        phase = k.phase;
    }
    EXPECT_LT(k.amplitude, 0.5f * 0.01f);
}

// Gliding on toward silence would end in subnormal numbers; the amplitude reaches 0 instead.
TEST(Rendern, ZehnSekundenStilleEndenBeiGenauNull) {
    // In one call, and in the small buffers of a low-latency sound card.
    for (const std::size_t puffer : {480'000, 32}) {
        for (const float start : {1.0f, 0.25f, 1e-20f}) {
            Klangzustand k;
            k.amplitude = start;
            std::vector<float> s(puffer);
            for (std::size_t i = 0; i < 480'000 / puffer; ++i) {
                rendern(k, 440.0f, 0.0f, s.data(), s.size());
            }
            EXPECT_EQ(k.amplitude, 0.0f) << start << " " << puffer;
            EXPECT_EQ(s.back(), 0.0f) << start << " " << puffer;
        }
    }
    // A target that small is reached, not lost: from silence the amplitude still rises to it.
    Klangzustand k;
    rendern(k, 440.0f, 1e-5f, nullptr, 48'000);
    EXPECT_NEAR(k.amplitude, 1e-5f, 1e-7f);
}

TEST(Rendern, PhaseBleibtImVollkreis) {
    for (float ziel : {180.0f, 1440.0f, 20000.0f, 47999.0f}) {
        for (float start : {440.0f, ziel}) {
            Klangzustand k;
            k.frequenz = start;
            for (int i = 0; i < 100000; ++i) {
                rendern(k, ziel, 0.25f, nullptr, 1);
                ASSERT_GE(k.phase, 0.0f) << ziel << " " << i;
                ASSERT_LE(k.phase, 6.283185f) << ziel << " " << i;
            }
        }
    }
}

TEST(Rendern, SetztEinVonStilleEinUndSchreibtEinenSinus) {
    Klangzustand k;
    std::vector<float> puffer(48000);
    rendern(k, 1000.0f, 0.5f, puffer.data(), puffer.size());
    // The first sample is at most the first amplitude step away from silence.
    EXPECT_LE(std::abs(puffer[0]), 0.5f * 0.001f);
    // Once settled: 1000 Hz at amplitude 0.5, counted by upward zero crossings over the last half.
    int durchgaenge = 0;
    float spitze = 0.0f;
    for (std::size_t i = 24000; i < puffer.size(); ++i) {
        durchgaenge += puffer[i - 1] < 0.0f && puffer[i] >= 0.0f;
        spitze = std::max(spitze, std::abs(puffer[i]));
    }
    EXPECT_NEAR(durchgaenge, 500, 1);
    EXPECT_NEAR(spitze, 0.5f, 1e-3f);
}

TEST(Rendern, OhnePufferSchreitetDerZustandGleichFort) {
    Klangzustand mit;
    Klangzustand ohne;
    std::vector<float> puffer(1000);
    rendern(mit, 700.0f, 0.3f, puffer.data(), puffer.size());
    rendern(ohne, 700.0f, 0.3f, nullptr, puffer.size());
    EXPECT_EQ(mit.frequenz, ohne.frequenz);
    EXPECT_EQ(mit.amplitude, ohne.amplitude);
    EXPECT_EQ(mit.phase, ohne.phase);
}
