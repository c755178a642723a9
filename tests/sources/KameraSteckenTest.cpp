// The camera under real-world plugging, on a device layer that behaves as uvcvideo and udev do.

#include "KameraTestbett.h"

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;
using Z = QuellenZustand;
using K = FalscherKnoten;

namespace {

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
// when asked to stream: the next thermal camera is tried, wherever the first one says it.
TEST(KameraStecken, ZweiKamerasDieErsteBelegt) {
    struct Fall {
        const char* name;
        std::function<void(K&)> belegt;
    };
    const Fall faelle[] = {
        {"S_FMT", [](K& k) { k.belegt = true; }},
        {"REQBUFS", [](K& k) { k.belegtBei = VIDIOC_REQBUFS; }},
        {"STREAMON", [](K& k) { k.belegtBei = VIDIOC_STREAMON; }},
    };
    for (const Fall& f : faelle) {
        KameraTestbett t(
            {mit(K::waermekamera(0), f.belegt), K::metadaten(1, "2bdf", "0102"), K::waermekamera(2)});
        t.starten();
        EXPECT_GE(t.bild("video2"), 0) << f.name;
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()})) << f.name;
        EXPECT_EQ(t.geraete->stand().streamend, "video2") << f.name;
        EXPECT_EQ(t.geraete->stand().deskriptoren, 2) << f.name << ": der belegte Knoten ist wieder zu";
        EXPECT_EQ(t.geraete->stand().abbildungen, KameraQuelle::pufferAnzahl) << f.name;
    }
}

// Nothing streams, but a busy camera is retried by the watchdog, also when another camera's
// lack of a mode is what gets reported.
TEST(KameraStecken, BelegteKameraWirdWiederversucht) {
    const auto belegt = [](K& k) { k.belegt = true; };
    const auto ohneModus = [](K& k) { k.formate = {{V4L2_PIX_FMT_YUYV, {{256, 192}}, {}, false}}; };
    struct Fall {
        std::vector<K> knoten;
        Z gemeldet;
    };
    const Fall faelle[] = {
        {{mit(K::waermekamera(0), belegt), mit(K::waermekamera(2), belegt)}, Z::keineKamera()},
        {{mit(K::waermekamera(0), ohneModus), mit(K::waermekamera(2), belegt)}, Z::kameraOhneModus()},
    };
    for (const Fall& f : faelle) {
        KameraTestbett t(f.knoten);
        t.starten();
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), f.gemeldet}));
        t.geraete->aendern("video2", [](K& k) { k.belegt = false; });
        t.bis(6s);
        EXPECT_GE(t.bild("video2"), 0);
        EXPECT_EQ(t.zustaende().back(), Z::laeuft());
    }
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
        // As `udevadm trigger --action=remove` sends it: the descriptor is fine.
        {"Entfernen bei heilem Gerät",
         [](GeraeteAttrappe& g) { g.ereignis("remove", K::waermekamera(0).udev); }},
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

// uvcvideo runs out of buffer memory: it gives fewer buffers, or none; two are the least to
// stream with, and below that the camera cannot stream here at all, which no retry would change.
TEST(KameraStecken, ZuWenigPufferspeicher) {
    struct Fall {
        const char* name;
        std::function<void(K&)> aenderung;
        int puffer; // 0: the camera cannot stream
    };
    const Fall faelle[] = {
        {"REQBUFS gibt 3", [](K& k) { k.pufferSpeicher = 3; }, 3},
        {"REQBUFS gibt 1", [](K& k) { k.pufferSpeicher = 1; }, 0},
        {"REQBUFS gibt keinen", [](K& k) { k.pufferSpeicher = 0; }, 0},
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

    // Also after a session had run: replugged into a machine short of memory.
    KameraTestbett t({K::waermekamera(0)});
    t.starten();
    t.bild("video0");
    t.geraete->abziehen("video0");
    t.ruhen();
    t.geraete->einstecken(mit(K::waermekamera(0), [](K& k) { k.pufferSpeicher = 1; }));
    t.ruhen();
    t.bis(30s);
    EXPECT_EQ(t.zustaende(),
              (std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera(), Z::kameraOhneModus()}));
}

// Unplugged while its modes are listed: no camera for now, not a camera without the mode.
TEST(KameraStecken, AbgezogenWaehrendDerModusliste) {
    KameraTestbett t({mit(K::waermekamera(0), [](K& k) { k.abziehenBeimFormat = true; })});
    t.starten();
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineKamera()}));
    t.geraete->einstecken(K::waermekamera(0));
    t.ruhen();
    EXPECT_GE(t.bild("video0"), 0);
    EXPECT_EQ(t.zustaende().back(), Z::laeuft());
}

// Events before access is granted open nothing; a burst of events gives one build.
TEST(KameraStecken, EreignisseVorDerFreigabeUndInSerie) {
    KameraTestbett t({K::waermekamera(0)});
    t.geraete->zugriffSetzen(Zugriff::unbestimmt);
    t.starten();
    t.geraete->ereignis("add", K::waermekamera(0).udev);
    t.geraete->ereignis("change", K::waermekamera(0).udev);
    t.ruhen();
    EXPECT_EQ(t.geraete->stand().oeffnungen, 0);
    t.geraete->zugriffBeantworten(false);
    t.ruhen();
    t.geraete->ereignis("add", K::waermekamera(0).udev);
    t.ruhen();
    EXPECT_EQ(t.geraete->stand().oeffnungen, 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe()}));

    KameraTestbett serie({K::webcam(0)});
    serie.starten();
    const int aufzaehlungen = serie.geraete->stand().aufzaehlungen;
    // The queue is held while the events arrive, so that it reads them in one go.
    Signal s;
    bool gehalten = false;
    bool weiter = false;
    serie.quelle->warteschlange().async([&] {
        s.aendern([&] { gehalten = true; });
        s.warten([&] { return weiter; });
    });
    ASSERT_TRUE(s.warten([&] { return gehalten; }));
    for (unsigned minor : {1u, 2u, 3u}) {
        serie.geraete->einstecken(K::webcam(minor));
    }
    s.aendern([&] { weiter = true; });
    serie.ruhen();
    EXPECT_EQ(serie.geraete->stand().aufzaehlungen, aufzaehlungen + 1);
    EXPECT_EQ(serie.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineKamera(), Z::keineKamera()}));
}
