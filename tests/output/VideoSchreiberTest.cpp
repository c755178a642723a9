#include "output/VideoSchreiber.h"
#include "Ffprobe.h"
#include "Groessengrenze.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

namespace glimmwarte {
namespace {

/// Draws a half red, half blue picture, honouring the row stride.
void malen(const VideoSchreiber::Flaeche& f) {
    for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
        std::uint8_t* zeile = f.daten + static_cast<std::ptrdiff_t>(y) * f.zeilenBytes;
        for (int x = 0; x < VideoSchreiber::breite; ++x) {
            const bool rot = x < VideoSchreiber::breite / 2;
            const std::uint8_t bgra[4] = {rot ? std::uint8_t{0} : std::uint8_t{255}, 0,
                                          rot ? std::uint8_t{255} : std::uint8_t{0}, 255};
            std::memcpy(zeile + 4 * x, bgra, 4);
        }
    }
}

std::optional<std::string> abschliessenUndWarten(VideoSchreiber& s) {
    std::promise<std::optional<std::string>> ergebnis;
    s.abschliessen([&](std::optional<std::string> fehler) { ergebnis.set_value(std::move(fehler)); });
    return ergebnis.get_future().get();
}

TEST(VideoSchreiber, MarkiertBt709BegrenztUndAchtetAufDieZeilenlaenge) {
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath("farben.mp4").toStdString();
    auto s = VideoSchreiber::oeffnen(pfad);
    ASSERT_TRUE(s) << s.fehler();
    for (int slot : {0, 3}) {
        auto f = s.wert()->flaeche();
        ASSERT_TRUE(f);
        EXPECT_GE(f->zeilenBytes, 4 * VideoSchreiber::breite);
        malen(*f);
        ASSERT_TRUE(s.wert()->uebergeben(slot));
        s.wert()->warteBisFrei();
    }
    EXPECT_FALSE(abschliessenUndWarten(*s.wert()));

    const QJsonObject bericht = test::ffprobe(QString::fromStdString(pfad));
    const QJsonObject strom = bericht["streams"].toArray().at(0).toObject();
    EXPECT_EQ(strom["color_space"].toString(), "bt709");
    EXPECT_EQ(strom["color_range"].toString(), "tv");
    EXPECT_EQ(strom["color_primaries"].toString(), "bt709");
    EXPECT_EQ(strom["nb_read_frames"].toString(), "2");
    const QJsonArray pakete = bericht["packets"].toArray();
    ASSERT_EQ(pakete.size(), 2);
    EXPECT_DOUBLE_EQ(pakete.at(1).toObject()["pts_time"].toString().toDouble(), 3.0 / 25.0);

    // Luma of pure red and pure blue: 63 and 32 with the BT.709 matrix in limited range
    // (BT.601 would give 82 and 41).
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(pfad), "-frames:v", "1", "-f",
                            "rawvideo", "-pix_fmt", "yuv420p", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray yuv = ffmpeg.readAllStandardOutput();
    ASSERT_EQ(yuv.size(), VideoSchreiber::breite * VideoSchreiber::hoehe * 3 / 2);
    const auto luma = [&](int x, int y) {
        return static_cast<std::uint8_t>(yuv[y * VideoSchreiber::breite + x]);
    };
    EXPECT_NEAR(luma(200, 300), 63, 3);
    EXPECT_NEAR(luma(800, 300), 32, 3);
}

TEST(VideoSchreiber, ZeichnetInDenAnderenRahmenWaehrendKodiertWird) {
    QTemporaryDir ordner;
    auto s = VideoSchreiber::oeffnen(ordner.filePath("a.mp4").toStdString());
    ASSERT_TRUE(s);
    VideoSchreiber& v = *s.wert();
    EXPECT_TRUE(v.frei());
    const auto erste = v.flaeche();
    ASSERT_TRUE(erste);
    ASSERT_TRUE(v.uebergeben(0, true));
    // The encoder reads the first frame; the caller draws into the second meanwhile.
    const auto zweite = v.flaeche();
    ASSERT_TRUE(zweite);
    EXPECT_NE(zweite->daten, erste->daten);
    ASSERT_TRUE(v.uebergeben(1, true));
    EXPECT_NE(v.flaeche()->daten, zweite->daten);
    v.warteBisFrei();
    EXPECT_TRUE(v.frei());

    std::promise<void> fertig;
    v.abschliessen([&](std::optional<std::string>) { fertig.set_value(); });
    EXPECT_FALSE(v.frei());
    EXPECT_FALSE(v.flaeche());
    EXPECT_FALSE(v.uebergeben(2, true));
    fertig.get_future().get();
}

/// A flat grey picture of `wert`.
void grau(const VideoSchreiber::Flaeche& f, std::uint8_t wert) {
    for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
        std::memset(f.daten + static_cast<std::ptrdiff_t>(y) * f.zeilenBytes, wert,
                    4 * VideoSchreiber::breite);
    }
}

