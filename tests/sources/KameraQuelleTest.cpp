/*
 * Checks which node and mode the camera source picks, how it decodes frames, when its watchdog
 * rebuilds, and how access rights and stopping are handled. Most tests describe fake nodes, start
 * a source on them through the test bed and compare the reported states; the mode test calls
 * `modusWaehlen` directly on the fake device layer. Time is simulated: `bis` moves the clock to a
 * given moment, so watchdog tests can state exact times for each report. `ruhen` lets pending work
 * settle after an event before the results are read.
 */
#include "KameraTestbett.h"
#include "frames/RohRahmen.h"
#include "sources/Kamerasuche.h"

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;
using Z = QuellenZustand;
using M = KameraTestbett::Meldung;

namespace {

/// The node a started source streams, if any; `zustand` gets its last report.
std::optional<std::string> gefunden(std::vector<FalscherKnoten> knoten, Z* zustand = nullptr) {
    // The source lives only inside this call, so each case starts from scratch.
    KameraTestbett t(std::move(knoten));
    t.starten();
    if (zustand) {
        *zustand = t.zustaende().back();
    }
    // Has to be read while the source still runs, since stopping ends the stream. The check after
    // `stoppen` also makes every search case prove that no descriptor stays open.
    const std::string streamend = t.geraete->stand().streamend;
    t.quelle->stoppen();
    EXPECT_EQ(t.geraete->stand().deskriptoren, 0);
    return streamend.empty() ? std::nullopt : std::optional(streamend);
}

// Builds the raw frame that should come out for frame `nummer`: every pixel has the value 1000 +
// nummer, so frame 0 is all 1000. `vertauscht` changes only the mark; the pixel list is the same
// for both byte orders.
std::vector<std::uint8_t> erwartetesRoh(int nummer, bool vertauscht) {
    Kennzeile k;
    k.marke = vertauscht ? Kennzeile::Marke::vertauscht : Kennzeile::Marke::normal;
    return rohRahmen(std::vector<std::uint16_t>(HikBild::pixel, static_cast<std::uint16_t>(1000 + nummer)),
                     k);
}

} // namespace

TEST(KameraSuche, WaehltDieWaermekameraNachIhrerKennung) {
    using K = FalscherKnoten;
    // A metadata node that udev nevertheless lists as capturing, with the same vendor and product
    // as the camera. The udev properties alone cannot rule it out.
    const auto meta0 = mit(K::metadaten(0, "2bdf", "0102"), [](K& k) { k.udev.faehigkeiten = ":capture:"; });
    // `erwartet` is the node that should end up streaming; `nullopt` means that none may.
    struct Fall {
        const char* name;
        std::vector<K> knoten;
        std::optional<std::string> erwartet;
    } faelle[] = {
        {"Webcam zuerst",
         {K::webcam(0), K::metadaten(1, "046d", "085b"), K::waermekamera(2), K::metadaten(3, "2bdf", "0102")},
         "video2"},
        {"Grossbuchstaben", {mit(K::waermekamera(0), [](K& k) { k.udev.hersteller = "2BDF"; })}, "video0"},
        {"gemischt", {mit(K::waermekamera(0), [](K& k) { k.udev.hersteller = "2bDf"; })}, "video0"},
        {"anderes Produkt", {K::anderesProdukt(0)}, std::nullopt},
        {"ohne Kennung", {mit(K::waermekamera(0), [](K& k) { k.udev.hersteller.clear(); })}, std::nullopt},
        {"Metadatenknoten zuerst", {meta0, K::waermekamera(1)}, "video1"},
        {"nur Metadatenknoten", {meta0}, std::nullopt},
        {"udev ohne Fähigkeiten",
         {mit(K::waermekamera(0), [](K& k) { k.udev.faehigkeiten.reset(); })},
         "video0"},
        {"udev sagt kein Aufnahmeknoten",
         {mit(K::waermekamera(0), [](K& k) { k.udev.faehigkeiten = ":"; })},
         std::nullopt},
        {"Treiber ohne device_caps",
         {mit(K::waermekamera(0),
              [](K& k) { k.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING; })},
         "video0"},
    };
    for (auto& fall : faelle) {
        // The nodes go in by value, so the table entry stays intact.
        EXPECT_EQ(gefunden(fall.knoten), fall.erwartet) << fall.name;
    }
    for (int fehler : {EACCES, EPERM}) {
        // Starts with a state other than the expected one, so the check below also proves that a
        // report was written.
        Z gemeldet = Z::sucht();
        EXPECT_FALSE(gefunden({mit(K::waermekamera(0), [&](K& k) { k.oeffnenFehler = fehler; })}, &gemeldet));
        EXPECT_EQ(gemeldet, Z::keineFreigabe());
        // A node that cannot be opened is passed over.
        EXPECT_EQ(
            gefunden({mit(K::waermekamera(0), [&](K& k) { k.oeffnenFehler = fehler; }), K::waermekamera(1)}),
            "video1");
    }
}

