// The main thread of the real window with every tool on, outside test mode (so the heat tone opens
// PortAudio): how late a 1 ms timer fires while the user takes a photo, stops and starts a
// recording and switches the source (the longest stall and what caused it), and how resident
// memory grows over a long run.
//
// Run by hand, e.g. `taskset -c 0,1 build/bench/bench_fenster`; the soak's length is
// GLIMMWARTE_DAUERLAUF_S seconds (60 by default), the probe's GLIMMWARTE_PROBE_S (20). On a machine
// without a sound card start `jackd --no-realtime -d dummy` first, or the tone opens nothing
// (the counter tonOffen says which).
#include "TempOrdner.h"
#include "audio/PortAudioAusgabe.h"
#include "output/Zeichner.h"
#include "sources/DateiQuelle.h"
#include "state/Studio.h"
#include "tools/Szene.h"
#include "ui/Hauptfenster.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <portaudio.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace glimmwarte;
using Zeit = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double ms(Zeit::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::chrono::seconds sekunden(const char* name, int vorgabe) {
    const char* wert = std::getenv(name);
    const int s = wert ? std::atoi(wert) : 0;
    return std::chrono::seconds(s > 0 ? s : vorgabe);
}

double rssMB() {
    std::ifstream statm("/proc/self/statm");
    long seiten = 0;
    long resident = 0;
    statm >> seiten >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// What the program holds from malloc, in MB: allocated chunks and mapped blocks.
double heapMB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/// The least-squares slope of the samples (minute, MB) from minute `ab` on; 0 for fewer than two.
double anstieg(const std::vector<std::pair<double, double>>& proben, double ab) {
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (const auto& [x, y] : proben) {
        if (x >= ab) {
            n += 1.0;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
    }
    const double nenner = n * sxx - sx * sx;
    return n >= 2.0 && nenner > 0.0 ? (n * sxy - sx * sy) / nenner : 0.0;
}

int stille(const void*, void* ausgabe, unsigned long n, const PaStreamCallbackTimeInfo*,
           PaStreamCallbackFlags, void*) {
    std::fill_n(static_cast<float*>(ausgabe), n, 0.0f);
    return paContinue;
}

/// A demo recording of the synthetic room, 250 frames (10 s) as the scene tool writes it.
std::string demo(const test::TempOrdner& ordner, const std::string& name, std::uint64_t saat) {
    const auto pfad = ordner / name;
    const Szene szene(saat);
    test::aufnahmeSchreiben(pfad, 250, [&](int n) {
        return rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal));
    });
    return pfad.string();
}

/// Ticks of a precise 1 ms timer on the main thread; each tick's lateness is the time since the
/// previous one beyond the interval, i.e. how long the thread was busy with something else. The
/// short interval keeps a stall from hiding in the wait for the next tick.
class Takt {
public:
    static constexpr int intervallMs = 1;

    struct Luecke {
        Zeit::time_point von;
        Zeit::time_point bis;
        double spaetMs() const { return std::max(0.0, ms(bis - von) - intervallMs); }
    };

    Takt() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(intervallMs);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            const Zeit::time_point jetzt = Zeit::now();
            if (_messen) {
                _luecken.push_back({_zuletzt, jetzt});
            }
            _zuletzt = jetzt;
        });
    }
    void starten() {
        _zuletzt = Zeit::now();
        _timer.start();
    }
    void messen(bool an) { _messen = an; }
    void stoppen() { _timer.stop(); }
    const std::vector<Luecke>& luecken() const { return _luecken; }

    const Luecke* schlimmste() const {
        const auto it =
            std::max_element(_luecken.begin(), _luecken.end(),
                             [](const Luecke& a, const Luecke& b) { return a.spaetMs() < b.spaetMs(); });
        return it == _luecken.end() ? nullptr : &*it;
    }
    double perzentil(double p) const {
        std::vector<double> spaet;
        spaet.reserve(_luecken.size());
        for (const Luecke& l : _luecken) {
            spaet.push_back(l.spaetMs());
        }
        if (spaet.empty()) {
            return 0.0;
        }
        std::sort(spaet.begin(), spaet.end());
        const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(spaet.size()))) - 1;
        return spaet[std::min(i, spaet.size() - 1)];
    }

