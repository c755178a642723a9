#include "Bilder.h"
#include "Ffprobe.h"
#include "QtUmgebung.h"
#include "output/Aufnahme.h"
#include "output/Zeichner.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>

namespace glimmwarte {
namespace {

using namespace std::chrono_literals;

constexpr int breite = VideoSchreiber::breite;
constexpr int hoehe = VideoSchreiber::hoehe;
constexpr std::size_t bildBytes = static_cast<std::size_t>(breite) * hoehe * 3 / 2;

/// Every frame of the video as FFmpeg decodes it, in its own planes: 4:2:0, untouched.
std::vector<std::vector<std::uint8_t>> dekodiert(const QString& datei) {
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", datei, "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    const QByteArray alles = p.readAllStandardOutput();
    std::vector<std::vector<std::uint8_t>> bilder;
    for (qsizetype i = 0; i + static_cast<qsizetype>(bildBytes) <= alles.size();
         i += static_cast<qsizetype>(bildBytes)) {
        bilder.emplace_back(alles.begin() + i, alles.begin() + i + static_cast<qsizetype>(bildBytes));
    }
    return bilder;
}

/// R, G and B of one pixel, 0 … 255.
using Rgb = std::array<double, 3>;

/// Back to RGB with the BT.709 matrix from limited range, each chroma sample standing for its
/// 2 × 2 cell.
Rgb zurueck(const std::vector<std::uint8_t>& yuv, int x, int y) {
    const std::uint8_t* u = yuv.data() + breite * hoehe;
    const std::uint8_t* v = u + breite * hoehe / 4;
    const std::size_t c = static_cast<std::size_t>(y / 2) * (breite / 2) + static_cast<std::size_t>(x / 2);
    const double l = (yuv[static_cast<std::size_t>(y) * breite + x] - 16.0) * 255.0 / 219.0;
    const double cb = (u[c] - 128.0) * 255.0 / 224.0;
    const double cr = (v[c] - 128.0) * 255.0 / 224.0;
    const auto halten = [](double w) { return std::clamp(w, 0.0, 255.0); };
    return {halten(l + 1.5748 * cr), halten(l - 0.187324 * cb - 0.468124 * cr), halten(l + 1.8556 * cb)};
}

/// Per channel R, G, B: the PSNR in dB of the decoded frame against the drawn one, the decoded
/// channel `k` compared with the drawn channel `quelle[k]`.
std::array<double, 3> psnr(const std::vector<std::uint8_t>& yuv, const QImage& gezeichnet,
                           std::array<int, 3> quelle) {
    std::array<double, 3> summe{};
    for (int y = 0; y < hoehe; ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(gezeichnet.constScanLine(y));
        for (int x = 0; x < breite; ++x) {
            const Rgb soll{static_cast<double>(qRed(zeile[x])), static_cast<double>(qGreen(zeile[x])),
                           static_cast<double>(qBlue(zeile[x]))};
            const Rgb ist = zurueck(yuv, x, y);
            for (int k = 0; k < 3; ++k) {
                const double d = ist[k] - soll[quelle[k]];
                summe[k] += d * d;
            }
        }
    }
    std::array<double, 3> db{};
    for (int k = 0; k < 3; ++k) {
        const double mse = summe[k] / (static_cast<double>(breite) * hoehe);
        db[k] = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
    }
    return db;
}

/// Three frames of a gradient recorded into `video` with `d`, and each drawn as the recorder
/// should have drawn it.
std::vector<QImage> aufnehmen(const QString& video, const Darstellung& d, Aufnahme::BeiBelegtem beiBelegtem) {
    std::vector<QImage> gezeichnet;
    const auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto aufnahme = Aufnahme::anlegen(video.toStdString(), std::nullopt, uhr, beiBelegtem);
    if (!aufnahme) {
        ADD_FAILURE() << aufnahme.fehler();
        return gezeichnet;
    }
    for (int k = 0; k < 3; ++k) {
        const HikBild bild = test::bildMit(static_cast<std::uint16_t>(1000 + 700 * k));
        const Anzeigebild anzeige = test::anzeigeVon(bild, d);
        uhr->stellen(k * 40ms);
        aufnahme.wert()->anhaengen(anzeige, bild, d);
        // Live, a frame that finds the encoder busy would be dropped.
        if (beiBelegtem == Aufnahme::BeiBelegtem::verwerfen) {
            aufnahme.wert()->warteAufKodierer();
        }
        gezeichnet.emplace_back(breite, hoehe, QImage::Format_RGB32);
        QPainter maler(&gezeichnet.back());
        Zeichner::gross(maler, breite, hoehe, anzeige, d);
    }
    std::promise<std::optional<std::string>> ende;
    aufnahme.wert()->beenden([&](const std::filesystem::path&, std::int64_t, std::optional<std::string> f) {
        ende.set_value(std::move(f));
    });
    if (const auto fehler = ende.get_future().get()) {
        ADD_FAILURE() << *fehler;
    }
    return gezeichnet;
}

// The recorded pixels are the annotated picture: an iron-palette gradient (dark blue through red to
// yellow), upright and turned by a quarter, live and converting (drawn on other threads, encoded
// with B-frames). Swapping red and blue anywhere on the way would leave the frames' count and
// timing intact, but not this.
TEST(AufnahmePixel, VideobilderSindDasGezeichneteBild) {
    struct Fall {
        Aufnahme::BeiBelegtem beiBelegtem;
        int drehung;
        const char* bBilder;
    };
    const Fall faelle[] = {
        {Aufnahme::BeiBelegtem::verwerfen, 0, "0"},
        {Aufnahme::BeiBelegtem::verwerfen, 1, "0"},
        {Aufnahme::BeiBelegtem::warten, 0, "3"},
        {Aufnahme::BeiBelegtem::warten, 1, "3"},
    };
    // Everything is recorded and drawn before the first decoder runs: under ThreadSanitizer no
    // thread may start after a child process was spawned, and recording and drawing start some.
    QTemporaryDir ordner;
    const auto datei = [&](std::size_t i) { return ordner.filePath(QString("v%1.mp4").arg(i)); };
    std::vector<std::vector<QImage>> gezeichnet;
    for (const Fall& fall : faelle) {
        Darstellung d;
        d.ausrichtung = Ausrichtung(fall.drehung, false);
        gezeichnet.push_back(aufnehmen(datei(gezeichnet.size()), d, fall.beiBelegtem));
    }
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const int drehung = faelle[i].drehung;
        const std::vector<QImage>& soll = gezeichnet[i];
        EXPECT_EQ(test::x264Optionen(datei(i).toStdString())["bframes"], faelle[i].bBilder) << i;
        const auto bilder = dekodiert(datei(i));
        ASSERT_EQ(bilder.size(), soll.size()) << i;
        for (std::size_t k = 0; k < bilder.size(); ++k) {
            const auto gleich = psnr(bilder[k], soll[k], {0, 1, 2});
            const auto vertauscht = psnr(bilder[k], soll[k], {2, 1, 0});
            for (const int kanal : {0, 1, 2}) {
                EXPECT_GE(gleich[kanal], 30.0)
                    << "Drehung " << drehung << " Bild " << k << " Kanal " << kanal;
            }
            EXPECT_LT(vertauscht[0], 20.0) << "Drehung " << drehung << " Bild " << k;
            EXPECT_LT(vertauscht[2], 20.0) << "Drehung " << drehung << " Bild " << k;
        }
    }
}

// Converting, pictures are drawn on several threads and may be finished out of order; the video
// still shows them in the order they were appended. Each frame is one flat grey of its own.
TEST(AufnahmePixel, UmgewandelteBilderBleibenInIhrerReihenfolge) {
    QTemporaryDir ordner;
    const QString video = ordner.filePath("r.mp4");
    const auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto aufnahme = Aufnahme::anlegen(video.toStdString(), std::nullopt, uhr, Aufnahme::BeiBelegtem::warten);
    ASSERT_TRUE(aufnahme) << aufnahme.fehler();
    const Darstellung d;
    constexpr int anzahl = 24;
    const auto grau = [](int k) { return static_cast<std::uint8_t>(20 + 9 * k); };
    for (int k = 0; k < anzahl; ++k) {
        uhr->stellen(k * 40ms);
        aufnahme.wert()->anhaengen(test::einfarbig(d, grau(k), grau(k), grau(k)), test::bildMit(1000), d);
    }
    std::promise<std::optional<std::string>> ende;
    aufnahme.wert()->beenden([&](const std::filesystem::path&, std::int64_t, std::optional<std::string> f) {
        ende.set_value(std::move(f));
    });
    const auto fehler = ende.get_future().get();
    ASSERT_FALSE(fehler) << *fehler;

    const auto bilder = dekodiert(video);
    ASSERT_EQ(bilder.size(), static_cast<std::size_t>(anzahl));
    for (int k = 0; k < anzahl; ++k) {
        // The middle, away from markers and caption, in limited range.
        const double soll = 16.0 + 219.0 * grau(k) / 255.0;
        EXPECT_NEAR(bilder[static_cast<std::size_t>(k)][hoehe / 2 * breite + breite / 2], soll, 3.0) << k;
    }
}

} // namespace
} // namespace glimmwarte