TEST(KameraSuche, ModusNachFormatUndGroesse) {
    using F = FalschesFormat;
    // Builds a size range from 160 × 120 to 640 × 480. A size fits if its distance from the
    // minimum is a multiple of the step: 256 - 160 = 96 = 6 * 16 and 196 - 120 = 76 = 19 * 4 fit,
    // while a height step of 3 leaves 76 = 25 * 3 + 1. With steps of 7 neither side fits, yet that
    // case is accepted because its last field marks the range as continuous, where steps do not
    // count.
    const auto stufen = [](std::uint32_t schrittBreite, std::uint32_t schrittHoehe) {
        v4l2_frmsize_stepwise s{};
        s.min_width = 160, s.max_width = 640, s.step_width = schrittBreite;
        s.min_height = 120, s.max_height = 480, s.step_height = schrittHoehe;
        return s;
    };
    const std::uint32_t yuyv = V4L2_PIX_FMT_YUYV, uyvy = V4L2_PIX_FMT_UYVY;
    // Each format lists its pixel format, its discrete sizes, an optional size range and whether
    // that range is continuous. YUYV wins over UYVY whatever the order of the list, but only if it
    // offers 256 × 196 itself.
    struct Fall {
        const char* name;
        std::vector<F> formate;
        std::optional<std::uint32_t> erwartet;
    } faelle[] = {
        {"196 neben 192", {{yuyv, {{256, 192}, {256, 196}}, {}, false}}, yuyv},
        {"nur 192", {{yuyv, {{256, 192}}, {}, false}}, std::nullopt},
        {"YUYV vor UYVY", {{uyvy, {{256, 196}}, {}, false}, {yuyv, {{256, 196}}, {}, false}}, yuyv},
        {"nur UYVY", {{uyvy, {{256, 196}}, {}, false}, {yuyv, {{640, 480}}, {}, false}}, uyvy},
        {"MJPEG", {{V4L2_PIX_FMT_MJPEG, {{256, 196}}, {}, false}}, std::nullopt},
        {"Stufen passen", {{yuyv, {}, stufen(16, 4), false}}, yuyv},
        {"Stufen passen nicht", {{yuyv, {}, stufen(16, 3), false}}, std::nullopt},
        {"stetig", {{uyvy, {}, stufen(7, 7), true}}, uyvy},
        {"keine Formate", {}, std::nullopt},
    };
    for (auto& fall : faelle) {
        auto knoten = FalscherKnoten::waermekamera(0);
        knoten.formate = fall.formate;
        GeraeteAttrappe geraete({knoten});
        // No source runs here, so the test opens the node itself and has to close it again below.
        const int fd = geraete.open("/dev/video0");
        ASSERT_GE(fd, 0);
        EXPECT_EQ(kamerasuche::modusWaehlen(geraete, fd), fall.erwartet) << fall.name;
        geraete.close(fd);
    }
}

