#include "processing/Tonerzeuger.h"
#include "Tonattrappe.h"
#include "processing/Klangzustand.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace glimmwarte;

namespace {

struct Aufbau {
    std::shared_ptr<test::Tonprotokoll> p = std::make_shared<test::Tonprotokoll>();
    Tonerzeuger ton;
    explicit Aufbau(bool stumm, double geraet = 44100.0, bool gelingt = true)
        : ton(stumm, std::make_unique<test::Tonattrappe>(p, geraet, gelingt)) {}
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
    a.ton.starten();
    EXPECT_TRUE(a.ton.laeuft());
    EXPECT_EQ(a.p->starts, 1);
    a.ton.stoppen();
    EXPECT_FALSE(a.ton.laeuft());
    EXPECT_EQ(a.p->stopps, 1);
}

TEST(Tonerzeuger, RueckrufIstDieRenderRegelAufFrischemZustand) {
    Aufbau a(false, 44100.0);
    a.ton.ziel(1000.0f);
    a.ton.lautstaerke(0.5f);
    a.ton.starten();
    ASSERT_TRUE(a.p->rueckruf);

    Klangzustand erwartet;
    erwartet.abtastrate = 44100.0f;
    std::vector<float> soll(512);
    rendern(erwartet, 1000.0f, 0.5f, soll.data(), soll.size());
    EXPECT_EQ(a.p->abrufen(512), soll);

    // Targets set between callbacks take effect in the next one; the state carries on.
    a.ton.ziel(300.0f);
    a.ton.lautstaerke(0.1f);
    rendern(erwartet, 300.0f, 0.1f, soll.data(), soll.size());
    EXPECT_EQ(a.p->abrufen(512), soll);
    EXPECT_EQ(a.ton.ziel(), 300.0f);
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
        for (std::size_t i = 19000; i < spaeter.size(); ++i) {
            spitze = std::max(spitze, std::abs(spaeter[i]));
        }
        EXPECT_GT(spitze, 0.99f);
        a.ton.stoppen();
        EXPECT_FALSE(a.p->rueckruf);
    }
    EXPECT_EQ(a.p->starts, 3);
}
