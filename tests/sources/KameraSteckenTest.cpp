// The camera under real-world plugging, on a device layer that behaves as uvcvideo and udev do.

#include "KameraTestbett.h"

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;
using Z = QuellenZustand;
using K = FalscherKnoten;

namespace {

K mit(K k, const std::function<void(K&)>& aenderung) {
    aenderung(k);
    return k;
}

/// Waits until only the monitor is left open: the source let go of the device.
void geschlossen(KameraTestbett& t) {
    EXPECT_TRUE(t.geraete->warteBis([](const Stand& s) { return s.deskriptoren == 1; }));
    t.ruhen();
}

} // namespace

// The descriptor fails first; the remove event follows, comes late or is lost. Either way the
// picture is reported gone at once, once, and comes back with the camera.
TEST(KameraStecken, AbziehenMitEreignisSpaetOderVerloren) {
    for (const Abzug abzug : {Abzug::mitEreignis, Abzug::spaet, Abzug::ohneEreignis}) {
        const int art = static_cast<int>(abzug);
        KameraTestbett t({K::waermekamera(0)});
        t.starten();
        t.bild("video0");
        t.geraete->abziehen("video0", abzug);
        geschlossen(t);
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera()})) << art;
        EXPECT_EQ(t.geraete->stand().abbildungen, 0) << art;
        t.geraete->spaeteEreignisse();
        t.ruhen();
        EXPECT_EQ(t.zustaende().size(), 3U) << art;

        t.geraete->einstecken(K::waermekamera(0));
        t.ruhen();
        EXPECT_GE(t.bild("video0"), 0) << art;
        EXPECT_EQ(t.zustaende().back(), Z::laeuft()) << art;
        EXPECT_EQ(t.geraete->stand().deskriptoren, 2) << art;
    }
}

// A remove held back until the same node is plugged in again arrives before its add; the new
// session is built after it and stays.
TEST(KameraStecken, SpaetesEreignisKommtVorDemNaechstenEinstecken) {
    KameraTestbett t({K::waermekamera(0)});
    t.starten();
    t.bild("video0");
    t.geraete->abziehen("video0", Abzug::spaet);
    geschlossen(t);
    t.geraete->einstecken(K::waermekamera(0));
    t.ruhen();
    EXPECT_GE(t.bild("video0"), 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera(), Z::laeuft()}));
    EXPECT_EQ(t.geraete->stand().streamend, "video0");
}

// uvcvideo lets a second program open a camera that another one streams, and says EBUSY only
// when asked to stream: the next thermal camera is tried.
TEST(KameraStecken, ZweiKamerasDieErsteBelegt) {
    const auto belegt = [](K& k) { k.belegt = true; };
    KameraTestbett t({mit(K::waermekamera(0), belegt), K::metadaten(1, "2bdf", "0102"), K::waermekamera(2)});
    t.starten();
    EXPECT_GE(t.bild("video2"), 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
    EXPECT_EQ(t.geraete->stand().streamend, "video2");
    EXPECT_EQ(t.geraete->stand().deskriptoren, 2) << "der belegte Knoten ist wieder zu";

    // Both busy: no camera for now, and the watchdog tries again.
    KameraTestbett beide({mit(K::waermekamera(0), belegt), mit(K::waermekamera(2), belegt)});
    beide.starten();
    EXPECT_EQ(beide.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineKamera()}));
    beide.geraete->aendern("video2", [](K& k) { k.belegt = false; });
    beide.bis(6s);
    EXPECT_GE(beide.bild("video2"), 0);
    EXPECT_EQ(beide.zustaende().back(), Z::laeuft());
}

