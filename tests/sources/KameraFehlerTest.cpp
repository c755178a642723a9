/*
 * Drives the camera source against a simulated device layer and checks what survives when
 * unplugging, broken buffers, slow consumers or failing dequeues hit a running stream. Each test
 * builds a test bed from fake nodes, starts the source, injects the fault through `geraete`, then
 * compares reported states, delivered frame numbers and the device layer's counts. One open
 * descriptor means that just the monitor is left, two mean monitor plus streaming device. Work
 * runs on the source's queue, so a test has to let it settle before reading results.
 */
#include "KameraTestbett.h"

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;
using Z = QuellenZustand;

// Every other cycle loses the remove events, so that only the failing descriptor tells.
TEST(KameraFehler, HundertmalAbziehenUndEinsteckenImLauf) {
    // The webcam on video0 stays plugged in throughout, so every rebuild has to pass it over and
    // still find the thermal camera.
    KameraTestbett t({FalscherKnoten::webcam(0), FalscherKnoten::waermekamera(1),
                      FalscherKnoten::metadaten(2, "2bdf", "0102")});
    t.starten();
    t.bild("video1");
    for (int runde = 0; runde < 100; ++runde) {
        const Abzug abzug = runde % 2 == 0 ? Abzug::mitEreignis : Abzug::ohneEreignis;
        // Sent without waiting for delivery, so the unplugging can hit a frame that is still under
        // way.
        t.geraete->bildSenden("video1");
        t.geraete->abziehen("video2", abzug);
        t.geraete->abziehen("video1", abzug);
        // In odd rounds no remove event arrives, so the falling descriptor count is the one sign
        // that the source has noticed. Plugging in before that would blur two sessions.
        ASSERT_TRUE(t.geraete->warteBis([](const Stand& s) { return s.deskriptoren == 1; })) << runde;
        t.ruhen();
        ASSERT_EQ(t.zustaende().back(), Z::keineKamera()) << runde;
        ASSERT_EQ(t.geraete->stand().deskriptoren, 1) << runde;
        ASSERT_EQ(t.geraete->stand().abbildungen, 0) << runde;

        t.geraete->einstecken(FalscherKnoten::waermekamera(1));
        t.geraete->einstecken(FalscherKnoten::metadaten(2, "2bdf", "0102"));
        t.ruhen();
        ASSERT_GE(t.bild("video1"), 0) << runde;
        ASSERT_EQ(t.zustaende().back(), Z::laeuft()) << runde;
        const auto stand = t.geraete->stand();
        ASSERT_EQ(stand.deskriptoren, 2) << runde;
        ASSERT_EQ(stand.abbildungen, KameraQuelle::pufferAnzahl) << runde;
    }
    // `sucht` and `laeuft` from the start, then `keineKamera` and `laeuft` per round: 2 + 2 * 100
    // = 202. A larger number would mean a state reported twice, a smaller one a state left out.
    EXPECT_EQ(t.zustaende().size(), 2U + 2 * 100);
    t.quelle->stoppen();
    const auto stand = t.geraete->stand();
    EXPECT_EQ(stand.deskriptoren, 0);
    EXPECT_EQ(stand.abbildungen, 0);
    EXPECT_EQ(stand.fehlgriffe, 0);
}

TEST(KameraFehler, FehlerhafteUndKurzePufferErreichenLiefernNie) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    // The least a full frame takes: 195 whole rows of 512 bytes plus the 512 of the last row,
    // 100352 bytes.
    const std::uint32_t knapp = 195 * 512 + 512;
    // The flag marks a buffer as faulty, the number sets its filled length. The last entry is long
    // enough and still dropped, so the flag counts by itself.
    const Sendung schlecht[] = {{true, {}}, {false, knapp - 1}, {false, 0u}, {true, knapp}};
    for (const auto& s : schlecht) {
        EXPECT_GE(t.bild("video0", s), 0);
    }
    EXPECT_TRUE(t.nummern().empty());
    // Dropped buffers must not count as a picture, so `laeuft` waits for the first good frame.
    EXPECT_EQ(t.zustaende(), std::vector<Z>{Z::sucht()});
    const int gut = t.bild("video0", {false, knapp});
    const int zuLang = t.bild("video0", {false, 1u << 30}); // never read past the mapping
    EXPECT_EQ(t.nummern(), (std::vector<int>{gut, zuLang}));
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
    // Dropped buffers went back to the driver.
    EXPECT_EQ(t.geraete->stand().eingereiht, KameraQuelle::pufferAnzahl);
}