// Live, a queue of pictures in hand-over order: however slow the encoder, the first few handed
// over at once are all taken, and whatever was taken is in the file in that order with its own
// picture (a frame drawn while its picture still waited would show the next one's grey), and
// nothing that was refused.
TEST(VideoSchreiber, LiveWarteschlangeBehaeltDieReihenfolge) {
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath("w.mp4").toStdString();
    auto s = VideoSchreiber::oeffnen(pfad);
    ASSERT_TRUE(s) << s.fehler();
    VideoSchreiber& v = *s.wert();
    const auto grauVon = [](int slot) { return static_cast<std::uint8_t>(20 + (slot * 37) % 200); };
    std::vector<int> genommen;
    for (int slot = 0; slot < 40; ++slot) {
        const auto f = v.flaeche();
        ASSERT_TRUE(f);
        grau(*f, grauVon(slot));
        if (v.uebergeben(slot)) {
            genommen.push_back(slot);
        } else {
            EXPECT_GE(slot, VideoSchreiber::liveWarteschlange) << "voll nach " << genommen.size();
        }
    }
    ASSERT_GE(genommen.size(), static_cast<std::size_t>(VideoSchreiber::liveWarteschlange));
    EXPECT_FALSE(abschliessenUndWarten(v));

    const QJsonArray pakete = test::ffprobe(QString::fromStdString(pfad))["packets"].toArray();
    ASSERT_EQ(pakete.size(), static_cast<qsizetype>(genommen.size()));
    // Each picture once, not repeated over the empty slots between them.
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(pfad), "-fps_mode", "passthrough",
                            "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray luma = ffmpeg.readAllStandardOutput();
    constexpr qsizetype bild = VideoSchreiber::breite * VideoSchreiber::hoehe;
    ASSERT_EQ(luma.size(), bild * static_cast<qsizetype>(genommen.size()));
    for (std::size_t i = 0; i < genommen.size(); ++i) {
        EXPECT_DOUBLE_EQ(pakete.at(static_cast<qsizetype>(i)).toObject()["pts_time"].toString().toDouble(),
                         genommen[i] / 25.0)
            << i;
        // FFmpeg's grey is full range again.
        const int soll = grauVon(genommen[i]);
        const int ist = static_cast<std::uint8_t>(luma[static_cast<qsizetype>(i) * bild + bild / 2 + 512]);
        EXPECT_NEAR(ist, soll, 2) << "Bild " << i << " aus Slot " << genommen[i];
    }
}