// Events of other nodes leave a running picture alone: unplugging an idle second camera or
// another product of the vendor, plugging in a webcam or the vendor's other product, a change
// of the camera itself.
TEST(KameraStecken, FremdeEreignisseStoerenDasLaufendeBildNicht) {
    struct Fall {
        const char* name;
        std::function<void(GeraeteAttrappe&)> tun;
    };
    const Fall faelle[] = {
        {"zweite Kamera abgezogen", [](GeraeteAttrappe& g) { g.abziehen("video2"); }},
        {"anderes Produkt abgezogen", [](GeraeteAttrappe& g) { g.abziehen("video3"); }},
        {"Webcam eingesteckt", [](GeraeteAttrappe& g) { g.einstecken(K::webcam(4)); }},
        {"anderes Produkt eingesteckt", [](GeraeteAttrappe& g) { g.einstecken(K::anderesProdukt(5)); }},
        {"Änderung der Kamera", [](GeraeteAttrappe& g) { g.ereignis("change", K::waermekamera(0).udev); }},
    };
    for (const Fall& f : faelle) {
        KameraTestbett t({K::waermekamera(0), K::waermekamera(2), K::anderesProdukt(3)});
        t.starten();
        t.bild("video0");
        const int oeffnungen = t.geraete->stand().oeffnungen;
        f.tun(*t.geraete);
        t.ruhen();
        EXPECT_GE(t.bild("video0"), 0) << f.name;
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()})) << f.name;
        EXPECT_EQ(t.geraete->stand().oeffnungen, oeffnungen) << f.name;
        EXPECT_EQ(t.geraete->stand().streamend, "video0") << f.name;
    }
}

// A node that udev has not processed yet is mode 0600 to the user; it is not the missing rule,
// and the add event that follows brings the picture. Where udev does not run, no node is ever
// finished, and every one counts.
TEST(KameraStecken, HalbfertigerKnoten) {
    KameraTestbett t({K::halbfertig(0)});
    t.starten();
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineKamera()}));
    EXPECT_EQ(t.geraete->stand().oeffnungen, 0);
    t.geraete->udevFertig("video0");
    t.ruhen();
    EXPECT_GE(t.bild("video0"), 0);
    EXPECT_EQ(t.zustaende().back(), Z::laeuft());

    KameraTestbett ohne({mit(K::halbfertig(0), [](K& k) { k.oeffnenFehler = 0; })});
    ohne.geraete->ohneUdev();
    ohne.starten();
    EXPECT_GE(ohne.bild("video0"), 0);
    EXPECT_EQ(ohne.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
}

// After the rule is installed, `udevadm trigger --action=change` grants access with a change
// event: the picture comes without replugging.
TEST(KameraStecken, AenderungNachDerFreigabe) {
    KameraTestbett t({mit(K::waermekamera(0), [](K& k) { k.oeffnenFehler = EACCES; })});
    t.starten();
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe()}));
    t.geraete->aendern("video0", [](K& k) { k.oeffnenFehler = 0; });
    t.geraete->ereignis("change", K::waermekamera(0).udev);
    t.ruhen();
    EXPECT_GE(t.bild("video0"), 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe(), Z::laeuft()}));
}

// A camera plugged in while the source starts: it lists the nodes only once its monitor listens,
// so the camera is found either way.
TEST(KameraStecken, EingestecktWaehrendDesStarts) {
    KameraTestbett t({});
    t.geraete->beimBeobachten = [&t] {
        // Give a build queued before the monitor time to list the nodes first.
        t.geraete->warteBis([](const Stand& s) { return s.aufzaehlungen > 0; }, 300ms);
        t.geraete->einstecken(K::waermekamera(0));
    };
    t.starten();
    EXPECT_GE(t.bild("video0"), 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
}

// uvcvideo runs out of buffer memory: fewer buffers at once, down to two; below that the camera
// cannot stream here at all, and no retry would change that.
TEST(KameraStecken, ZuWenigPufferspeicher) {
    struct Fall {
        const char* name;
        std::function<void(K&)> aenderung;
        int puffer; // 0: the camera cannot stream
    };
    const Fall faelle[] = {
        {"REQBUFS für 4", [](K& k) { k.pufferSpeicher = 3; }, 3},
        {"REQBUFS für 2", [](K& k) { k.pufferSpeicher = 1; }, 0},
        {"mmap des dritten", [](K& k) { k.abbildSpeicher = 2; }, 2},
        {"mmap des zweiten", [](K& k) { k.abbildSpeicher = 1; }, 0},
    };
    for (const Fall& f : faelle) {
        KameraTestbett t({mit(K::waermekamera(0), f.aenderung)});
        t.starten();
        if (f.puffer > 0) {
            EXPECT_GE(t.bild("video0"), 0) << f.name;
            EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()})) << f.name;
        } else {
            EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::kameraOhneModus()})) << f.name;
            t.bis(30s);
            EXPECT_EQ(t.zustaende().size(), 2U) << f.name << ": kein Wiederholen";
            EXPECT_EQ(t.geraete->stand().deskriptoren, 1) << f.name;
        }
        EXPECT_EQ(t.geraete->stand().abbildungen, f.puffer) << f.name;
    }
}
