// The plain road: one frame through the pipeline with every tool off and no view, beside a
// straightforward version of the same work (per-pixel division and orientation, copied values).

#include "frames/RohRahmen.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <random>

using namespace glimmwarte;

namespace {

std::vector<std::uint8_t> rohbild(unsigned saat) {
    std::mt19937 gen(saat);
    std::uniform_int_distribution<int> vert(2000, 9000);
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (auto& v : werte) {
        v = static_cast<std::uint16_t>(vert(gen));
    }
    return rohRahmen(werte);
}

Darstellung darstellung() {
    Darstellung d;
    d.ausrichtung = Ausrichtung(0, false);
    return d;
}

// Eight frames decoded beforehand and fed in turn (argument 0), or a frame decoded afresh for
// every iteration outside the timing (argument 1). The second also counts what the allocator does
// with the source's per-frame buffers, which differs from machine to machine.
template <typename Lauf> void bilderFuettern(benchmark::State& state, Lauf&& lauf) {
    if (state.range(0) == 0) {
        std::vector<HikBild> bilder;
        for (unsigned i = 0; i < 8; ++i) {
            bilder.push_back(*HikBild::dekodieren(rohbild(i), 512));
        }
        std::size_t i = 0;
        for (auto _ : state) {
            lauf(bilder[i++ % bilder.size()]);
        }
        return;
    }
    const auto roh = rohbild(5);
    for (auto _ : state) {
        state.PauseTiming();
        const HikBild bild = *HikBild::dekodieren(roh, 512);
        state.ResumeTiming();
        lauf(bild);
    }
}

void BM_SchlichterWeg(benchmark::State& state) {
    Postfach post;
    auto v = Verarbeiter::erzeugen(post.poster());
    v->darstellung(darstellung());
    bilderFuettern(state, [&](const HikBild& bild) {
        v->verarbeiten(bild);
        post.abarbeiten();
    });
}
BENCHMARK(BM_SchlichterWeg)->Arg(0)->Arg(1);

// The same results, written plainly.
struct Schlicht {
    std::mutex sperre;
    Darstellung darstellung = ::darstellung();
    std::optional<HikBild> letztes;
    std::optional<Anzeigebild> anzeige;
    std::vector<float> werte;
    std::int64_t zaehler = 0;

    void verarbeiten(const HikBild& bild) {
        Darstellung d;
        {
            std::lock_guard lock(sperre);
            d = darstellung;
        }
        const int lo = d.strecken ? bild.unten() : bild.minimum();
        const int hi = d.strecken ? bild.oben() : bild.maximum();
        const int m = hi - lo < 2 ? 1 : hi - lo;
        const Ausrichtung a = d.ausrichtung;
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(HikBild::pixel) * 4);
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int q = (bild.wert(x, y) - lo) * 255 / m;
                const int i = q <= 0 ? 0 : q > 255 ? 255 : q;
                const Punkt p = a.anzeige({x, y});
                const std::size_t o = static_cast<std::size_t>((p.y * a.breite() + p.x) * 4);
                bgra[o] = d.tabelle[4 * i];
                bgra[o + 1] = d.tabelle[4 * i + 1];
                bgra[o + 2] = d.tabelle[4 * i + 2];
                bgra[o + 3] = 255;
            }
        }
        std::vector<float> v(bild.werte().begin(), bild.werte().end());
        Anzeigebild neu{*Bitmap::aus(std::move(bgra), a.breite(), a.hoehe(), d.glatt),
                        bild.heiss(),
                        bild.kalt(),
                        "warm",
                        "kalt",
                        {},
                        {},
                        {}};
        std::lock_guard lock(sperre);
        letztes = bild;
        anzeige = std::move(neu);
        werte = std::move(v);
        ++zaehler;
    }
};

void BM_SchlichterWeg_geradeheraus(benchmark::State& state) {
    Schlicht s;
    bilderFuettern(state, [&](const HikBild& bild) { s.verarbeiten(bild); });
    benchmark::DoNotOptimize(s.zaehler);
}
BENCHMARK(BM_SchlichterWeg_geradeheraus)->Arg(0)->Arg(1);

} // namespace