private:
    QTimer _timer;
    Zeit::time_point _zuletzt;
    bool _messen = false;
    std::vector<Luecke> _luecken;
};

/// One user action, timed around the call.
struct Aktion {
    std::string name;
    Zeit::time_point von;
    Zeit::time_point bis;
};

/// A real studio (output and settings in temporary folders, two demo recordings) with its window,
/// started with super-resolution, waterfall, tone and a recording on.
struct Werkbank {
    test::TempOrdner ordner;
    std::string erste = demo(ordner, "demo.yuyv", 0);
    std::string zweite = demo(ordner, "zweite.yuyv", 7);
    PortAudioAusgabe* ton = nullptr;
    std::unique_ptr<Studio> studio;
    std::unique_ptr<Hauptfenster> fenster;
    std::vector<Aktion> aktionen;

    Werkbank() {
        StudioTeile teile;
        // Not GLIMMWARTE_TEST: the real settings path (redirected in main) and the real sound.
        teile.umgebung = {{"GLIMMWARTE_ORDNER", QString::fromStdString((ordner / "ablage").string())},
                          {"GLIMMWARTE_QUELLE", QString::fromStdString(erste)}};
        auto ausgabe = std::make_unique<PortAudioAusgabe>();
        ton = ausgabe.get();
        teile.tonausgabe = std::move(ausgabe);
        studio = std::make_unique<Studio>(std::move(teile));
        fenster = std::make_unique<Hauptfenster>(*studio);
        fenster->show();
        tun("starten", [this] { studio->starten(); });
        tun("superres", [this] { studio->superresSetzen(true); });
        tun("wasserfall", [this] { studio->wasserfallSetzen(true); });
        tun("tonAn", [this] { studio->tonSetzen(true); });
        tun("aufnahmeAn", [this] { studio->aufnahmeStarten(); });
    }

    ~Werkbank() {
        tun("herunterfahren", [this] { studio->herunterfahren(); });
        fenster.reset();
        studio.reset();
    }

    void tun(const std::string& name, const std::function<void()>& was) {
        const Zeit::time_point von = Zeit::now();
        was();
        aktionen.push_back({name, von, Zeit::now()});
    }

    /// `was` at `nach` after the loop started.
    void planen(std::chrono::milliseconds nach, const std::string& name, std::function<void()> was) {
        QTimer::singleShot(nach, Qt::PreciseTimer, fenster.get(),
                           [this, name, was = std::move(was)] { tun(name, was); });
    }

    void quelleWechseln() {
        studio->quelleWechseln(std::make_shared<DateiQuelle>(std::filesystem::path(zweite)));
    }