TEST(KameraQuelle, WebcamZuerstDannWaermekamera) {
    KameraTestbett t({FalscherKnoten::webcam(0), FalscherKnoten::metadaten(1, "046d", "085b"),
                      FalscherKnoten::waermekamera(2), FalscherKnoten::metadaten(3, "2bdf", "0102")});
    t.starten();
    // Streaming alone is not reported as running; `laeuft` comes with the first frame, and the
    // second frame does not repeat it.
    EXPECT_EQ(t.zustaende(), std::vector<Z>{Z::sucht()});
    EXPECT_EQ(t.bild("video2"), 0);
    EXPECT_EQ(t.bild("video2"), 1);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
    EXPECT_EQ(t.nummern(), (std::vector<int>{0, 1}));
    // The list of opened paths shows that the webcam and both metadata nodes were ruled out
    // without being opened.
    EXPECT_EQ(t.geraete->stand().geoeffnet, std::vector<std::string>{"/dev/video2"});
    // The monitor, the device, four mapped buffers.
    EXPECT_EQ(t.geraete->stand().deskriptoren, 2);
    EXPECT_EQ(t.geraete->stand().abbildungen, KameraQuelle::pufferAnzahl);
}

TEST(KameraQuelle, FormatUndByteReihenfolge) {
    struct Fall {
        std::uint32_t format;
        bool vertauscht;
    } faelle[] = {{V4L2_PIX_FMT_YUYV, false},
                  {V4L2_PIX_FMT_YUYV, true},
                  {V4L2_PIX_FMT_UYVY, false},
                  {V4L2_PIX_FMT_UYVY, true}};
    for (const auto& fall : faelle) {
        auto knoten = FalscherKnoten::waermekamera(0);
        // Just one format is offered, so the case decides which one is streamed rather than the
        // preference for YUYV.
        knoten.formate = {{fall.format, {{256, 196}}, {}, false}};
        knoten.vertauscht = fall.vertauscht;
        KameraTestbett t({knoten});
        t.starten();
        ASSERT_EQ(t.bild("video0"), 0);
        // Deliveries write to `bilder` from the source's queue, so the list is read under the
        // lock.
        std::lock_guard lock(t.sperre);
        ASSERT_EQ(t.bilder.size(), 1U);
        EXPECT_EQ(t.bilder[0].nummer, 0);
        EXPECT_EQ(t.bilder[0].vertauscht, fall.vertauscht);
        // The expected frame does not depend on the pixel format: YUYV and UYVY have to decode to
        // the same raw data, and only the byte order shows in the mark.
        EXPECT_EQ(t.bilder[0].roh, erwartetesRoh(0, fall.vertauscht));
    }
}

// Rows beyond 196 in the buffer, in the format answer too, and strides above 512: the frame is
// decoded from the first 196 rows.
TEST(KameraQuelle, ZeilenUndSchrittweite) {
    // With a stride of 600 each row carries 88 bytes behind its 512 bytes of picture. A decoder
    // that ignored the stride would read them as pixels from the second row on.
    struct Fall {
        std::uint32_t zeilen;
        std::uint32_t schritt;
        bool hoeheGemeldet; // the driver answers S_FMT with the height of 200
    } faelle[] = {
        {200, 512, false}, {196, 600, false}, {200, 600, false}, {200, 512, true}, {200, 600, true}};
    for (const auto& fall : faelle) {
        auto knoten = FalscherKnoten::waermekamera(0);
        knoten.zeilen = fall.zeilen;
        knoten.zeilenBytes = fall.schritt;
        if (fall.hoeheGemeldet) {
            knoten.formatAendern = [](v4l2_pix_format& p) { p.height = 200; };
        }
        KameraTestbett t({knoten});
        t.starten();
        ASSERT_EQ(t.bild("video0"), 0);
        std::lock_guard lock(t.sperre);
        ASSERT_EQ(t.bilder.size(), 1U) << fall.zeilen << " × " << fall.schritt;
        EXPECT_EQ(t.bilder[0].roh, erwartetesRoh(0, false));
    }
}

