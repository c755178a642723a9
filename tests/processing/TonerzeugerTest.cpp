/*
 * Drives the tone generator with a fake audio output and reads what reached that output from a
 * protocol both sides share. Aufbau wires generator, fake and protocol together; a test then
 * starts or stops the tone and either checks the counters or pulls samples through the recorded
 * callback itself. The sound is thus judged as plain numbers, without a sound card and without
 * waiting in real time.
 */
#include "processing/Tonerzeuger.h"
#include "Tonattrappe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

using namespace glimmwarte;

namespace {

struct Aufbau {
    // `p` has to stand before `ton`: members are initialised in the order of declaration, and the
    // fake output is built from `p`.
    std::shared_ptr<test::Tonprotokoll> p = std::make_shared<test::Tonprotokoll>();
    Tonerzeuger ton;
    explicit Aufbau(bool stumm, double geraet = 44100.0, bool gelingt = true)
        : ton(stumm, std::make_unique<test::Tonattrappe>(p, geraet)) {
        if (!gelingt) {
            p->ablehnung = "Device unavailable";
        }
    }
};

} // namespace

TEST(Tonerzeuger, ZweitesStartenErzeugtKeinenZweitenStrom) {
    Aufbau a(false);
    EXPECT_FALSE(a.ton.laeuft());
    a.ton.starten();
    a.ton.starten();
    EXPECT_TRUE(a.ton.laeuft());
    EXPECT_EQ(a.p->starts, 1);
    a.ton.stoppen();
    a.ton.stoppen();
    EXPECT_FALSE(a.ton.laeuft());
    EXPECT_EQ(a.p->stopps, 1);
}

TEST(Tonerzeuger, StummSchaltetNurLaeuft) {
    Aufbau a(true);
    a.ton.lautstaerke(0.8f);
    a.ton.ziel(900.0f);
    a.ton.starten();
    EXPECT_TRUE(a.ton.laeuft());
    a.ton.stoppen();
    EXPECT_FALSE(a.ton.laeuft());
    EXPECT_EQ(a.p->rateFragen, 0);
    EXPECT_EQ(a.p->starts, 0);
    EXPECT_EQ(a.p->stopps, 0);
    EXPECT_EQ(a.ton.ziel(), 900.0f);

    // While mute the generator must manage without an output, so a null one may be passed.
    Tonerzeuger ohneAusgabe(true, nullptr);
    ohneAusgabe.starten();
    EXPECT_TRUE(ohneAusgabe.laeuft());
    EXPECT_TRUE(ohneAusgabe.stumm());
}

TEST(Tonerzeuger, AbtastrateDesGeraetsSonst48000) {
    struct Fall {
        double geraet;
        double erwartet;
    };
    for (const Fall f :
         {Fall{44100.0, 44100.0}, Fall{96000.0, 96000.0}, Fall{0.0, 48000.0}, Fall{-1.0, 48000.0}}) {
        Aufbau a(false, f.geraet);
        a.ton.starten();
        EXPECT_EQ(a.p->rate, f.erwartet) << f.geraet;
    }
}

TEST(Tonerzeuger, FehlstartBleibtStillUndStoppenRaeumtAuf) {
    Aufbau a(false, 0.0, false);
    EXPECT_EQ(a.ton.starten(), "Device unavailable");
    // After the failed start the generator counts as running: a second start returns no message
    // and does not try the device again, so `starts` stays at 1, and the stop still reaches the
    // output.
    EXPECT_EQ(a.ton.starten(), std::nullopt) << "already running";
    EXPECT_TRUE(a.ton.laeuft());
    EXPECT_EQ(a.p->starts, 1);
    a.ton.stoppen();
    EXPECT_FALSE(a.ton.laeuft());
    EXPECT_EQ(a.p->stopps, 1);
}

// What the sound card plays: after a second of gliding, a sine of the target's pitch and level;
// targets set between callbacks take effect in the next one, which carries on from the last.
TEST(Tonerzeuger, RueckrufSpieltZielUndLautstaerke) {
    Aufbau a(false, 44100.0);
    a.ton.ziel(1000.0f);
    a.ton.lautstaerke(0.5f);
    a.ton.starten();
    ASSERT_TRUE(a.p->rueckruf);
    EXPECT_EQ(a.p->rate, 44100.0);

    struct Fall {
        float hz, pegel;
    };
    float vorher = 0.0f;
    for (const Fall f : {Fall{1000.0f, 0.5f}, Fall{300.0f, 0.1f}}) {
        a.ton.ziel(f.hz);
        a.ton.lautstaerke(f.pegel);
        const std::vector<float> s = a.p->abrufen(44100);
        // Still at the old level a cycle in, not fading in from silence anew.
        float anfang = 0.0f;
        // At 44100 samples a second a cycle of 1000 Hz takes about 44 samples, so 50 hold a peak
        // of the previous tone.
        for (std::size_t i = 0; i < 50; ++i) {
            anfang = std::max(anfang, std::abs(s[i]));
        }
        EXPECT_GE(anfang, 0.9f * vorher) << f.hz;
        vorher = f.pegel;
        // The last tenth of a second.
        const std::span<const float> ende(s.end() - 4410, s.end());
        float spitze = 0.0f;
        int aufwaerts = 0;
        for (std::size_t i = 0; i < ende.size(); ++i) {
            spitze = std::max(spitze, std::abs(ende[i]));
            // Rising zero crossings count the cycles: in a tenth of a second 1000 Hz gives 100 and
            // 300 Hz gives 30, one more or less depending on where the window cuts.
            aufwaerts += i > 0 && ende[i - 1] < 0.0f && ende[i] >= 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(spitze, f.pegel, f.pegel * 0.01f) << f.hz;
        EXPECT_NEAR(aufwaerts, f.hz / 10.0f, 1.0f) << f.hz;
    }
    EXPECT_EQ(a.ton.ziel(), 300.0f);
    EXPECT_EQ(a.ton.lautstaerke(), 0.1f);
}

TEST(Tonerzeuger, JederStartSetztVonStilleEin) {
    Aufbau a(false);
    a.ton.lautstaerke(1.0f);
    for (int start = 0; start < 3; ++start) {
        a.ton.starten();
        ASSERT_TRUE(a.p->rueckruf);
        const std::vector<float> anfang = a.p->abrufen(1);
        EXPECT_LE(std::abs(anfang[0]), 0.001f) << start;
        // Fully sounding before the next stop, so that a restart really has to begin anew.
        const std::vector<float> spaeter = a.p->abrufen(20000);
        float spitze = 0.0f;
        // Index 19000 lies about 0.43 s after the start at 44100 Hz; the fade-in must be over by
        // then.
        for (std::size_t i = 19000; i < spaeter.size(); ++i) {
            spitze = std::max(spitze, std::abs(spaeter[i]));
        }
        EXPECT_GT(spitze, 0.99f);
        a.ton.stoppen();
        EXPECT_FALSE(a.p->rueckruf);
    }
    EXPECT_EQ(a.p->starts, 3);
}
