/*
 * Measures how closely a recorded video matches its raw copy. gegenRohkopie has the raw copy drawn
 * into a second video, decodes both to raw planes in memory and compares them frame by frame, once
 * aligned and once shifted by one. abweichung gives the squared error of a pair and db turns it
 * into decibels. The frame size is fixed, so both videos must have it for the offsets to fit.
 */
#include "Videovergleich.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmwarte::test {

namespace {

constexpr int breite = 1024;
constexpr int hoehe = 768;
// One luma plane and two chroma planes of a quarter its size: 786432 + 2 * 196608 = 1179648 bytes.
constexpr qsizetype bildBytes = qsizetype{breite} * hoehe * 3 / 2;
// The caption band is 32 rows; two more macroblock rows take what the encoder spreads below it.
constexpr int bandZeilen = 64;

QString q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

/// Every frame as 4:2:0 planes; a torn last fragment may make FFmpeg complain, not fail.
QByteArray dekodieren(const std::filesystem::path& video, std::string& fehler) {
    QProcess p;
    // Every coded picture once: a recording that dropped frames has gaps in its timestamps,
    // which a constant frame rate would fill with copies.
    p.start("ffmpeg", {"-v", "error", "-i", q(video), "-fps_mode", "passthrough", "-f", "rawvideo",
                       "-pix_fmt", "yuv420p", "-"});
    // A program that could not be started also ends up here, as waitForFinished then returns
    // false. `fehler` is written only on failure.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        fehler = "ffmpeg dekodiert " + video.filename().string() +
                 " nicht: " + p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

/// The mean squared difference over the planes below the band.
double abweichung(const std::uint8_t* a, const std::uint8_t* b) {
    double summe = 0;
    std::int64_t anzahl = 0;
    // Adds one plane of w by h samples that begins at byte `anfang`, skipping its first `ab` rows.
    const auto ebene = [&](std::size_t anfang, int w, int h, int ab) {
        for (int y = ab; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = anfang + static_cast<std::size_t>(y) * w + x;
                const double d = double(a[i]) - double(b[i]);
                summe += d * d;
            }
        }
        anzahl += std::int64_t{w} * (h - ab);
    };
    const std::size_t luma = std::size_t{breite} * hoehe;
    ebene(0, breite, hoehe, bandZeilen);
    // Chroma has half the rows, so the 64 luma rows left out are 32 here. In all 1024 * 704 + 2 *
    // 512 * 352 = 1081344 samples count, two thirds of them luma.
    ebene(luma, breite / 2, hoehe / 2, bandZeilen / 2);
    ebene(luma + luma / 4, breite / 2, hoehe / 2, bandZeilen / 2);
    return summe / static_cast<double>(anzahl);
}

double db(double abweichung) {
    // A mean squared error of 65.025 gives 30 dB. Identical pictures would divide by zero, so 99
    // stands for them.
    return abweichung > 0 ? 10.0 * std::log10(255.0 * 255.0 / abweichung) : 99.0;
}

} // namespace

Videovergleich gegenRohkopie(const std::filesystem::path& video, const std::filesystem::path& roh,
                             const std::filesystem::path& arbeit) {
    Videovergleich v;
    const std::filesystem::path neu = arbeit / "neu-gezeichnet.mp4";
    QProcess zeichnen;
    zeichnen.start(GLIMMWARTE_ROH, {"video", q(roh), q(neu), "-f"});
    if (!zeichnen.waitForFinished(120000) || zeichnen.exitCode() != 0) {
        v.fehler = "glimmwarte-roh video: " + zeichnen.readAllStandardError().toStdString();
        return v;
    }
    const QByteArray aufgenommen = dekodieren(video, v.fehler);
    const QByteArray gezeichnet = dekodieren(neu, v.fehler);
    // One check serves both calls, since a successful decode leaves an earlier error in place.
    if (!v.fehler.empty()) {
        return v;
    }
    // The integer division drops a torn frame at the end.
    v.bilder = std::min(aufgenommen.size(), gezeichnet.size()) / bildBytes;
    const auto bild = [](const QByteArray& alle, qsizetype k) {
        return reinterpret_cast<const std::uint8_t*>(alle.constData()) + k * bildBytes;
    };
    double gleich = 0;
    double daneben = 0;
    v.schlechtestes = 99.0;
    for (qsizetype k = 0; k < v.bilder; ++k) {
        const double a = abweichung(bild(aufgenommen, k), bild(gezeichnet, k));
        v.schlechtestes = std::min(v.schlechtestes, db(a));
        gleich += a;
        // The last frame has no successor: three frames give the shifted pairs 0-1 and 1-2, hence
        // the divisor `bilder - 1` below.
        if (k + 1 < v.bilder) {
            daneben += abweichung(bild(aufgenommen, k), bild(gezeichnet, k + 1));
        }
    }
    // Errors are averaged before the conversion, not the decibels: 0 and 130.05 average to 65.025,
    // so 30 dB. Without frames the divisor 1 avoids 0/0 and the result is 99, so it has to be read
    // together with `bilder`.
    v.gesamt = db(gleich / static_cast<double>(std::max<qsizetype>(v.bilder, 1)));
    v.versetzt = db(daneben / static_cast<double>(std::max<qsizetype>(v.bilder - 1, 1)));
    return v;
}

} // namespace glimmwarte::test