TEST(KameraQuelle, OhneModusOderMitVeraendertemFormat) {
    using K = FalscherKnoten;
    // Each change leaves the camera recognisable but makes its stream unusable. The first removes
    // the 196-row size from the list; the others keep the mode and alter the driver's answer to
    // the format request. The answer must be checked field by field, since a driver may adjust
    // what it was asked for.
    const std::vector<std::pair<const char*, std::function<void(K&)>>> faelle = {
        {"nur 256 × 192",
         [](K& k) {
             k.formate = {{V4L2_PIX_FMT_YUYV, {{256, 192}}, {}, false}};
         }},
        {"Breite", [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.width = 320; }; }},
        {"Höhe", [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.height = 192; }; }},
        {"Pixelformat",
         [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.pixelformat = V4L2_PIX_FMT_UYVY; }; }},
        {"Zeilenbytes", [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.bytesperline = 511; }; }},
        {"Bildgröße zu klein",
         [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.sizeimage = 195 * 512 + 511; }; }},
        {"Bildgröße zum Schritt zu klein",
         [](K& k) {
             // The size must match the stride that was answered. 195 * 512 + 512 = 100352 bytes
             // are enough for rows of 512 bytes, but at 600 bytes a row the last one ends at 195 *
             // 600 + 512 = 117512.
             k.formatAendern = [](v4l2_pix_format& p) {
                 p.bytesperline = 600;
                 p.sizeimage = 195 * 512 + 512;
             };
         }},
        {"Halbbilder",
         [](K& k) { k.formatAendern = [](v4l2_pix_format& p) { p.field = V4L2_FIELD_INTERLACED; }; }},
    };
    for (const auto& [name, aenderung] : faelle) {
        KameraTestbett t({mit(K::waermekamera(0), aenderung)});
        t.starten();
        // The refusal comes from the build itself, without a frame or any passing of time. It
        // differs from `keineKamera`: a camera is there, but it cannot be used.
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::kameraOhneModus()})) << name;
        const auto stand = t.geraete->stand();
        EXPECT_EQ(stand.deskriptoren, 1) << name << ": nur der Beobachter bleibt offen";
        EXPECT_EQ(stand.abbildungen, 0) << name;
    }
}

// Only the node in use stops the picture when it goes.
TEST(KameraQuelle, AnderesProduktWirdNichtGeoeffnetUndSeinAbziehenStoertNicht) {
    KameraTestbett t(
        {FalscherKnoten::webcam(0), FalscherKnoten::anderesProdukt(1), FalscherKnoten::waermekamera(2)});
    t.starten();
    t.bild("video2");
    EXPECT_EQ(t.geraete->stand().geoeffnet, std::vector<std::string>{"/dev/video2"});

    t.geraete->abziehen("video0"); // the webcam
    t.geraete->abziehen("video1");
    // Both remove events have to be handled before the next frame is sent, otherwise the frame
    // would prove nothing about them.
    t.ruhen();
    EXPECT_GE(t.bild("video2"), 0);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
    EXPECT_EQ(t.geraete->stand().deskriptoren, 2);

    // The camera itself: not reported as running any more, so the next frame after a rebuild
    // says `laeuft` again.
    t.geraete->abziehen("video2");
    t.ruhen();
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera()}));
    EXPECT_EQ(t.geraete->stand().deskriptoren, 1);
    EXPECT_EQ(t.geraete->stand().abbildungen, 0);
    t.geraete->einstecken(FalscherKnoten::waermekamera(2));
    t.ruhen();
    t.bild("video2");
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft(), Z::keineKamera(), Z::laeuft()}));
}

TEST(KameraQuelle, MetadatenEreignisseZaehlenNicht) {
    KameraTestbett t({FalscherKnoten::waermekamera(0), FalscherKnoten::metadaten(1, "2bdf", "0102")});
    t.starten();
    t.bild("video0");
    // Vendor and product equal those of the camera, so an event filter looking only at these would
    // rebuild here. The open count staying at 1 shows that it did not.
    t.geraete->ereignis("add", FalscherKnoten::metadaten(1, "2bdf", "0102").udev);
    t.geraete->ereignis("remove", FalscherKnoten::metadaten(1, "2bdf", "0102").udev);
    t.ruhen();
    EXPECT_EQ(t.geraete->stand().oeffnungen, 1);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
}

