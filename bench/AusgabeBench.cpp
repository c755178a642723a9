// The annotated picture and the recorder's hand-off, each on the source's thread per frame, and the
// video verb as a whole.
#include "output/Aufnahme.h"
#include "output/Zeichner.h"
#include "processing/Zeichner.h"
#include "tools/Szene.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace glimmwarte;

namespace {

HikBild szenenbild(std::int64_t n) {
    const Szene szene;
    return *HikBild::dekodieren(rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal)),
                                HikBild::zeilenBytes);
}

/// A display image with everything on it: markers, line and crosshair.
Anzeigebild vollesBild(const HikBild& bild, const Darstellung& d) {
    Anzeigebild a;
    a.bild = *Zeichner::bild(bild, d);
    a.warm = bild.heiss();
    a.kalt = bild.kalt();
    a.warmText = "wärmer";
    a.kaltText = "kälter";
    a.linie = Linienzug({16, 96}, {239, 96});
    a.fadenkreuz = Punkt(128, 96);
    return a;
}

void grossZeichnen(benchmark::State& state) {
    Darstellung d;
    d.glatt = state.range(0) != 0;
    const HikBild bild = szenenbild(0);
    const Anzeigebild a = vollesBild(bild, d);
    QImage ziel(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&ziel);
        Zeichner::gross(p, 1024, 768, a, d);
        p.end();
        benchmark::DoNotOptimize(ziel.constBits());
    }
}
BENCHMARK(grossZeichnen)->ArgName("glatt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void anhaengen(benchmark::State& state) {
    using namespace std::chrono_literals;
    QTemporaryDir ordner;
    auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto aufnahme = Aufnahme::anlegen(ordner.filePath("b.mp4").toStdString(),
                                      std::filesystem::path(ordner.filePath("b.yuyv").toStdString()), uhr);
    if (!aufnahme) {
        state.SkipWithError(aufnahme.fehler().c_str());
        return;
    }
    const Darstellung d;
    const HikBild bild = szenenbild(0);
    const Anzeigebild a = vollesBild(bild, d);
    std::chrono::nanoseconds zeit{0};
    for (auto _ : state) {
        // Only the work on the source's thread counts: drawing, hand-off and the raw frame.
        state.PauseTiming();
        aufnahme.wert()->warteAufKodierer();
        zeit += 40ms;
        uhr->stellen(zeit);
        state.ResumeTiming();
        aufnahme.wert()->anhaengen(a, bild, d);
    }
    aufnahme.wert()->beenden({});
    state.counters["bilder"] = static_cast<double>(aufnahme.wert()->bilder());
}
BENCHMARK(anhaengen)->Unit(benchmark::kMillisecond);

/// The 250-frame demo recording, its video, and the video's 250 pictures as raw BGRA for the
/// command line to encode; made once, so that every file is in the page cache when it is timed.
struct Demo {
    QTemporaryDir ordner;
    QString yuyv = ordner.filePath("demo.yuyv");
    QString mp4 = ordner.filePath("demo.mp4");
    QString bgra = ordner.filePath("demo.bgra");
    bool bereit = false;

    Demo() {
        bereit = QProcess::execute(GLIMMWARTE_SZENE, {yuyv}) == 0 &&
                 QProcess::execute(GLIMMWARTE_ROH, {"video", yuyv, mp4}) == 0 &&
                 QProcess::execute("ffmpeg", {"-v", "error", "-y", "-i", mp4, "-f", "rawvideo", "-pix_fmt",
                                              "bgra", bgra}) == 0;
    }
    static const Demo& einmal() {
        static const Demo demo;
        return demo;
    }
};

void echtzeit(benchmark::State& state) {
    state.counters["echtzeit"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// The whole `glimmwarte-roh video` of the 250-frame demo recording (10 s of video), as a user
/// runs it; the counter `echtzeit` says how many times faster than real time it is.
void videoUmwandeln(benchmark::State& state) {
    const Demo& demo = Demo::einmal();
    if (!demo.bereit) {
        state.SkipWithError("die Demo konnte nicht vorbereitet werden");
        return;
    }
    for (auto _ : state) {
        if (QProcess::execute(GLIMMWARTE_ROH, {"video", demo.yuyv, demo.ordner.filePath("v.mp4"), "-f"}) !=
            0) {
            state.SkipWithError("glimmwarte-roh video schlug fehl");
            return;
        }
    }
    echtzeit(state);
}
BENCHMARK(videoUmwandeln)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// The yardstick for `videoUmwandeln`: FFmpeg's command line encoding the same 250 pictures, already
/// drawn, with the same encoder settings and colour conversion. Pin both with taskset to compare
/// them on a given number of cores (bench/video-vergleich runs both settings).
void ffmpegKommandozeile(benchmark::State& state) {
    const Demo& demo = Demo::einmal();
    if (!demo.bereit) {
        state.SkipWithError("die Demo konnte nicht vorbereitet werden");
        return;
    }
    const QStringList argumente{"-v",
                                "error",
                                "-y",
                                "-f",
                                "rawvideo",
                                "-pix_fmt",
                                "bgra",
                                "-s",
                                "1024x768",
                                "-r",
                                "25",
                                "-i",
                                demo.bgra,
                                "-vf",
                                "scale=out_color_matrix=bt709:out_range=tv:flags=neighbor+full_chroma_inp",
                                "-c:v",
                                "libx264",
                                "-preset",
                                "veryfast",
                                "-b:v",
                                "4M",
                                "-pix_fmt",
                                "yuv420p",
                                "-colorspace",
                                "bt709",
                                "-color_primaries",
                                "bt709",
                                "-color_trc",
                                "bt709",
                                "-movflags",
                                "+faststart",
                                demo.ordner.filePath("f.mp4")};
    for (auto _ : state) {
        if (QProcess::execute("ffmpeg", argumente) != 0) {
            state.SkipWithError("ffmpeg schlug fehl");
            return;
        }
    }
    echtzeit(state);
}
BENCHMARK(ffmpegKommandozeile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
