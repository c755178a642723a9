/*
 * Checks that the camera commands of the command-line tool fail quickly and clearly when no usable
 * thermal camera is attached. The device report is first built in this process; if it contains a
 * usable camera the test skips itself, otherwise the tool runs as a child process and its exit
 * status, stdout and stderr are examined. Status 1 stands for the missing camera, status 2 for a
 * wrong command line.
 */
#include "Lauf.h"

#include "sources/Kamerabericht.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// These run the real device layer; they expect a machine without a usable thermal camera.
bool kameraDa() {
    const auto b = Kamerabericht::erstellen(*systemGeraete());
    return std::any_of(b.begin(), b.end(), [](const auto& x) { return x.brauchbar(); });
}

} // namespace

TEST(GlimmwarteRohKameras, OhneKameraSagtEsWasZuTunIst) {
    if (kameraDa()) {
        GTEST_SKIP() << "eine Wärmebildkamera ist angeschlossen";
    }
    const Lauf tabelle = ausfuehren(roh, {"kameras"});
    EXPECT_EQ(tabelle.status, 1) << tabelle.fehler;
    EXPECT_TRUE(tabelle.aus.find("Keine Videogeräte gefunden.") != std::string::npos ||
                tabelle.aus.find("Keine Wärmebildkamera gefunden.") != std::string::npos ||
                tabelle.aus.find("udev-Regel") != std::string::npos)
        << tabelle.aus;

    const Lauf json = ausfuehren(roh, {"kameras", "--json"});
    EXPECT_EQ(json.status, 1);
    // The expected count comes from the same report built in this process, so the check holds with
    // no video device at all (no lines) as well as with devices that are not usable. Plugging one
    // in between the two calls would upset it.
    EXPECT_EQ(zeilen(json.aus).size(), Kamerabericht::erstellen(*systemGeraete()).size());
    for (const auto& zeile : zeilen(json.aus)) {
        EXPECT_EQ(zeile.front(), '{') << zeile;
        EXPECT_NE(zeile.find("\"waermebild\":"), std::string::npos) << zeile;
    }
    EXPECT_FALSE(zeilen(json.fehler).empty()) << "der Rat steht auf stderr";

    EXPECT_EQ(ausfuehren(roh, {"kameras", "--gibtsnicht"}).status, 2);
}

TEST(GlimmwarteRohAufnehmen, OhneKameraEndetSofortOhneDatei) {
    if (kameraDa()) {
        GTEST_SKIP() << "eine Wärmebildkamera ist angeschlossen";
    }
    const TempOrdner ordner;
    const auto ziel = ordner / "a.yuyv";
    const auto vorher = std::chrono::steady_clock::now();
    const Lauf lauf = ausfuehren(roh, {"aufnehmen", ziel.string(), "--sekunden", "30"});
    // 30 seconds are requested, so ending within 10 shows that the tool gives up without a camera
    // instead of waiting out the recording time.
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::seconds(10));
    EXPECT_EQ(lauf.status, 1);
    EXPECT_EQ(lauf.aus, "{\"bilder\":0}\n");
    EXPECT_NE(lauf.fehler.find("Suche die Wärmebildkamera"), std::string::npos) << lauf.fehler;
    EXPECT_TRUE(lauf.fehler.find("Keine Wärmebildkamera gefunden.") != std::string::npos ||
                lauf.fehler.find("Kein Zugriff") != std::string::npos)
        << lauf.fehler;
    EXPECT_FALSE(std::filesystem::exists(ziel));

    EXPECT_EQ(ausfuehren(roh, {"aufnehmen"}).status, 2);
    EXPECT_EQ(ausfuehren(roh, {"aufnehmen", ziel.string(), "--sekunden", "0"}).status, 2);
}