TEST(KameraWaechter, BaldNachLetztemAufbauErstNachFuenfSekunden) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    t.bild("video0");
    // Still within 3.5 s of the frame at 0 s, so the watchdog keeps quiet up to here.
    t.bis(3s);
    t.geraete->abziehen("video0"); // replugged: a rebuild at 3.0 s
    t.ruhen();
    t.geraete->einstecken(FalscherKnoten::waermekamera(0));
    t.ruhen();
    t.bis(3500ms);
    t.bild("video0");
    t.bis(8999ms); // lost from 7 s on, but the build is not more than 5 s old before 9 s
    const std::vector<M> bisher = {
        {0s, Z::sucht()}, {0s, Z::laeuft()}, {3s, Z::keineKamera()}, {3500ms, Z::laeuft()}};
    EXPECT_EQ(t.zeiten(), bisher);
    // Two conditions must hold: no frame for 3.5 s, met from 3.5 + 3.5 = 7 s on, and a last build
    // more than 5 s old. That build dates from 3 s, so at 8 s it is exactly 5 s old, which is not
    // enough; 9 s is the first moment that passes.
    t.bis(9s);
    auto danach = bisher;
    danach.push_back({9s, Z::sucht()});
    EXPECT_EQ(t.zeiten(), danach);
    // One opening each at 0 s, at 3 s after replugging and at 9 s by the watchdog.
    EXPECT_EQ(t.geraete->stand().oeffnungen, 3);
}

TEST(KameraWaechter, DreieinhalbSekundenOhneBildNachLangemLauf) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    // Frames every half second, the last at 6.5 s. By then the build from 0 s is well over 5 s
    // old, so only the missing picture decides: 6.5 + 3.5 = 10 s.
    for (auto zeit = 0ms; zeit <= 6500ms; zeit += 500ms) {
        t.bis(zeit);
        t.bild("video0");
    }
    t.bis(9999ms);
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()}, {0s, Z::laeuft()}}));
    t.bis(10s);
    // Sent right after the rebuild. `laeuft` appears a second time because the rebuild went back
    // to `sucht`.
    t.bild("video0");
    EXPECT_EQ(t.zeiten(),
              (std::vector<M>{{0s, Z::sucht()}, {0s, Z::laeuft()}, {10s, Z::sucht()}, {10s, Z::laeuft()}}));
    EXPECT_EQ(t.geraete->stand().oeffnungen, 2);
}

TEST(KameraWaechter, GestartetOhneBildBautNachSechsSekundenNeu) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    // Without any frame the limit of 3.5 s passes early, and the age of the build holds the
    // watchdog back until 6 s. Each rebuild starts the wait anew, hence 12 s for the next.
    t.bis(5999ms);
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()}}));
    t.bis(12s);
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()}, {6s, Z::sucht()}, {12s, Z::sucht()}}));
}

TEST(KameraWaechter, GestartetZaehltAbDemEndeDesAufbaus) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    bool langsam = true; // on the queue only
    // The first build spends two seconds setting the format.
    t.geraete->aendern("video0", [&](FalscherKnoten& k) {
        k.formatAendern = [&](v4l2_pix_format&) {
            // Clears the flag on the first call, so later builds take no simulated time.
            if (std::exchange(langsam, false)) {
                t.uhr->springen(2s);
            }
        };
    });
    t.starten();
    t.bis(12s);
    // A quick build is replaced at 6 s, as in the test above. The two slow seconds push that to 7
    // s, so the wait cannot count from the start of the build alone. The following rebuild then
    // falls after 12 s and is not in the list.
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()}, {7s, Z::sucht()}}));
}

TEST(KameraWaechter, NieGestartetBautNieNeu) {
    KameraTestbett t({FalscherKnoten::webcam(0)});
    t.starten();
    // A webcam is no candidate, so no session ever started and the watchdog has nothing to
    // restore. Even 30 s bring no further report.
    t.bis(30s);
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()}, {0s, Z::keineKamera()}}));
    // The connection observer picks the camera up.
    t.geraete->einstecken(FalscherKnoten::waermekamera(1));
    t.ruhen();
    t.bild("video1");
    EXPECT_EQ(t.zustaende().back(), Z::laeuft());
}

