// The picture view's paint at the window's large size: the enlargement of a camera picture and of
// a stacked one into a plain RGB32 picture, as into the window's backing store, beside Qt's own
// drawImage of the same. The memory it writes is the floor: a memset of the covered pixels.
// `/anzeige:1` has another thread read the whole picture after each paint, as the display server
// reads the backing store, so that its lines are in another core's cache when the next paint
// writes them; run on two cores for that (`taskset -c 5,6 build/bench/bench_malen`).
#include "ui/Vergroesserung.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

using namespace glimmwarte;

namespace {

// The picture's place in a 1600 × 1000 window, as the sidebar and the colour scale leave it.
const QRectF ziel(35, 25, 1232, 924);

QImage quelle(int breite, int hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    for (int y = 0; y < hoehe; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < breite; ++x) {
            zeile[x] = qRgb((x * 7) % 256, (y * 5) % 256, (x + 3 * y) % 256);
        }
    }
    return bild;
}

/// Reads the window's picture on its own thread whenever `lesen()` is called, as a display would.
class Anzeige {
public:
    explicit Anzeige(const QImage& fenster)
        : _fenster(fenster), _schirm(static_cast<std::size_t>(fenster.sizeInBytes())), _leser([this] {
              for (int gelesen = 0;;) {
                  int auftrag = _auftrag.load();
                  while (auftrag == gelesen) {
                      auftrag = _auftrag.load();
                  }
                  if (auftrag < 0) {
                      return;
                  }
                  std::memcpy(_schirm.data(), _fenster.constBits(), _schirm.size());
                  gelesen = auftrag;
                  _fertig.store(gelesen);
              }
          }) {}
    ~Anzeige() {
        _auftrag.store(-1);
        _leser.join();
    }
    void lesen() {
        const int auftrag = _auftrag.load() + 1;
        _auftrag.store(auftrag);
        while (_fertig.load() != auftrag) {
        }
    }

private:
    const QImage& _fenster;
    std::vector<uchar> _schirm;
    std::atomic<int> _auftrag{0};
    std::atomic<int> _fertig{0};
    std::thread _leser;
};

void Vergroessern(benchmark::State& state) {
    const QImage bild = quelle(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    QImage fenster(1600, 1000, QImage::Format_RGB32);
    fenster.fill(Qt::gray);
    std::optional<Anzeige> anzeige;
    if (state.range(1) != 0) {
        anzeige.emplace(fenster);
    }
    Vergroesserung v;
    const QRect flaeche(0, 0, 1300, 975);
    for (auto _ : state) {
        {
            QPainter p(&fenster);
            v.malen(p, flaeche, ziel, bild);
        }
        benchmark::DoNotOptimize(fenster.constBits());
        if (anzeige) {
            state.PauseTiming();
            anzeige->lesen();
            state.ResumeTiming();
        }
    }
    state.counters["gespreizt"] = v.zuletztGespreizt() ? 1 : 0;
}
BENCHMARK(Vergroessern)
    ->ArgsProduct({{256, 512}, {0, 1}})
    ->ArgNames({"", "anzeige"})
    ->Unit(benchmark::kMicrosecond);

void VergroessernQt(benchmark::State& state) {
    const QImage bild = quelle(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    QImage fenster(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&fenster);
        p.drawImage(ziel, bild);
        benchmark::DoNotOptimize(fenster.constBits());
    }
}
BENCHMARK(VergroessernQt)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

void Schreibboden(benchmark::State& state) {
    QImage fenster(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int y = 25; y < 949; ++y) {
            std::memset(fenster.scanLine(y) + 35 * 4, y, 1232 * 4);
        }
        benchmark::DoNotOptimize(fenster.constBits());
    }
}
BENCHMARK(Schreibboden)->Unit(benchmark::kMicrosecond);

} // namespace
