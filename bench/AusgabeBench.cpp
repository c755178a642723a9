// The annotated picture and the recorder's hand-off, each on the source's thread per frame, the
// live encoder alone, the video verb as a whole, the fast-start copy, and a recording in real time
// and over half an hour.
#include "output/Aufnahme.h"
#include "output/Schnellstart.h"
#include "output/VideoSchreiber.h"
#include "output/Zeichner.h"
#include "processing/Zeichner.h"
#include "tools/Szene.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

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

/// CPU seconds of the whole process so far, every thread included.
double cpuSekunden() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(r.ru_utime) + s(r.ru_stime);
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

/// The live encoder alone on the annotated demo pictures: colour conversion and H.264 of ten
/// seconds, 50 pictures drawn beforehand five times over, handed over as fast as the encoder's
/// queue takes them. The counter `kern_prozent` is the share of one core that 25 such pictures a
/// second take (the process's CPU, the encoder's threads included, and the copy of each picture
/// into the writer's frame).
void liveKodieren(benchmark::State& state) {
    Darstellung d;
    std::vector<QImage> bilder;
    for (int n = 0; n < 50; ++n) {
        const HikBild bild = szenenbild(n);
        QImage ziel(VideoSchreiber::breite, VideoSchreiber::hoehe, QImage::Format_RGB32);
        QPainter p(&ziel);
        Zeichner::gross(p, VideoSchreiber::breite, VideoSchreiber::hoehe, vollesBild(bild, d), d);
        p.end();
        bilder.push_back(std::move(ziel));
    }
    QTemporaryDir ordner;
    double cpu = 0;
    std::int64_t kodiert = 0;
    for (auto _ : state) {
        auto s = VideoSchreiber::oeffnen(ordner.filePath("l.mp4").toStdString());
        if (!s) {
            state.SkipWithError(s.fehler().c_str());
            return;
        }
        const double vorher = cpuSekunden();
        constexpr std::size_t anzahl = 250;
        for (std::size_t n = 0; n < anzahl; ++n) {
            const auto f = s.wert()->flaeche();
            if (!f) {
                state.SkipWithError("keine Zeichenfläche");
                return;
            }
            for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
                std::memcpy(f->daten + static_cast<std::ptrdiff_t>(y) * f->zeilenBytes,
                            bilder[n % bilder.size()].constScanLine(y), 4 * VideoSchreiber::breite);
            }
            s.wert()->uebergeben(static_cast<std::int64_t>(n), true);
        }
        s.wert()->warteBisFrei();
        cpu += cpuSekunden() - vorher;
        kodiert += static_cast<std::int64_t>(anzahl);
        std::promise<std::optional<std::string>> ende;
        s.wert()->abschliessen([&](std::optional<std::string> fehler) { ende.set_value(std::move(fehler)); });
        if (const auto fehler = ende.get_future().get()) {
            state.SkipWithError(fehler->c_str());
            return;
        }
    }
    state.counters["cpu_ms_je_bild"] = 1e3 * cpu / static_cast<double>(kodiert);
    state.counters["kern_prozent"] = 100.0 * 25.0 * cpu / static_cast<double>(kodiert);
}
BENCHMARK(liveKodieren)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Ten seconds of noise at the full bit rate, a keyframe every second, as the live writer makes
/// them; gives the file or an empty path.
std::filesystem::path zehnSekundenRauschen(const std::filesystem::path& ordner) {
    const std::filesystem::path pfad = ordner / "rauschen.mp4";
    auto schreiber = VideoSchreiber::oeffnen(pfad);
    if (!schreiber) {
        return {};
    }
    std::minstd_rand zufall(1);
    for (int slot = 0; slot < 250; ++slot) {
        const auto f = schreiber.wert()->flaeche();
        if (!f) {
            return {};
        }
        for (int y = 0; y < VideoSchreiber::hoehe; ++y) {
            std::uint8_t* zeile = f->daten + static_cast<std::ptrdiff_t>(y) * f->zeilenBytes;
            for (int x = 0; x < 4 * VideoSchreiber::breite; ++x) {
                zeile[x] = static_cast<std::uint8_t>(zufall());
            }
        }
        schreiber.wert()->uebergeben(slot, true);
    }
    std::promise<std::optional<std::string>> ende;
    schreiber.wert()->abschliessen(
        [&](std::optional<std::string> fehler) { ende.set_value(std::move(fehler)); });
    return ende.get_future().get() ? std::filesystem::path() : pfad;
}