// Live, no picture may wait inside the encoder; converting, x264 looks ahead and reorders.
TEST(VideoSchreiber, LiveOhneVerzoegerungUmwandelnMitBBildern) {
    struct Fall {
        VideoSchreiber::Zweck zweck;
        std::map<std::string, std::string> optionen;
        int bBilder;
    };
    // x264 leaves out `rc_lookahead` when there is none.
    const Fall faelle[] = {
        // Live, one thread whatever the machine has, no partitions of a predicted macroblock
        // searched and the quicker subpixel search: a picture's encoding fits its slot with room
        // to spare. The intra picture keeps its partitions.
        {VideoSchreiber::Zweck::live,
         {{"bframes", "0"},
          {"rc_lookahead", ""},
          {"mbtree", "0"},
          {"sliced_threads", "0"},
          {"threads", "1"},
          {"analyse", "0x3:0"},
          {"subme", "1"}},
         0},
        {VideoSchreiber::Zweck::umwandeln,
         {{"bframes", "3"},
          {"rc_lookahead", "10"},
          {"mbtree", "1"},
          {"sliced_threads", "0"},
          {"analyse", "0x3:0x113"}},
         2},
    };
    QTemporaryDir ordner;
    std::vector<std::filesystem::path> pfade;
    for (const Fall& fall : faelle) {
        pfade.push_back(ordner.filePath(QString("z%1.mp4").arg(pfade.size())).toStdString());
        auto s = VideoSchreiber::oeffnen(pfade.back(), fall.zweck);
        ASSERT_TRUE(s) << s.fehler();
        for (int slot = 0; slot < 8; ++slot) {
            if (fall.zweck == VideoSchreiber::Zweck::live) {
                grau(*s.wert()->flaeche(), static_cast<std::uint8_t>(20 * slot));
                ASSERT_TRUE(s.wert()->uebergeben(slot, true));
            } else {
                const auto platz = s.wert()->reservieren(slot);
                ASSERT_TRUE(platz);
                grau(platz->flaeche, static_cast<std::uint8_t>(20 * slot));
                s.wert()->gezeichnet(*platz);
            }
        }
        EXPECT_FALSE(abschliessenUndWarten(*s.wert()));
    }
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const auto optionen = test::x264Optionen(pfade[i]);
        const auto option = [&](const std::string& name) {
            const auto o = optionen.find(name);
            return o == optionen.end() ? std::string() : o->second;
        };
        EXPECT_EQ(option("bitrate"), "4000") << i;
        EXPECT_EQ(option("rc"), "abr") << i;
        for (const auto& [name, wert] : faelle[i].optionen) {
            EXPECT_EQ(option(name), wert) << i << " " << name;
        }
        const QJsonObject bericht = test::ffprobe(QString::fromStdString(pfade[i].string()));
        const QJsonObject strom = bericht["streams"].toArray().at(0).toObject();
        EXPECT_EQ(strom["has_b_frames"].toInt(), faelle[i].bBilder) << i;
        EXPECT_EQ(strom["nb_read_frames"].toString(), "8") << i;
    }
}

