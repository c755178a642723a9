// A recording with every tool on, in the real window of 1600 × 1000 on the demo at 25 fps: the
// frames the pipeline handed to the recorder against the frames the recorder took (the rest it
// dropped, finding the encoder's queue full or their slot taken), and the process's CPU over the recording.
//
// Run by hand, on the cores a laptop would have and on a display, e.g.
//   Xvfb :93 & DISPLAY=:93 QT_QPA_PLATFORM=xcb taskset -c 2,3 build/bench/bench_mitschnitt
// The recording lasts GLIMMWARTE_MITSCHNITT_S seconds (60 by default); without a platform named
// it draws offscreen.
#include "TempOrdner.h"
#include "frames/RohRahmen.h"
#include "output/Aufnahme.h"
#include "state/Studio.h"
#include "tools/Szene.h"
#include "ui/Hauptfenster.h"

#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

using namespace glimmwarte;
using namespace std::chrono_literals;

namespace {

/// Counts the frames the pipeline hands over and passes them on to the recorder.
class Zaehler final : public Aufnehmer {
public:
    explicit Zaehler(std::shared_ptr<Aufnehmer> weiter) : _weiter(std::move(weiter)) {}
    void anhaengen(const Anzeigebild& anzeige, const HikBild& roh, const Darstellung& darstellung) override {
        ++angeboten;
        _weiter->anhaengen(anzeige, roh, darstellung);
    }
    std::atomic<std::int64_t> angeboten{0};

private:
    std::shared_ptr<Aufnehmer> _weiter;
};

void laufen(std::chrono::milliseconds dauer) {
    QEventLoop schleife;
    QTimer::singleShot(dauer, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
    schleife.exec();
}

double cpuSekunden() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

void Mitschnitt(benchmark::State& state) {
    const char* wert = std::getenv("GLIMMWARTE_MITSCHNITT_S");
    const auto dauer = std::chrono::seconds(wert && std::atoi(wert) > 0 ? std::atoi(wert) : 60);
    for (auto _ : state) {
        test::TempOrdner ordner;
        const auto demo = ordner / "demo.yuyv";
        const Szene szene(0);
        test::aufnahmeSchreiben(demo, 250, [&](int n) {
            return rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal));
        });
        StudioTeile teile;
        teile.umgebung = {{"GLIMMWARTE_TEST", "1"},
                          {"GLIMMWARTE_ORDNER", QString::fromStdString((ordner / "ablage").string())},
                          {"GLIMMWARTE_QUELLE", QString::fromStdString(demo.string())}};
        Studio studio(std::move(teile));
        Hauptfenster fenster(studio);
        fenster.resize(1600, 1000);
        fenster.show();
        studio.starten();
        studio.superresSetzen(true);
        studio.wasserfallSetzen(true);
        studio.tonSetzen(true);
        laufen(3s);

        studio.aufnahmeStarten();
        const auto aufnahme = std::dynamic_pointer_cast<Aufnahme>(studio.verarbeiter()->aufnahme());
        if (!aufnahme) {
            state.SkipWithError("keine Aufnahme");
            return;
        }
        auto zaehler = std::make_shared<Zaehler>(aufnahme);
        studio.verarbeiter()->aufnahme(zaehler);
        // A frame already on its way to the recorder when the counter came in may be counted on
        // one side only: the two counts can differ by one at either end.
        const std::int64_t vorher = aufnahme->bilder();
        const double cpuVorher = cpuSekunden();
        laufen(dauer);
        const double cpu = cpuSekunden() - cpuVorher;
        studio.verarbeiter()->aufnahme(aufnahme);
        const std::int64_t genommen = aufnahme->bilder() - vorher;
        studio.aufnahmeStoppen();
        while (!aufnahme->fertig()) {
            laufen(50ms);
        }
        studio.herunterfahren();

        state.counters["angeboten"] = static_cast<double>(zaehler->angeboten.load());
        state.counters["genommen"] = static_cast<double>(genommen);
        state.counters["verworfen"] = static_cast<double>(zaehler->angeboten.load() - genommen);
        state.counters["cpuProzent"] = 100.0 * cpu / static_cast<double>(dauer.count());
    }
}
BENCHMARK(Mitschnitt)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
