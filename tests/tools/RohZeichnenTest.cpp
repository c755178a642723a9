/*
 * Runs the program behind GLIMMWARTE_ROH on small synthetic recordings in a temporary folder and
 * checks exit status, both output streams and the files it draws: single pictures, photos and
 * videos. The recordings come from one frame generator whose hottest and coldest pixels are known,
 * so reported positions and drawn marks can be compared with fixed coordinates. The later tests
 * turn to refusals: a command line that would write over its own recording, or that cannot work,
 * must leave the recording's bytes as they were. Only the option test for the marks calls the
 * parser directly instead of starting the program.
 */
#include "Lauf.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"
#include "tools/Argumente.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace glimmwarte;
using namespace glimmwarte::test;
using json = nlohmann::json;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// A flat room with the hot pixel at (128, 100) and the cold one at (60, 150); frame n a little
// warmer than frame n − 1, so frames differ.
std::vector<std::uint8_t> rahmen(int n) {
    // The background runs from 2000 + n to 2049 + n, so for the small n used here 9000 and 500
    // stay the only extremes.
    std::vector<std::uint16_t> w(HikBild::pixel, static_cast<std::uint16_t>(2000 + n));
    for (int i = 0; i < HikBild::pixel; ++i) {
        w[i] = static_cast<std::uint16_t>(w[i] + i % 50);
    }
    // Values are stored row by row, 256 to a row, so the index is y * 256 + x: (128, 100) is
    // 25728.
    w[100 * 256 + 128] = 9000;
    w[150 * 256 + 60] = 500;
    return rohRahmen(w);
}

std::filesystem::path aufnahme(const TempOrdner& ordner, int bilder) {
    const auto pfad = ordner / "a.yuyv";
    // The generator itself is handed over, so frame n of the recording is rahmen(n); the photo
    // test relies on this when it compares against rahmen(1).
    aufnahmeSchreiben(pfad, bilder, rahmen);
    return pfad;
}

bool rot(QRgb p) {
    // Thresholds instead of one exact colour let a ring pixel that is slightly blended with the
    // picture still count as red.
    return qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100;
}

} // namespace

TEST(Darstellungsoptionen, OhneMarken) {
    for (const bool ohne : {false, true}) {
        Argumente a(ohne ? std::vector<std::string>{"--ohne-marken"} : std::vector<std::string>{}, "test");
        EXPECT_EQ(darstellungLesen(a).marken, !ohne);
        a.fertig();
    }
    // Giving the flag twice is an error, not a harmless repetition.
    Argumente doppelt({"--ohne-marken", "--ohne-marken"}, "test");
    EXPECT_THROW(darstellungLesen(doppelt), Befehlsfehler);
}

TEST(GlimmwarteRohZeichnen, BildBeschriftetGrossMitOderOhneMarken) {
    const TempOrdner ordner;
    const std::string pfad = aufnahme(ordner, 2).string();
    struct Fall {
        std::vector<std::string> optionen;
        int breite, hoehe;
        bool marken;
    };
    // The 256 × 192 picture is drawn four times as large, 1024 × 768; one quarter turn exchanges
    // the sides.
    const Fall faelle[] = {
        {{}, 1024, 768, true},
        {{"--ohne-marken"}, 1024, 768, false},
        {{"--drehung", "1"}, 768, 1024, true},
    };
    for (const Fall& f : faelle) {
        const auto png = ordner / "g.png";
        // The cases share one output name, so from the second on the file is already there and
        // would be refused without -f.
        std::vector<std::string> w = {"bild", pfad, "1", png.string(), "--beschriftet", "-f"};
        w.insert(w.end(), f.optionen.begin(), f.optionen.end());
        const Lauf lauf = ausfuehren(roh, w);
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "");
        const json j = json::parse(lauf.aus);
        EXPECT_EQ(j["breite"], f.breite);
        EXPECT_EQ(j["hoehe"], f.hoehe);
        // The position is given in the coordinates of the unturned frame, so it stays (128, 100)
        // even in the case with --drehung 1.
        EXPECT_EQ(j["warm"], json({{"x", 128}, {"y", 100}}));

        const QImage bild(QString::fromStdString(png.string()));
        // An unreadable file gives a null QImage of size 0 × 0, so this also stops the test before
        // pixels are read from a picture that did not load.
        ASSERT_EQ(bild.size(), QSize(f.breite, f.hoehe));
        // The caption band darkens the top rows; the picture below it is not black.
        EXPECT_LT(qGray(bild.pixel(f.breite - 3, 2)), 40);
        // The coordinates below hold only for the unturned picture: 128 * 4 + 2 = 514 and 100 * 4
        // + 2 = 402, the middle of a 4 × 4 block.
        if (f.breite == 1024) {
            // The hot pixel's centre is at (514, 402); the warm ring passes 16 px above it.
            EXPECT_EQ(rot(bild.pixel(514, 386)), f.marken);
            // 24 px to the side lies beyond the ring's 16 px, so this point checks a second stroke
            // of the mark; without marks both points must not be red.
            EXPECT_EQ(rot(bild.pixel(514 + 24, 402)), f.marken);
        }
    }
}