/// The packets of `quelle` `mal` times one after the other, in a fragmented file as a live
/// recording leaves it.
bool aneinanderreihen(const std::filesystem::path& quelle, int mal, const std::filesystem::path& ziel) {
    AVFormatContext* ein = nullptr;
    if (avformat_open_input(&ein, quelle.c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    const ffmpeg::Eingabe eingabe(ein);
    AVFormatContext* aus = nullptr;
    avformat_alloc_output_context2(&aus, nullptr, "mp4", ziel.c_str());
    const ffmpeg::Format ausgabe(aus);
    AVStream* strom = aus == nullptr ? nullptr : avformat_new_stream(aus, nullptr);
    const ffmpeg::Paket paket(av_packet_alloc());
    bool gut = strom != nullptr && paket &&
               avcodec_parameters_copy(strom->codecpar, ein->streams[0]->codecpar) >= 0 &&
               avio_open(&aus->pb, aus->url, AVIO_FLAG_WRITE) >= 0;
    if (gut) {
        strom->time_base = ein->streams[0]->time_base;
    }
    ffmpeg::Woerterbuch optionen;
    av_dict_set(&optionen.d, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
    gut = gut && avformat_write_header(aus, &optionen.d) >= 0;
    std::int64_t ende = 0;
    for (int k = 0; gut && k < mal; ++k) {
        const std::int64_t versatz = ende;
        gut = av_seek_frame(ein, 0, 0, AVSEEK_FLAG_BACKWARD) >= 0;
        while (gut && av_read_frame(ein, paket.get()) >= 0) {
            av_packet_rescale_ts(paket.get(), ein->streams[0]->time_base, strom->time_base);
            paket->pts += versatz;
            paket->dts += versatz;
            paket->pos = -1;
            paket->stream_index = 0;
            ende = std::max(ende, paket->pts + paket->duration);
            gut = av_write_frame(aus, paket.get()) >= 0;
            av_packet_unref(paket.get());
        }
    }
    return gut && av_write_trailer(aus) >= 0;
}

void schnellstart(benchmark::State& state) {
    // A ten-minute recording: 15000 pictures.
    QTemporaryDir ordner;
    const std::filesystem::path dort = ordner.path().toStdString();
    const std::filesystem::path stueck = zehnSekundenRauschen(dort);
    const std::filesystem::path vorlage = dort / "vorlage.mp4";
    if (stueck.empty() || !aneinanderreihen(stueck, 60, vorlage)) {
        state.SkipWithError("the fragmented file could not be made");
        return;
    }
    const std::filesystem::path video = dort / "video.mp4";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(vorlage, video, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (const auto fehler = schnellstartMachen(video, 0, AVRational{1, 25})) {
            state.SkipWithError(fehler->c_str());
            return;
        }
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(video)) / 1e6;
}
BENCHMARK(schnellstart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Twenty-five different frames of the scene with everything drawn on them.
std::vector<std::pair<HikBild, Anzeigebild>> szenenfolge(const Darstellung& d) {
    std::vector<std::pair<HikBild, Anzeigebild>> folge;
    for (int n = 0; n < 25; ++n) {
        HikBild bild = szenenbild(n);
        Anzeigebild a = vollesBild(bild, d);
        folge.emplace_back(std::move(bild), std::move(a));
    }
    return folge;
}

/// Where the recording benchmarks write: a real disk, which the temporary folder may not be
/// (tmpfs), so the current folder unless GLIMMWARTE_BENCH_ORDNER names another.
QString benchOrdner() {
    const QString dort = qEnvironmentVariable("GLIMMWARTE_BENCH_ORDNER", QDir::currentPath());
    return dort + QStringLiteral("/glimmwarte-bench-XXXXXX");
}

/// A live recording with its raw copy at 25 frames a second on the real clock, as the source's
/// thread feeds it, for `range(0)` seconds: the counters say how many frames the recorder took of
/// those offered while its files are synced to the disk every two seconds. Run it pinned to two
/// cores (taskset -c 0,1).
void echtzeitMitAbgleich(benchmark::State& state) {
    using namespace std::chrono_literals;
    const Darstellung d;
    const auto folge = szenenfolge(d);
    QTemporaryDir ordner(benchOrdner());
    for (auto _ : state) {
        auto aufnahme = Aufnahme::anlegen(ordner.filePath("e.mp4").toStdString(),
                                          std::filesystem::path(ordner.filePath("e.yuyv").toStdString()));
        if (!aufnahme) {
            state.SkipWithError(aufnahme.fehler().c_str());
            return;
        }
        const auto beginn = std::chrono::steady_clock::now();
        const std::int64_t angeboten = state.range(0) * 25;
        std::chrono::nanoseconds laengstes{0};
        for (std::int64_t n = 0; n < angeboten; ++n) {
            std::this_thread::sleep_until(beginn + n * 40ms);
            const auto& [bild, a] = folge[static_cast<std::size_t>(n % 25)];
            const auto vorher = std::chrono::steady_clock::now();
            aufnahme.wert()->anhaengen(a, bild, d);
            laengstes = std::max(laengstes, std::chrono::steady_clock::now() - vorher);
        }
        std::promise<void> ende;
        aufnahme.wert()->beenden(
            [&](const std::filesystem::path&, std::int64_t, std::optional<std::string> f) {
                if (f) {
                    state.SkipWithError(f->c_str());
                }
                ende.set_value();
            });
        ende.get_future().wait();
        state.counters["angeboten"] = static_cast<double>(angeboten);
        state.counters["genommen"] = static_cast<double>(aufnahme.wert()->bilder());
        state.counters["verworfen"] = static_cast<double>(angeboten - aufnahme.wert()->bilder());
        state.counters["laengstes_anhaengen_ms"] =
            std::chrono::duration<double, std::milli>(laengstes).count();
    }
}
BENCHMARK(echtzeitMitAbgleich)->Arg(60)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long seiten = 0;
    long resident = 0;
    statm >> seiten >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

/// `range(0)` minutes of live recording, as fast as the encoder takes the pictures (the clock
/// is set, 40 ms a frame): the recorder's resident memory after the first minute and at the end.
void dauerlauf(benchmark::State& state) {
    using namespace std::chrono_literals;
    const Darstellung d;
    const auto folge = szenenfolge(d);
    QTemporaryDir ordner(benchOrdner());
    for (auto _ : state) {
        auto uhr = std::make_shared<GestellteAufnahmeuhr>();
        auto aufnahme = Aufnahme::anlegen(ordner.filePath("d.mp4").toStdString(), std::nullopt, uhr);
        if (!aufnahme) {
            state.SkipWithError(aufnahme.fehler().c_str());
            return;
        }
        const std::int64_t bilder = state.range(0) * 60 * 25;
        double nachEinerMinute = 0;
        double hoechstens = 0;
        for (std::int64_t n = 0; n < bilder; ++n) {
            uhr->stellen(n * 40ms);
            const auto& [bild, a] = folge[static_cast<std::size_t>(n % 25)];
            aufnahme.wert()->anhaengen(a, bild, d);
            aufnahme.wert()->warteAufKodierer();
            if (n == 60 * 25) {
                nachEinerMinute = residentMB();
            }
            if (n % 250 == 0 && n > 60 * 25) {
                hoechstens = std::max(hoechstens, residentMB());
            }
        }
        const double amEnde = residentMB();
        state.counters["bilder"] = static_cast<double>(aufnahme.wert()->bilder());
        std::promise<void> ende;
        aufnahme.wert()->beenden([&](const std::filesystem::path&, std::int64_t, std::optional<std::string>) {
            ende.set_value();
        });
        ende.get_future().wait();
        state.counters["MB_nach_1_min"] = nachEinerMinute;
        state.counters["MB_am_ende"] = amEnde;
        state.counters["MB_zuwachs_hoechstens"] = std::max(hoechstens, amEnde) - nachEinerMinute;
        state.counters["video_MB"] =
            static_cast<double>(std::filesystem::file_size(ordner.filePath("d.mp4").toStdString())) / 1e6;
    }
}
BENCHMARK(dauerlauf)->Arg(30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
