// Per-frame cost of the stacker and the waterfall, each beside the arithmetic written out
// straightforwardly (one pixel and one displacement at a time, full sorts) in the same run; and
// the heat tone's render callback, sounding and long silent.

#include "processing/Klangzustand.h"
#include "processing/Linie.h"
#include "processing/Palette.h"
#include "processing/Stapler.h"
#include "processing/Testbilder.h"
#include "processing/Wasserfall.h"
#include "processing/Wortgetreu.h"

#include <benchmark/benchmark.h>

using namespace glimmwarte;

namespace {

// A few moving, noisy frames of a structured scene, fed in turn.
std::vector<std::vector<float>> bildfolge() {
    const auto szene = testbilder::szene();
    const float bewegung[][2] = {{0.0f, 0.0f}, {0.6f, 0.3f}, {1.3f, -0.4f}, {-0.8f, 1.1f}};
    std::vector<std::vector<float>> folge;
    std::uint32_t seed = 1;
    for (const auto& b : bewegung) {
        folge.push_back(testbilder::verrauscht(testbilder::verschoben(szene, b[0], b[1]), 2.0f, seed++));
    }
    return folge;
}

void StaplerHinzu(benchmark::State& state) {
    const auto folge = bildfolge();
    Stapler s;
    s.hinzu(folge[0]);
    std::size_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.hinzu(folge[i++ % folge.size()]).data());
    }
}
BENCHMARK(StaplerHinzu)->Unit(benchmark::kMicrosecond);

void StaplerHinzuAusgeschrieben(benchmark::State& state) {
    const auto folge = bildfolge();
    wortgetreu::Stapler s;
    s.hinzu(folge[0]);
    std::size_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.hinzu(folge[i++ % folge.size()]).data());
    }
}
BENCHMARK(StaplerHinzuAusgeschrieben)->Unit(benchmark::kMicrosecond);

// The pipeline's waterfall: the default line of 224 samples, a ring full with 250 rows.
struct Wasserfalllage {
    std::vector<std::vector<float>> linien;
    Wasserfall w{256, 250};
    Farbtabelle tabelle = Palette(Palette::eisen).tabelle();

    Wasserfalllage() {
        for (const auto& bild : bildfolge()) {
            linien.push_back(Linie::abtasten(bild, 256, 192, {16, 96}, {239, 96}));
        }
        for (int k = 0; k < 250; ++k) {
            w.hinzu(linien[k % linien.size()]);
        }
    }
};

void WasserfallHinzuBgra(benchmark::State& state) {
    Wasserfalllage l;
    std::size_t i = 0;
    for (auto _ : state) {
        l.w.hinzu(l.linien[i++ % l.linien.size()]);
        benchmark::DoNotOptimize(l.w.bgra(l.tabelle));
    }
}
BENCHMARK(WasserfallHinzuBgra)->Unit(benchmark::kMicrosecond);

void WasserfallHinzuBgraSortiert(benchmark::State& state) {
    Wasserfalllage l;
    std::size_t i = 0;
    for (auto _ : state) {
        l.w.hinzu(l.linien[i++ % l.linien.size()]);
        std::vector<float> bild;
        for (int j = 0; j < l.w.anzahl(); ++j) {
            const auto z = l.w.zeile(j);
            bild.insert(bild.end(), z.begin(), z.end());
        }
        benchmark::DoNotOptimize(wortgetreu::wasserfallBgra(bild, l.tabelle));
    }
}
BENCHMARK(WasserfallHinzuBgraSortiert)->Unit(benchmark::kMicrosecond);

// One callback of 512 samples at 48 kHz. Silent (argument 0), the amplitude has decayed for a
// minute first; it must cost no more than sounding (argument 1).
void Rendern(benchmark::State& state) {
    const float lautstaerke = state.range(0) == 0 ? 0.0f : 0.25f;
    Klangzustand klang;
    klang.amplitude = 0.25f;
    std::vector<float> puffer(512);
    rendern(klang, 440.0f, lautstaerke, nullptr, 48'000 * 60);
    for (auto _ : state) {
        rendern(klang, 440.0f, lautstaerke, puffer.data(), puffer.size());
        benchmark::DoNotOptimize(puffer.data());
    }
}
BENCHMARK(Rendern)->ArgName("klingt")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
