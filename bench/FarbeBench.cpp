// Colouring: a camera frame in two orientations, a 512 × 384 float image, building a palette table.
#include "processing/Einfaerben.h"
#include "processing/Palette.h"
#include "tools/Szene.h"

#include <benchmark/benchmark.h>

using namespace glimmwarte;

namespace {

// Times the colouring of thermal frames and the building of a palette's table, each apart from the
// other. The inputs (scene frame, table, orientation) are made before the timed loop, so an
// iteration covers one call and the release of its result, and DoNotOptimize keeps that result
// from being discarded. The scene's seed and frame number are fixed, so runs stay comparable.
HikBild szenenBild() {
    const Szene szene(7);
    return *HikBild::dekodieren(rohRahmen(szene.werte(3), szene.kennzeile(3, Kennzeile::Marke::normal)), 512);
}

void BM_EinfaerbenBgra(benchmark::State& state) {
    const HikBild bild = szenenBild();
    const Farbtabelle tabelle = Palette(Palette::eisen).tabelle();
    const Ausrichtung ausrichtung(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        auto bgra = Einfaerben::bgra(bild, tabelle, true, ausrichtung);
        benchmark::DoNotOptimize(bgra);
    }
}
BENCHMARK(BM_EinfaerbenBgra)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Unstretched with two dead pixels at 0 and 65535: the display range spans all 16 bits.
void BM_EinfaerbenBgraTotePixel(benchmark::State& state) {
    const Szene szene(7);
    auto werte = szene.werte(3);
    // Samples are indexed row times 256 plus column, so this is column 50 of row 50, index 12850.
    werte[50 * 256 + 50] = 0;
    werte[120 * 256 + 200] = 65535;
    const HikBild bild = *HikBild::dekodieren(rohRahmen(werte), 512);
    const Farbtabelle tabelle = Palette(Palette::eisen).tabelle();
    for (auto _ : state) {
        auto bgra = Einfaerben::bgra(bild, tabelle, false, Ausrichtung(0, false));
        benchmark::DoNotOptimize(bgra);
    }
}
BENCHMARK(BM_EinfaerbenBgraTotePixel)->Unit(benchmark::kMicrosecond);

void BM_Einfaerben512x384(benchmark::State& state) {
    // A stacked picture: the scene frame doubled in both directions, with fractional values.
    const HikBild bild = szenenBild();
    std::vector<float> werte(512 * 384);
    for (int y = 0; y < 384; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Integer division repeats each camera pixel over a 2 × 2 block, and the added
            // quarters make neighbours differ: x = 7, y = 5 reads pixel (3, 2) and adds 0.75.
            werte[y * 512 + x] =
                static_cast<float>(bild.wert(x / 2, y / 2)) + 0.25f * static_cast<float>(x % 4);
        }
    }
    const Farbtabelle tabelle = Palette(Palette::inferno).tabelle();
    // The bounds are the camera frame's percentiles, not the extremes of the enlarged values, so
    // some samples can lie outside lo to hi.
    const auto lo = static_cast<float>(bild.unten());
    const auto hi = static_cast<float>(bild.oben());
    const Ausrichtung ausrichtung(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        auto e = einfaerben(werte, 512, 384, lo, hi, tabelle, ausrichtung);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_Einfaerben512x384)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PaletteTabelle(benchmark::State& state) {
    // The argument indexes the palette list, which must therefore hold at least four entries for
    // Arg(3).
    const Palette palette = Palette::alle()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto tabelle = palette.tabelle();
        benchmark::DoNotOptimize(tabelle);
    }
}
BENCHMARK(BM_PaletteTabelle)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