TEST(KameraFehler, LangsameVerarbeitungBekommtNurDasNeuesteBild) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    Signal s;
    bool weiter = false;
    int imLiefern = 0;
    t.beimLiefern = [&](const HikBild&) {
        // Three frames arrive while the first one is processed (100 ms at 25 frames a second
        // would bring two or three).
        s.aendern([&] { ++imLiefern; });
        // Holds the delivery of frame 0 open, so the frames sent below pile up in the driver.
        s.warten([&] { return weiter; });
    };
    t.geraete->bildSenden("video0");
    ASSERT_TRUE(s.warten([&] { return imLiefern == 1; }));
    const int a = t.geraete->bildSenden("video0");
    const int b = t.geraete->bildSenden("video0");
    const int c = t.geraete->bildSenden("video0");
    EXPECT_EQ(t.geraete->bildSenden("video0"), -1) << "alle vier Puffer sind belegt";
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    s.aendern([&] { weiter = true; });
    t.ruhen();
    // Frame 0 was already in processing. Of the three waiting, `a` and `b` are skipped and `c` is
    // delivered, yet all four buffers end up queued again.
    EXPECT_EQ(t.nummern(), (std::vector<int>{0, c}));
    EXPECT_EQ(t.geraete->stand().eingereiht, KameraQuelle::pufferAnzahl);
}

TEST(KameraFehler, AbgezogenOhneEreignisSchliesstUndWecktNichtMehr) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    t.bild("video0");
    EXPECT_EQ(t.quelle->warteschlange().lesequellen(), 2U) << "Beobachter und Gerät";
    // ENODEV and POLLERR on the descriptor, but the remove event is lost.
    t.geraete->abziehen("video0", Abzug::ohneEreignis);
    ASSERT_TRUE(t.geraete->warteBis([](const Stand& s) { return s.deskriptoren == 1; }));
    // The descriptor count drops in the middle of a queue step. An empty block run behind it makes
    // sure that step is over before the read sources are counted.
    t.quelle->warteschlange().sync([] {});
    // A queue still polling the dead descriptor would spin.
    EXPECT_EQ(t.quelle->warteschlange().lesequellen(), 1U) << "nur noch der Beobachter";
    const int abfragen = t.geraete->stand().abfragen;
    t.quelle->warteschlange().sync([] {});
    EXPECT_EQ(t.geraete->stand().abfragen, abfragen) << "der Deskriptor weckt die Schlange nicht mehr";
    EXPECT_EQ(t.geraete->stand().abbildungen, 0);
    // The add event rebuilds once the camera is back.
    t.geraete->einstecken(FalscherKnoten::waermekamera(0));
    t.ruhen();
    t.bild("video0");
    EXPECT_EQ(t.zustaende().back(), Z::laeuft());
    EXPECT_EQ(t.quelle->warteschlange().lesequellen(), 2U);
}

// An error without unplugging ends the session and says so at once; the watchdog rebuilds.
TEST(KameraFehler, EntnahmeFehler) {
    // `fehler` holds the errors the next dequeues return, in order. `deskriptoren` is 2 while the
    // session lives and 1 once the device is closed.
    struct Fall {
        std::deque<int> fehler;
        bool geliefert;
        int deskriptoren;
    } faelle[] = {
        {{EINTR}, true, 2},        // retried at once
        {{EINTR, EINTR}, true, 2}, // as often as it comes
        {{EAGAIN}, true, 2},       // still readable: the next wake-up takes it
        {{EIO}, false, 1},         // the device is closed
        {{ENODEV}, false, 1},
    };
    for (auto& fall : faelle) {
        KameraTestbett t({FalscherKnoten::waermekamera(0)});
        t.starten();
        t.bild("video0");
        t.geraete->aendern("video0", [&](FalscherKnoten& k) { k.entnahmeFehler = fall.fehler; });
        t.geraete->bildSenden("video0");
        if (fall.geliefert) {
            t.ruhen();
        } else {
            ASSERT_TRUE(t.geraete->warteBis([](const Stand& s) { return s.deskriptoren == 1; }));
            t.quelle->warteschlange().sync([] {});
        }
        const int f = fall.fehler.front();
        EXPECT_EQ(t.nummern().size(), fall.geliefert ? 2U : 1U) << f;
        EXPECT_EQ(t.geraete->stand().deskriptoren, fall.deskriptoren) << f;
        EXPECT_EQ(t.geraete->stand().abbildungen, fall.deskriptoren == 2 ? KameraQuelle::pufferAnzahl : 0);
        const auto gemeldet = fall.geliefert ? std::vector<Z>{Z::sucht(), Z::laeuft()}
                                             : std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera()};
        EXPECT_EQ(t.zustaende(), gemeldet) << f;
        if (!fall.geliefert) {
            // The camera was not unplugged, so no add event will come. Only the clock helps: at 6
            // s the build from 0 s is old enough for the watchdog to replace it.
            t.bis(6s);
            EXPECT_GE(t.bild("video0"), 0) << f;
            EXPECT_EQ(t.zustaende().back(), Z::laeuft()) << f;
        }
    }
}