    /// Runs the main thread's event loop for `dauer`.
    static void laufen(std::chrono::milliseconds dauer) {
        QEventLoop schleife;
        QTimer::singleShot(dauer, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
        schleife.exec();
    }

    /// The action during `luecke`, the one with the longest overlap; else the last one before it,
    /// with how long before.
    std::string ursache(const Takt::Luecke& luecke) const {
        const Aktion* beste = nullptr;
        Zeit::duration ueberlappung{0};
        const Aktion* davor = nullptr;
        for (const Aktion& a : aktionen) {
            const Zeit::duration u = std::min(a.bis, luecke.bis) - std::max(a.von, luecke.von);
            if (u > ueberlappung) {
                ueberlappung = u;
                beste = &a;
            }
            if (a.bis <= luecke.von && (!davor || a.bis > davor->bis)) {
                davor = &a;
            }
        }
        if (beste) {
            return beste->name;
        }
        if (davor) {
            return "keine Aktion (" + std::to_string(static_cast<int>(ms(luecke.von - davor->bis))) +
                   " ms nach " + davor->name + ")";
        }
        return "keine Aktion";
    }

    double dauerMs(const std::string& name) const {
        double d = 0.0;
        for (const Aktion& a : aktionen) {
            if (a.name == name) {
                d = std::max(d, ms(a.bis - a.von));
            }
        }
        return d;
    }
};

/// The longest stall and its cause while photo, recording stop and start, a source switch and
/// the tone off and on again happen during a run with every tool on; for each action its call's
/// duration and the stall it caused.
void Stockung(benchmark::State& state) {
    const auto dauer = sekunden("GLIMMWARTE_PROBE_S", 20);
    const std::vector<std::string> namen{"foto",           "aufnahmeStoppen", "aufnahmeStarten",
                                         "quelleWechseln", "tonAus",          "tonWiederAn"};
    for (auto _ : state) {
        auto bank = std::make_unique<Werkbank>();
        Takt takt;
        takt.starten();
        // The first two seconds fill the stack and paint the window for the first time.
        QTimer::singleShot(2s, [&] { takt.messen(true); });
        const std::vector<std::function<void()>> taten{
            [&] { bank->studio->foto(); },
            [&] { bank->studio->aufnahmeStoppen(); },
            [&] { bank->studio->aufnahmeStarten(); },
            [&] { bank->quelleWechseln(); },
            [&] { bank->studio->tonSetzen(false); },
            [&] { bank->studio->tonSetzen(true); },
        };
        const auto schritt = std::chrono::duration_cast<std::chrono::milliseconds>(dauer - 2s) /
                             static_cast<int>(namen.size() + 1);
        for (std::size_t i = 0; i < namen.size(); ++i) {
            bank->planen(2s + static_cast<int>(i + 1) * schritt, namen[i], taten[i]);
        }
        Werkbank::laufen(std::chrono::duration_cast<std::chrono::milliseconds>(dauer));
        takt.stoppen();

        const Takt::Luecke* schlimmste = takt.schlimmste();
        state.counters["laengsteStockungMs"] = schlimmste ? schlimmste->spaetMs() : 0.0;
        state.counters["p99Ms"] = takt.perzentil(0.99);
        state.counters["p50Ms"] = takt.perzentil(0.50);
        state.counters["takte"] = static_cast<double>(takt.luecken().size());
        std::map<std::string, double> stockung;
        for (const Takt::Luecke& l : takt.luecken()) {
            const std::string u = bank->ursache(l);
            const std::string schluessel = u.rfind("keine Aktion", 0) == 0 ? "ohneAktion" : u;
            stockung[schluessel] = std::max(stockung[schluessel], l.spaetMs());
        }
        state.counters["ohneAktionStockungMs"] = stockung["ohneAktion"];
        for (const std::string& name : namen) {
            state.counters[name + "Ms"] = bank->dauerMs(name);
            state.counters[name + "StockungMs"] = stockung[name];
        }
        // Before the loop ran, so no tick measured them; only the call's duration.
        state.counters["tonAnMs"] = bank->dauerMs("tonAn");
        state.counters["aufnahmeAnMs"] = bank->dauerMs("aufnahmeAn");
        state.counters["tonOffen"] = bank->ton->offen() ? 1.0 : 0.0;
        state.SetLabel("schlimmste bei " + (schlimmste ? bank->ursache(*schlimmste) : std::string("-")));
        bank.reset();
    }
}
BENCHMARK(Stockung)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The parts of the two slowest calls on the main thread, each timed alone (median of five): a
/// photo (drawing the 1024 × 768 picture, encoding and writing the PNG, the whole save) and the
/// heat tone's PortAudio calls, as `tonSetzen(true)` and `tonSetzen(false)` make them.
void Zerlegung(benchmark::State& state) {
    constexpr int mal = 5;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::map<std::string, std::vector<double>> zeiten;
    const auto messen = [&](const std::string& name, const std::function<void()>& was) {
        const Zeit::time_point von = Zeit::now();
        was();
        zeiten[name].push_back(ms(Zeit::now() - von));
    };
    for (auto _ : state) {
        auto bank = std::make_unique<Werkbank>();
        Werkbank::laufen(2s);
        const auto lauf = bank->studio->verarbeiter()->veroeffentlichung();
        if (!lauf) {
            state.SkipWithError("kein Bild veröffentlicht");
            return;
        }
        const QString ordner = QString::fromStdString((bank->ordner / "zerlegung").string());
        QDir().mkpath(ordner);
        const QSize format = Zeichner::grossFormat(lauf->darstellung.ausrichtung);
        for (int i = 0; i < mal; ++i) {
            QImage bild(format, QImage::Format_RGB32);
            messen("fotoZeichnenMs", [&] {
                QPainter maler(&bild);
                Zeichner::gross(maler, format.width(), format.height(), lauf->anzeige, lauf->darstellung);
            });
            messen("fotoPngMs", [&] {
                QImageWriter schreiber(ordner + QStringLiteral("/probe.png"), "png");
                schreiber.write(bild);
            });
            // The same at zlib level 1 (Qt's PNG quality 80), for comparison.
            messen("fotoPngStufe1Ms", [&] {
                QImageWriter schreiber(ordner + QStringLiteral("/stufe1.png"), "png");
                schreiber.setQuality(80);
                schreiber.write(bild);
            });
            state.counters["fotoPngKB"] =
                static_cast<double>(QFileInfo(ordner + "/probe.png").size()) / 1024.0;
            state.counters["fotoPngStufe1KB"] =
                static_cast<double>(QFileInfo(ordner + "/stufe1.png").size()) / 1024.0;
            messen("fotoSichernMs", [&] {
                Zeichner::fotoSichern(lauf->anzeige, lauf->bild, lauf->darstellung, ordner,
                                      QStringLiteral("ganz%1").arg(i));
            });
        }
        bank.reset();

        // The tone's output alone, with its PortAudio calls one by one.
        for (int i = 0; i < mal; ++i) {
            PaStream* strom = nullptr;
            messen("paInitialisierenMs", [] { Pa_Initialize(); });
            const PaDeviceIndex geraet = Pa_GetDefaultOutputDevice();
            const PaDeviceInfo* info = geraet == paNoDevice ? nullptr : Pa_GetDeviceInfo(geraet);
            if (info) {
                PaStreamParameters parameter{};
                parameter.device = geraet;
                parameter.channelCount = 1;
                parameter.sampleFormat = paFloat32;
                parameter.suggestedLatency = info->defaultLowOutputLatency;
                messen("paOeffnenMs", [&] {
                    Pa_OpenStream(&strom, nullptr, &parameter, info->defaultSampleRate,
                                  paFramesPerBufferUnspecified, paNoFlag, stille, nullptr);
                });
                messen("paStartenMs", [&] { Pa_StartStream(strom); });
                std::this_thread::sleep_for(200ms);
                messen("paAnhaltenMs", [&] { Pa_StopStream(strom); });
                messen("paSchliessenMs", [&] { Pa_CloseStream(strom); });
            }
            messen("paBeendenMs", [] { Pa_Terminate(); });
            state.counters["paGeraet"] = info ? 1.0 : 0.0;
        }
    }
    // The first call apart: it pays what the process does once (loading image format plugins).
    for (const auto& [name, werte] : zeiten) {
        state.counters[name] = median(werte);
        state.counters["erst_" + name] = werte.front();
    }
}
BENCHMARK(Zerlegung)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Resident memory (and the heap's allocated bytes, which tell growth of live data from growth of
/// the heap's free space) over a long run with every tool on: after the first minute and at the end.
/// With room on the disk one recording runs throughout, else it is restarted every minute and the
/// finished file removed; GLIMMWARTE_DAUERLAUF_OHNE_AUFNAHME=1 runs without, to tell its share.
void Dauerlauf(benchmark::State& state) {
    const auto dauer = sekunden("GLIMMWARTE_DAUERLAUF_S", 60);
    // The first sample after a minute, or halfway through a shorter run.
    const auto anlauf = std::min<std::chrono::seconds>(60s, dauer / 2);
    for (auto _ : state) {
        auto bank = std::make_unique<Werkbank>();
        const auto ablage = bank->ordner / "ablage";
        // 4 Mbit/s (0.5 MB/s) for the whole run, twice over and 500 MB to spare.
        const double brauchtMB = 2.0 * 0.5 * static_cast<double>(dauer.count()) + 500.0;
        const bool durchgehend =
            static_cast<double>(std::filesystem::space(bank->ordner.pfad()).available) / (1024.0 * 1024.0) >
            brauchtMB;
        const char* ohne = std::getenv("GLIMMWARTE_DAUERLAUF_OHNE_AUFNAHME");
        const bool aufnehmen = !(ohne && std::string(ohne) == "1");
        if (!aufnehmen) {
            bank->studio->aufnahmeStoppen();
        }
        Takt takt;
        takt.starten();
        QTimer::singleShot(2s, [&] { takt.messen(true); });
        double rssAnlauf = 0.0;
        double heapAnlauf = 0.0;
        QTimer::singleShot(anlauf, [&] {
            rssAnlauf = rssMB();
            heapAnlauf = heapMB();
        });
        // Every ten seconds as well, for the trend after the first minute.
        const Zeit::time_point beginn = Zeit::now();
        std::vector<std::pair<double, double>> proben;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            proben.emplace_back(std::chrono::duration<double>(Zeit::now() - beginn).count() / 60.0, rssMB());
        });
        probe.start(10s);
        QTimer neuStart;
        if (aufnehmen && !durchgehend) {
            QObject::connect(&neuStart, &QTimer::timeout, [&] {
                bank->studio->aufnahmeStoppen();
                // Names sort by time: the newest is the video just stopped, still being finished.
                std::vector<std::filesystem::path> videos;
                for (const auto& e : std::filesystem::directory_iterator(ablage)) {
                    if (e.path().extension() == ".mp4") {
                        videos.push_back(e.path());
                    }
                }
                std::sort(videos.begin(), videos.end());
                for (std::size_t i = 0; i + 1 < videos.size(); ++i) {
                    std::error_code egal;
                    std::filesystem::remove(videos[i], egal);
                }
                bank->studio->aufnahmeStarten();
            });
            neuStart.start(60s);
        }
        Werkbank::laufen(std::chrono::duration_cast<std::chrono::milliseconds>(dauer));
        const double rssEnde = rssMB();
        const double heapEnde = heapMB();
        probe.stop();
        takt.stoppen();
        neuStart.stop();

        state.counters["rssNachAnlaufMB"] = rssAnlauf;
        state.counters["rssEndeMB"] = rssEnde;
        state.counters["wachstumMB"] = rssEnde - rssAnlauf;
        state.counters["heapNachAnlaufMB"] = heapAnlauf;
        state.counters["heapEndeMB"] = heapEnde;
        state.counters["heapWachstumMB"] = heapEnde - heapAnlauf;
        state.counters["anstiegMBjeMin"] = anstieg(proben, static_cast<double>(anlauf.count()) / 60.0);
        double hoechste = 0.0;
        for (const auto& [minute, mb] : proben) {
            hoechste = std::max(hoechste, mb);
        }
        state.counters["rssHoechstMB"] = std::max(hoechste, rssEnde);
        state.counters["anlaufS"] = static_cast<double>(anlauf.count());
        state.counters["dauerS"] = static_cast<double>(dauer.count());
        const Takt::Luecke* schlimmste = takt.schlimmste();
        state.counters["laengsteStockungMs"] = schlimmste ? schlimmste->spaetMs() : 0.0;
        state.counters["p99Ms"] = takt.perzentil(0.99);
        state.counters["tonOffen"] = bank->ton->offen() ? 1.0 : 0.0;
        state.SetLabel(!aufnehmen    ? "ohne Aufnahme"
                       : durchgehend ? "eine Aufnahme durchgehend"
                                     : "Aufnahme jede Minute neu");
        bank.reset();
    }
}
BENCHMARK(Dauerlauf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