TEST(GlimmwarteRohZeichnen, FotoSchreibtDieDreiDateien) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, 3);
    const Lauf lauf =
        ausfuehren(roh, {"foto", pfad.string(), "1", ordner.pfad().string(), "Bild", "--drehung", "3"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    // The path of the picture is the only output; the JSON and raw files beside it are not
    // announced.
    EXPECT_EQ(lauf.aus, (ordner / "Bild.png").string() + "\n");
    EXPECT_EQ(QImage(QString::fromStdString((ordner / "Bild.png").string())).size(), QSize(768, 1024));
    const json j = json::parse(dateiLesen(ordner / "Bild.json"));
    // The eleven keys and the four of the range; no calibration, no temperatures.
    EXPECT_EQ(j.size(), 15U);
    EXPECT_FALSE(j.contains("warmGrad"));
    EXPECT_LE(j["skalaVon"].get<int>(), j["skalaBis"].get<int>());
    EXPECT_EQ(j["vierteldrehungen"], 3);
    // As with the single picture, the turn by three quarters changes the drawing but not the
    // reported position.
    EXPECT_EQ(j["heiss"], json({{"x", 128}, {"y", 100}}));
    // The raw file must hold exactly the bytes of frame 1 as recorded, without turning or scaling.
    const auto erwartet = rahmen(1);
    EXPECT_EQ(dateiLesen(ordner / "Bild.yuyv"), std::string(erwartet.begin(), erwartet.end()));
}

TEST(GlimmwarteRohZeichnen, VideoNimmtJedesBildInSeinenSlot) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, 6);
    const auto mp4 = ordner / "v.mp4";
    const auto kopie = ordner / "v.yuyv";
    const Lauf lauf = ausfuehren(
        roh, {"video", pfad.string(), mp4.string(), "--roh", kopie.string(), "--palette", "inferno"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    // Not a terminal: no progress.
    EXPECT_EQ(lauf.fehler, "");
    EXPECT_EQ(lauf.aus, "");
    // The raw copy must equal the recording byte for byte; --palette affects only the video.
    EXPECT_EQ(dateiLesen(kopie), dateiLesen(pfad));

    // With -count_frames ffprobe decodes the stream, so nb_read_frames counts frames that really
    // decode. It prints that number and pts_time as JSON strings, which is why they are compared
    // as "6" and converted with std::stod below.
    const Lauf probe =
        ausfuehren("/usr/bin/ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                        "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                                        "-show_entries", "packet=pts_time", "-of", "json", mp4.string()});
    ASSERT_EQ(probe.status, 0) << probe.fehler;
    const json j = json::parse(probe.aus);
    const json strom = j["streams"][0];
    EXPECT_EQ(strom["codec_name"], "h264");
    EXPECT_EQ(strom["width"], 1024);
    EXPECT_EQ(strom["height"], 768);
    EXPECT_EQ(strom["nb_read_frames"], "6");
    // Packets come in decoding order; shown in order, frame k is in slot k.
    std::vector<double> zeiten;
    for (const json& p : j["packets"]) {
        zeiten.push_back(std::stod(p["pts_time"].get<std::string>()));
    }
    std::sort(zeiten.begin(), zeiten.end());
    ASSERT_EQ(zeiten.size(), 6U);
    for (std::size_t k = 0; k < 6; ++k) {
        // At 25 frames a second slot k starts at k / 25 s, so frame 5 is at 0.2 s. Multiples of
        // 0.04 s are exact in ffprobe's six decimals, so the comparison needs no wider tolerance.
        EXPECT_DOUBLE_EQ(zeiten[k], static_cast<double>(k) / 25.0);
    }
}

TEST(GlimmwarteRohZeichnen, VideoZeigtAufEinemTerminalDenFortschritt) {
    const TempOrdner ordner;
    const std::string pfad = aufnahme(ordner, 3).string();
    const std::string mp4 = (ordner / "v.mp4").string();
    const Lauf lauf = amTerminal(roh, {"video", pfad, mp4});
    EXPECT_EQ(lauf.status, 0);
    const std::string& text = lauf.fehler;
    // The carriage return rewrites the same line for each progress message; the count shown starts
    // at 1, unlike the frame numbers on the command line.
    EXPECT_NE(text.find("\rBild 1 von 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\rBild 3 von 3"), std::string::npos) << text;
}

