/*
 * Checks the report on the video nodes and the advice text drawn from it, on simulated cameras,
 * webcams and metadata nodes. A helper builds each report and makes sure no descriptor stays open.
 * The tests then compare the fields node by node, the opening words of the advice when no node is
 * usable, and the udev rule quoted in the advice with the one in the rule file.
 */
#include "sources/Kamerabericht.h"
#include "GeraeteAttrappe.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

std::vector<Kamerabericht> bericht(std::vector<FalscherKnoten> knoten) {
    GeraeteAttrappe geraete(std::move(knoten));
    auto b = Kamerabericht::erstellen(geraete);
    // Holds for refused nodes too: whatever the report managed to open must be closed again by the
    // time it is returned.
    EXPECT_EQ(geraete.stand().deskriptoren, 0);
    return b;
}

} // namespace

TEST(Kamerabericht, JederKnotenMitSeinenAngaben) {
    auto kamera = FalscherKnoten::waermekamera(2);
    // Upper case on purpose: the report must still recognise the camera and give the ID as
    // 2bdf:0102 in lower case.
    kamera.udev.hersteller = "2BDF";
    kamera.formate = {{V4L2_PIX_FMT_UYVY, {{256, 196}}, {}, false}};
    const auto b = bericht({FalscherKnoten::webcam(0), FalscherKnoten::metadaten(1, "046d", "085b"), kamera,
                            FalscherKnoten::metadaten(3, "2bdf", "0102")});
    ASSERT_EQ(b.size(), 4U);
    // The flag waermebild goes with the USB ID, not with the ability to capture: /dev/video3 has
    // it although it is a metadata node. A mode is expected only for /dev/video2, since the webcam
    // captures but is not the thermal camera.
    struct Erwartet {
        const char* knoten;
        const char* usb;
        bool aufnahme, zugriff, waermebild;
        std::optional<std::uint32_t> modus;
    } erwartet[] = {
        {"/dev/video0", "046d:085b", true, true, false, std::nullopt},
        {"/dev/video1", "046d:085b", false, true, false, std::nullopt},
        {"/dev/video2", "2bdf:0102", true, true, true, V4L2_PIX_FMT_UYVY},
        {"/dev/video3", "2bdf:0102", false, true, true, std::nullopt},
    };
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].knoten.knoten, erwartet[i].knoten);
        EXPECT_EQ(b[i].usb, erwartet[i].usb) << i;
        EXPECT_EQ(b[i].aufnahme, erwartet[i].aufnahme) << i;
        EXPECT_EQ(b[i].zugriff, erwartet[i].zugriff) << i;
        EXPECT_EQ(b[i].waermebild, erwartet[i].waermebild) << i;
        EXPECT_EQ(b[i].modus, erwartet[i].modus) << i;
    }
    EXPECT_TRUE(b[2].brauchbar());
    EXPECT_EQ(Kamerabericht::rat(b), "Wärmebildkamera bereit: /dev/video2 (UYVY).");
}

TEST(Kamerabericht, RatFuerJedenFehlenden) {
    auto gesperrt = FalscherKnoten::waermekamera(1);
    gesperrt.oeffnenFehler = EACCES;
    auto ohneModus = FalscherKnoten::waermekamera(1);
    // The pixel format would do, but the height is 192 instead of 196, so no mode matches.
    ohneModus.formate = {{V4L2_PIX_FMT_YUYV, {{256, 192}}, {}, false}};
    auto ohneKennung = FalscherKnoten::webcam(0);
    ohneKennung.udev.hersteller.clear();
    struct Fall {
        std::vector<FalscherKnoten> knoten;
        const char* anfang;
    } faelle[] = {
        {{}, "Keine Videogeräte gefunden."},
        {{ohneKennung, FalscherKnoten::anderesProdukt(1)}, "Keine Wärmebildkamera gefunden."},
        {{FalscherKnoten::webcam(0), gesperrt, FalscherKnoten::metadaten(2, "2bdf", "0102")},
         "Kein Zugriff auf die Wärmebildkamera /dev/video1 (keine Berechtigung). Meist fehlt die udev-Regel"},
        {{ohneModus}, "Die Wärmebildkamera /dev/video1 bietet 256 × 196 weder in YUYV noch in UYVY an."},
    };
    for (auto& fall : faelle) {
        const auto b = bericht(fall.knoten);
        EXPECT_FALSE(std::any_of(b.begin(), b.end(), [](const auto& x) { return x.brauchbar(); }));
        const std::string rat = Kamerabericht::rat(b);
        // With start position 0, rfind can match only at the very beginning, so a result of 0
        // means that the advice starts with anfang.
        EXPECT_EQ(rat.rfind(fall.anfang, 0), 0U) << rat;
    }
    const std::string rat = Kamerabericht::rat(bericht({gesperrt}));
    EXPECT_NE(
        rat.find(
            R"(SUBSYSTEM=="video4linux", ATTRS{idVendor}=="2bdf", ATTRS{idProduct}=="0102", TAG+="uaccess")"),
        std::string::npos);
    EXPECT_NE(rat.find("/etc/udev/rules.d/70-glimmwarte.rules"), std::string::npos);
    // The command that applies the rule without replugging, and whom it serves.
    EXPECT_NE(rat.find("„udevadm trigger --action=change --subsystem-match=video4linux“"), std::string::npos);
    EXPECT_NE(rat.find("nicht einer Anmeldung über SSH"), std::string::npos);
}

TEST(Kamerabericht, RatNenntDieMitgelieferteRegel) {
    std::ifstream datei(GLIMMWARTE_REGEL);
    std::string zeile, regel;
    // Keeps the last line that is neither empty nor a comment, so a further rule appended to the
    // file would replace the expected one and fail the comparison.
    while (std::getline(datei, zeile)) {
        if (!zeile.empty() && zeile[0] != '#') {
            regel = zeile;
        }
    }
    // This comparison also guards the search below: an unreadable file leaves regel empty, and an
    // empty string is found in any text.
    EXPECT_EQ(
        regel,
        R"(SUBSYSTEM=="video4linux", ATTRS{idVendor}=="2bdf", ATTRS{idProduct}=="0102", TAG+="uaccess")");
    auto gesperrt = FalscherKnoten::waermekamera(0);
    // EPERM here and EACCES in the test above: both kinds of refusal must lead to the same rule.
    gesperrt.oeffnenFehler = EPERM;
    EXPECT_NE(Kamerabericht::rat(bericht({gesperrt})).find(regel), std::string::npos);
}