// Converting: the frames may be drawn in any order, but they are encoded in the order reserved,
// no more than a handful are in flight, and the end still encodes those not yet handed back.
TEST(VideoSchreiber, UmwandelnKodiertInDerReihenfolgeDesReservierens) {
    using namespace std::chrono_literals;
    QTemporaryDir ordner;
    const std::string pfad = ordner.filePath("r.mp4").toStdString();
    auto s = VideoSchreiber::oeffnen(pfad, VideoSchreiber::Zweck::umwandeln);
    ASSERT_TRUE(s) << s.fehler();
    VideoSchreiber& v = *s.wert();
    const auto wert = [](std::int64_t slot) { return static_cast<std::uint8_t>(30 + 25 * slot); };
    std::vector<VideoSchreiber::Platz> plaetze;
    for (int slot = 0; slot < VideoSchreiber::umwandelnRahmen; ++slot) {
        const auto p = v.reservieren(slot);
        ASSERT_TRUE(p);
        grau(p->flaeche, wert(slot));
        plaetze.push_back(*p);
    }
    std::atomic<bool> genommen{false};
    std::optional<VideoSchreiber::Platz> letzter;
    std::thread weiterer([&] {
        letzter = v.reservieren(VideoSchreiber::umwandelnRahmen);
        genommen = true;
    });
    // Drawn backwards: none can be encoded before the first, so no frame comes free.
    for (auto p = plaetze.rbegin(); p + 1 != plaetze.rend(); ++p) {
        v.gezeichnet(*p);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(genommen.load()) << "ein Rahmen wurde vor dem ersten kodiert";
    v.gezeichnet(plaetze.front());
    weiterer.join();
    ASSERT_TRUE(letzter);
    grau(letzter->flaeche, wert(VideoSchreiber::umwandelnRahmen));
    std::promise<std::optional<std::string>> ende;
    v.abschliessen([&](std::optional<std::string> fehler) { ende.set_value(std::move(fehler)); });
    EXPECT_FALSE(v.reservieren(99));
    v.gezeichnet(*letzter);
    EXPECT_FALSE(ende.get_future().get());

    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(pfad), "-f", "rawvideo", "-pix_fmt",
                            "gray", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray grauwerte = ffmpeg.readAllStandardOutput();
    const qsizetype bild = VideoSchreiber::breite * VideoSchreiber::hoehe;
    ASSERT_EQ(grauwerte.size(), bild * (VideoSchreiber::umwandelnRahmen + 1));
    for (int slot = 0; slot <= VideoSchreiber::umwandelnRahmen; ++slot) {
        // Grey comes back in full range, as it was drawn.
        EXPECT_NEAR(static_cast<std::uint8_t>(grauwerte[slot * bild + bild / 2 + 512]), wert(slot), 3)
            << slot;
    }
}

TEST(VideoSchreiber, IndexVorneAuchBeiEinemDoppelpunktImNamen) {
    // A relative name with a colon looks like a protocol to FFmpeg; +faststart opens the file a
    // second time at the end to move the index to the front.
    QTemporaryDir ordner;
    {
        struct Zurueck {
            std::filesystem::path vorher = std::filesystem::current_path();
            ~Zurueck() { std::filesystem::current_path(vorher); }
        } zurueck;
        std::filesystem::current_path(ordner.path().toStdString());
        auto s = VideoSchreiber::oeffnen("a:b.mp4");
        ASSERT_TRUE(s) << s.fehler();
        const auto f = s.wert()->flaeche();
        ASSERT_TRUE(f);
        malen(*f);
        ASSERT_TRUE(s.wert()->uebergeben(0));
        const auto fehler = abschliessenUndWarten(*s.wert());
        EXPECT_FALSE(fehler) << *fehler;
    }

    const auto namen = test::boxen(ordner.filePath("a:b.mp4").toStdString());
    const auto moov = std::find(namen.begin(), namen.end(), "moov");
    const auto mdat = std::find(namen.begin(), namen.end(), "mdat");
    ASSERT_NE(moov, namen.end());
    ASSERT_NE(mdat, namen.end());
    EXPECT_LT(moov, mdat);
}

TEST(VideoSchreiber, VollesGeraetScheitertBeimAnlegenUndBleibtStehen) {
    auto s = VideoSchreiber::oeffnen("/dev/full");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.fehler(), "Die Videodatei konnte nicht angelegt werden (No space left on device).");
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST(VideoSchreiber, SchreibfehlerWaehrendDerAufnahmeGehtAnDenAbschluss) {
    QTemporaryDir ordner;
    auto s = VideoSchreiber::oeffnen(ordner.filePath("voll.mp4").toStdString());
    ASSERT_TRUE(s) << s.fehler();
    std::optional<std::string> fehler;
    {
        test::Groessengrenze grenze(256 * 1024);
        std::uint32_t zufall = 1;
        int genommen = 0;
        for (int slot = 0; slot < 40; ++slot) {
            auto f = s.wert()->flaeche();
            if (!f) {
                break;
            }
            // Noise does not compress, so the limit is reached within a few pictures.
            for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
                for (int x = 0; x < 4 * VideoSchreiber::breite; ++x) {
                    zufall = zufall * 1664525U + 1013904223U;
                    f->daten[static_cast<std::ptrdiff_t>(y) * f->zeilenBytes + x] =
                        static_cast<std::uint8_t>(zufall >> 24);
                }
            }
            if (!s.wert()->uebergeben(slot)) {
                break;
            }
            ++genommen;
            s.wert()->warteBisFrei();
        }
        // Once the file is broken no picture is taken any more, so none is counted in vain.
        EXPECT_LT(genommen, 40);
        EXPECT_FALSE(s.wert()->frei());
        EXPECT_FALSE(s.wert()->flaeche());
        EXPECT_FALSE(s.wert()->uebergeben(99, true));
        fehler = abschliessenUndWarten(*s.wert());
    }
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->rfind("Die Videodatei konnte nicht ", 0), 0U) << *fehler;
    EXPECT_NE(fehler->find("(File too large)."), std::string::npos) << *fehler;
}

} // namespace
} // namespace glimmwarte
