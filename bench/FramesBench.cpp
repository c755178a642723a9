// Decoding one camera frame, beside a naive decoder that sorts all samples for the percentiles.
#include "frames/HikBild.h"
#include "frames/Rohdatei.h"
#include "tools/Szene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace glimmwarte;

namespace {

// What the naive decoder gives: the same statistics as HikBild.
struct NaivBild {
    std::vector<std::uint16_t> werte;
    std::vector<std::uint8_t> roh;
    std::uint16_t minimum, maximum, unten, oben;
    Punkt heiss, kalt;
};

// The straightforward decoder: copy, convert, one scan for the extremes, and a full sort of the
// 47,376 samples for the two percentile bounds. Low byte first (the scene frame's order).
NaivBild naivDekodieren(std::span<const std::uint8_t> quelle) {
    NaivBild b;
    b.roh.assign(quelle.begin(), quelle.begin() + HikBild::rohBytes);
    b.werte.resize(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        b.werte[i] = static_cast<std::uint16_t>(b.roh[2 * i + 1] << 8 | b.roh[2 * i]);
    }
    std::vector<std::uint16_t> proben;
    proben.reserve(47376);
    b.maximum = 0;
    b.minimum = 65535;
    b.heiss = b.kalt = {2, 2};
    for (int y = 2; y < 190; ++y) {
        for (int x = 2; x < 254; ++x) {
            const std::uint16_t v = b.werte[y * 256 + x];
            proben.push_back(v);
            if (v > b.maximum) {
                b.maximum = v, b.heiss = {x, y};
            }
            if (v < b.minimum) {
                b.minimum = v, b.kalt = {x, y};
            }
        }
    }
    std::sort(proben.begin(), proben.end());
    b.unten = proben[473];
    b.oben = proben[46902];
    return b;
}

const std::vector<std::uint8_t>& rahmen() {
    static const std::vector<std::uint8_t> r = [] {
        const Szene szene(7);
        auto bytes = rohRahmen(szene.werte(3), szene.kennzeile(3, Kennzeile::Marke::normal));
        // Both decoders must agree before either is timed.
        const auto schnell = HikBild::dekodieren(bytes, 512);
        const auto naiv = naivDekodieren(bytes);
        if (!schnell || schnell->werte() != naiv.werte || schnell->roh() != naiv.roh ||
            schnell->minimum() != naiv.minimum || schnell->maximum() != naiv.maximum ||
            schnell->unten() != naiv.unten || schnell->oben() != naiv.oben ||
            schnell->heiss() != naiv.heiss || schnell->kalt() != naiv.kalt) {
            std::fputs("Der naive und der eigentliche Decoder sind sich uneinig\n", stderr);
            std::abort();
        }
        return bytes;
    }();
    return r;
}

void BM_Dekodieren(benchmark::State& state) {
    const auto& r = rahmen();
    for (auto _ : state) {
        auto bild = HikBild::dekodieren(r, 512);
        benchmark::DoNotOptimize(bild);
    }
}
BENCHMARK(BM_Dekodieren)->Unit(benchmark::kMicrosecond);

// Two dead pixels at 0 and 65535 stretch the value range over all 16 bits.
void BM_DekodierenMitTotenPixeln(benchmark::State& state) {
    const Szene szene(7);
    auto werte = szene.werte(3);
    werte[50 * 256 + 50] = 0;
    werte[120 * 256 + 200] = 65535;
    const auto r = rohRahmen(werte, szene.kennzeile(3, Kennzeile::Marke::normal));
    for (auto _ : state) {
        auto bild = HikBild::dekodieren(r, 512);
        benchmark::DoNotOptimize(bild);
    }
}
BENCHMARK(BM_DekodierenMitTotenPixeln)->Unit(benchmark::kMicrosecond);

void BM_DekodierenNaivSortiert(benchmark::State& state) {
    const auto& r = rahmen();
    for (auto _ : state) {
        auto bild = naivDekodieren(r);
        benchmark::DoNotOptimize(bild);
    }
}
BENCHMARK(BM_DekodierenNaivSortiert)->Unit(benchmark::kMicrosecond);

void BM_RohdateiBild(benchmark::State& state) {
    const Rohdatei datei{Bytepuffer(rahmen())};
    for (auto _ : state) {
        auto bild = datei.bild(0);
        benchmark::DoNotOptimize(bild);
    }
}
BENCHMARK(BM_RohdateiBild)->Unit(benchmark::kMicrosecond);

} // namespace