TEST(KameraWaechter, AbgezogenWechseltSuchtUndKeineKameraAlleSechsSekunden) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    t.bild("video0");
    t.bis(1s);
    t.geraete->abziehen("video0");
    t.ruhen();
    // The rounds count from the last build, not from the unplugging: the build at 0 s gives 6 s,
    // although the camera went at 1 s. Each round reports `sucht` and, finding nothing,
    // `keineKamera` at the same moment.
    t.bis(18s);
    EXPECT_EQ(t.zeiten(), (std::vector<M>{{0s, Z::sucht()},
                                          {0s, Z::laeuft()},
                                          {1s, Z::keineKamera()},
                                          {6s, Z::sucht()},
                                          {6s, Z::keineKamera()},
                                          {12s, Z::sucht()},
                                          {12s, Z::keineKamera()},
                                          {18s, Z::sucht()},
                                          {18s, Z::keineKamera()}}));
    // The next watchdog round would be at 24 s, so a picture at 19 s can only come from the add
    // event.
    t.bis(19s);
    t.geraete->einstecken(FalscherKnoten::waermekamera(0));
    t.ruhen();
    t.bild("video0");
    EXPECT_EQ(t.zeiten().back(), (M{19s, Z::laeuft()}));
}

TEST(KameraWaechter, BelegtZaehltAlsGestartet) {
    // A busy camera was found and will probably become free, so the source counts as started and
    // keeps trying, unlike with a webcam alone.
    KameraTestbett t({mit(FalscherKnoten::waermekamera(0), [](FalscherKnoten& k) { k.belegt = true; })});
    t.starten();
    t.bis(6s);
    EXPECT_EQ(
        t.zeiten(),
        (std::vector<M>{{0s, Z::sucht()}, {0s, Z::keineKamera()}, {6s, Z::sucht()}, {6s, Z::keineKamera()}}));
    // The busy node is closed after each failed try; only the monitor stays open.
    EXPECT_EQ(t.geraete->stand().deskriptoren, 1);
    t.geraete->aendern("video0", [](FalscherKnoten& k) { k.belegt = false; }); // the other program lets go
    // Letting go of the camera sends no event, so the source learns of it only in the watchdog
    // round at 12 s.
    t.bis(12s);
    t.bild("video0");
    EXPECT_EQ(t.zeiten().back(), (M{12s, Z::laeuft()}));
}

TEST(KameraZugriff, UnbestimmtUndErteilt) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    // Must be set before `starten`, which asks for the access state.
    t.geraete->zugriffSetzen(Zugriff::unbestimmt);
    t.starten();
    // As long as the answer is open, no node may be opened, although the camera is already there.
    EXPECT_EQ(t.geraete->stand().oeffnungen, 0);
    t.geraete->zugriffBeantworten(true);
    t.ruhen();
    t.bild("video0");
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
}

TEST(KameraZugriff, UnbestimmtUndAbgelehnt) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.geraete->zugriffSetzen(Zugriff::unbestimmt);
    t.starten();
    t.geraete->zugriffBeantworten(false);
    // Watchdog and monitor exist, but the source never started, so nothing is rebuilt.
    EXPECT_TRUE(t.quelle->warteschlange().naechsteFrist());
    // The one descriptor is the monitor's, set up before the answer came.
    EXPECT_EQ(t.geraete->stand().deskriptoren, 1);
    t.bis(30s);
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe()}));
    EXPECT_EQ(t.geraete->stand().oeffnungen, 0);
}

TEST(KameraZugriff, VerweigertBeimStartBleibtPassiv) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.geraete->zugriffSetzen(Zugriff::verweigert);
    t.starten();
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe()}));
    // A refusal known at the start sets up neither watchdog nor monitor, so there is no deadline
    // and no descriptor. In the test above the refusal came later and both were already in place.
    EXPECT_FALSE(t.quelle->warteschlange().naechsteFrist());
    EXPECT_EQ(t.geraete->stand().deskriptoren, 0);
}

