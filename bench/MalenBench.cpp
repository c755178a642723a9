// The picture view's paint at the window's large size: the enlargement of a camera picture and of
// a stacked one into a plain RGB32 picture, as into the window's backing store, beside Qt's own
// drawImage of the same. The memory it writes is the floor: a memset of the covered pixels.
#include "ui/Vergroesserung.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>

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

void Vergroessern(benchmark::State& state) {
    const QImage bild = quelle(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    QImage fenster(1600, 1000, QImage::Format_RGB32);
    fenster.fill(Qt::gray);
    Vergroesserung v;
    const QRect flaeche(0, 0, 1300, 975);
    for (auto _ : state) {
        QPainter p(&fenster);
        v.malen(p, flaeche, ziel, bild);
        benchmark::DoNotOptimize(fenster.constBits());
    }
    state.counters["gespreizt"] = v.zuletztGespreizt() ? 1 : 0;
}
BENCHMARK(Vergroessern)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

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
