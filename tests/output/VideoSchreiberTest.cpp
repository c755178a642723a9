#include "output/VideoSchreiber.h"
#include "Ffprobe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <future>
#include <sys/resource.h>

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
    EXPECT_EQ(v.flaeche()->daten, erste->daten);
    v.warteBisFrei();
    EXPECT_TRUE(v.frei());

    std::promise<void> fertig;
    v.abschliessen([&](std::optional<std::string>) { fertig.set_value(); });
    EXPECT_FALSE(v.frei());
    EXPECT_FALSE(v.flaeche());
    EXPECT_FALSE(v.uebergeben(2, true));
    fertig.get_future().get();
}

TEST(VideoSchreiber, VollesGeraetScheitertBeimAnlegenUndBleibtStehen) {
    auto s = VideoSchreiber::oeffnen("/dev/full");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.fehler(), "Die Videodatei konnte nicht angelegt werden (No space left on device).");
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

/// Lowers the file size limit of the process for one test, as a full disk would stop the writer.
class Groessengrenze {
public:
    explicit Groessengrenze(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_alt);
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = _alt;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Groessengrenze() {
        setrlimit(RLIMIT_FSIZE, &_alt);
        std::signal(SIGXFSZ, _signal);
    }

private:
    rlimit _alt{};
    void (*_signal)(int) = nullptr;
};

TEST(VideoSchreiber, SchreibfehlerWaehrendDerAufnahmeGehtAnDenAbschluss) {
    QTemporaryDir ordner;
    auto s = VideoSchreiber::oeffnen(ordner.filePath("voll.mp4").toStdString());
    ASSERT_TRUE(s) << s.fehler();
    std::optional<std::string> fehler;
    {
        Groessengrenze grenze(256 * 1024);
        std::uint32_t zufall = 1;
        for (int slot = 0; slot < 40; ++slot) {
            auto f = s.wert()->flaeche();
            ASSERT_TRUE(f);
            // Noise does not compress, so the limit is reached within a few pictures.
            for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
                for (int x = 0; x < 4 * VideoSchreiber::breite; ++x) {
                    zufall = zufall * 1664525U + 1013904223U;
                    f->daten[static_cast<std::ptrdiff_t>(y) * f->zeilenBytes + x] =
                        static_cast<std::uint8_t>(zufall >> 24);
                }
            }
            ASSERT_TRUE(s.wert()->uebergeben(slot));
            s.wert()->warteBisFrei();
        }
        fehler = abschliessenUndWarten(*s.wert());
    }
    ASSERT_TRUE(fehler);
    EXPECT_EQ(fehler->rfind("Die Videodatei konnte nicht ", 0), 0U) << *fehler;
    EXPECT_NE(fehler->find("(File too large)."), std::string::npos) << *fehler;
}

} // namespace
} // namespace glimmwarte