TEST(KameraZugriff, OeffnenVerweigertMeldetKeineFreigabeUndWartetAufDieRegel) {
    for (int fehler : {EACCES, EPERM}) {
        KameraTestbett t(
            {mit(FalscherKnoten::waermekamera(0), [&](FalscherKnoten& k) { k.oeffnenFehler = fehler; })});
        t.starten();
        // A node that cannot be opened for lack of rights is reported as missing permission, not
        // as a missing camera, so the user learns what to do.
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe()}));
        EXPECT_EQ(t.geraete->stand().deskriptoren, 1) << "der Beobachter bleibt";
        EXPECT_TRUE(t.quelle->warteschlange().naechsteFrist()) << "der Wächter bleibt";
        // The user installs the rule and plugs the camera in again.
        t.geraete->abziehen("video0");
        // The new node has no opening error, which stands for the installed rule. The add event
        // alone has to bring the picture.
        t.geraete->einstecken(FalscherKnoten::waermekamera(0));
        t.ruhen();
        t.bild("video0");
        EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::keineFreigabe(), Z::laeuft()}));
    }
}

TEST(KameraQuelle, StoppenMitWartendemAufbau) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.geraete->zugriffSetzen(Zugriff::unbestimmt);
    t.starten();
    Signal s;
    bool belegt = false;
    // Hold the queue until stoppen has begun, so the rebuild waits behind it.
    t.quelle->warteschlange().async([&] {
        s.aendern([&] { belegt = true; });
        // Spins until `stoppen` marks the source as inactive. This relies on `stoppen` doing so
        // before it waits for the queue; the other way round both would wait for each other.
        while (t.quelle->aktiv()) {
            std::this_thread::yield();
        }
    });
    // The answer may be given only once the queue is held, otherwise the build could run before
    // `stoppen` is called.
    ASSERT_TRUE(s.warten([&] { return belegt; }));
    t.geraete->zugriffBeantworten(true);
    t.quelle->stoppen();
    // Runs whatever is still queued, so that a build slipping through after the stop would show in
    // the counts below.
    t.quelle->warteschlange().sync([] {});
    EXPECT_EQ(t.zustaende(), std::vector<Z>{Z::sucht()});
    const auto stand = t.geraete->stand();
    EXPECT_EQ(stand.oeffnungen, 0);
    EXPECT_EQ(stand.deskriptoren, 0);
}

TEST(KameraQuelle, NachStoppenNichtsOffenUndNichtsGeliefert) {
    KameraTestbett t({FalscherKnoten::waermekamera(0)});
    t.starten();
    t.bild("video0");
    // A frame waits in the driver while stoppen runs.
    t.geraete->bildSenden("video0");
    t.quelle->stoppen();
    const auto stand = t.geraete->stand();
    EXPECT_EQ(stand.deskriptoren, 0);
    EXPECT_EQ(stand.abbildungen, 0);
    EXPECT_EQ(stand.fehlgriffe, 0);
    // Nobody streams any more, so the fake driver has no buffer to fill and refuses the frame.
    EXPECT_EQ(t.geraete->bildSenden("video0"), -1);
    // Far beyond every watchdog limit: a timer that outlived the stop would report `sucht` by now.
    t.bis(20s);
    const auto nummern = t.nummern();
    // Whether the waiting frame is still delivered depends on whether the queue takes it before
    // the stop, so both results are valid. Anything beyond frame 1 is not.
    EXPECT_TRUE(nummern == std::vector<int>{0} || nummern == (std::vector<int>{0, 1}));
    EXPECT_EQ(t.zustaende(), (std::vector<Z>{Z::sucht(), Z::laeuft()}));
}

TEST(KameraQuelle, StartenVerlangtGeteilteEigentuemerschaft) {
    // A plain local object has no `shared_ptr` owner, so `starten` must refuse it with an
    // exception instead of running without shared ownership.
    KameraQuelle quelle(std::make_shared<GeraeteAttrappe>(std::vector<FalscherKnoten>{}));
    EXPECT_THROW(quelle.starten([](const HikBild&) {}, [](const QuellenZustand&) {}), std::logic_error);
}