TEST(GlimmwarteRohZeichnen, KeinBefehlSchreibtUeberDieAufnahme) {
    // Each output would be emptied while the recording is still read from its mapping. The
    // recording is named so that the waterfall picture of "r.png" and the photo "r" hit it too.
    const TempOrdner ordner;
    const std::string original = dateiLesen(aufnahme(ordner, 2));
    const std::string zweiter = (ordner / "r-wasserfall.png").string();
    std::filesystem::copy_file(ordner / "a.yuyv", zweiter);
    const std::string pfad = (ordner / "a.yuyv").string();
    // The same file under another spelling, which a plain comparison of the path strings would
    // miss.
    const std::string anders = (ordner / "." / "a.yuyv").string();
    // Each row holds the words, the exit status and a part of the message. For the second row the
    // waterfall name is derived from "r.png", giving "r-wasserfall.png", which is the recording
    // being read.
    fehlerPruefen(
        roh, {
                 {{"bild", pfad, "0", anders}, 2, "AUSGABE.png ist die Aufnahme selbst"},
                 {{"bild", zweiter, "0", (ordner / "r.png").string(), "--wasserfall", "0,0,9,9"},
                  2,
                  "Das Wasserfallbild ist die Aufnahme selbst"},
                 {{"pgm", pfad, "0", anders}, 2, "AUSGABE.pgm ist die Aufnahme selbst"},
                 {{"ton", pfad, anders}, 2, "AUSGABE.wav ist die Aufnahme selbst"},
                 {{"foto", pfad, "0", ordner.pfad().string(), "a"}, 2, "NAME.yuyv ist die Aufnahme selbst"},
             });
    EXPECT_EQ(dateiLesen(pfad), original);
    EXPECT_EQ(dateiLesen(zweiter), original);
    // The other outputs of a refused command must not appear either, so the check has to come
    // before the first file is made.
    EXPECT_FALSE(std::filesystem::exists(ordner / "r.png"));
    EXPECT_FALSE(std::filesystem::exists(ordner / "a.png"));
}

TEST(GlimmwarteRohZeichnen, FehlerDerZeichnendenBefehle) {
    const TempOrdner ordner;
    const std::string pfad = aufnahme(ordner, 1).string();
    const std::string fehlt = (ordner / "fehlt").string();
    // Status 2 marks a command line that is wrong in itself, status 1 one that fails on the file
    // system, such as a missing folder or recording.
    fehlerPruefen(
        roh,
        {
            {{"foto", pfad, "0", fehlt, "F"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            {{"foto", pfad, "0", ordner.pfad().string()}, 2, "NAME fehlt"},
            {{"foto", pfad, "-2", ordner.pfad().string(), "F"}, 2, "NUMMER"},
            {{"foto", pfad, "0", ordner.pfad().string(), "F", "--drehung", "5"}, 2, "--drehung"},
            {{"video", pfad, fehlt + "/v.mp4"}, 1, "Ordner " + fehlt + " gibt es nicht"},
            // The video is made whole; the raw copy that stopped early is reported.
            {{"video", pfad, (ordner / "w.mp4").string(), "--roh", "/dev/full"},
             1,
             "Rohdatei unvollständig: Die Rohdatei konnte nicht weitergeschrieben werden (No space left on "
             "device)."},
            {{"video", pfad}, 2, "AUSGABE.mp4 fehlt"},
            {{"video", pfad, (ordner / "v.mp4").string(), "--roh"}, 2, "--roh braucht einen Wert"},
            {{"video", (ordner / "leer.yuyv").string(), (ordner / "v.mp4").string()}, 1, "nicht gefunden"},
            // Writing over the recording would destroy it while it is read.
            {{"video", pfad, pfad}, 2, "AUSGABE.mp4 ist die Aufnahme selbst"},
            {{"video", pfad, (ordner / "." / "a.yuyv").string()}, 2, "AUSGABE.mp4 ist die Aufnahme selbst"},
            {{"video", pfad, (ordner / "v.mp4").string(), "--roh", pfad}, 2, "--roh ist die Aufnahme selbst"},
            {{"video", pfad, (ordner / "v.mp4").string(), "--roh", (ordner / "v.mp4").string()},
             2,
             "--roh und AUSGABE.mp4 sind dieselbe Datei"},
        });
    // After the refused attempts to write over it, the recording must still hold its single frame.
    const auto erstes = rahmen(0);
    EXPECT_EQ(dateiLesen(pfad), std::string(erstes.begin(), erstes.end()));
    // Nothing is left of a recording that could not start, nor of a photo.
    EXPECT_FALSE(std::filesystem::exists(ordner / "v.mp4"));
    // Although that run ended with status 1, its video stays, because only the raw copy failed.
    EXPECT_TRUE(std::filesystem::exists(ordner / "w.mp4"));
    EXPECT_FALSE(std::filesystem::exists(fehlt));
}
