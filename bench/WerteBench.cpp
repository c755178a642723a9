// The frame loop of `werte` over a recording of 2,500 synthetic frames, on one thread and on the
// cores the process may use (and the steps between), timed by the wall clock.
#include "tools/Kerne.h"
#include "tools/Szene.h"
#include "tools/Werteliste.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ostream>
#include <streambuf>

using namespace glimmwarte;

namespace {

constexpr int bilder = 2500;

// The recording in memory, made once: the verb maps its file, which reads the same.
const Rohdatei& aufnahme() {
    static const Rohdatei datei = [] {
        const Szene szene;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(bilder) * HikBild::rohBytes);
        for (int n = 0; n < bilder; ++n) {
            const auto rahmen = rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal));
            bytes.insert(bytes.end(), rahmen.begin(), rahmen.end());
        }
        return Rohdatei(Bytepuffer(std::move(bytes)));
    }();
    return datei;
}

// Standard output that keeps nothing but the count, so that only the loop is timed.
class Zaehler : public std::streambuf {
public:
    std::int64_t bytes = 0;

protected:
    int_type overflow(int_type c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
};

void werte(benchmark::State& state) {
    const Rohdatei& datei = aufnahme();
    const auto faeden = static_cast<int>(state.range(0));
    Zaehler zaehler;
    std::ostream aus(&zaehler);
    for (auto _ : state) {
        werteSchreiben(datei, aus, faeden);
    }
    state.SetItemsProcessed(state.iterations() * bilder);
    state.counters["bytes"] =
        static_cast<double>(zaehler.bytes / std::max<std::int64_t>(state.iterations(), 1));
}

void faedenWahl(benchmark::internal::Benchmark* b) {
    const int kerne = nutzbareKerne();
    for (int f = 1; f < kerne; f *= 2) {
        b->Arg(f);
    }
    b->Arg(kerne);
}

} // namespace

BENCHMARK(werte)->ArgName("faeden")->Apply(faedenWahl)->UseRealTime()->Unit(benchmark::kMillisecond);
