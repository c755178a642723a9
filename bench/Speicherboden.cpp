// The memory floor beside the roads, in the same run: what touching one frame's bytes costs at
// least, a copy of one raw camera frame (100,352 bytes) and the filling of one 256 × 192 RGBA
// picture (196,608 bytes). The roads are judged as multiples of it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void BM_Speicherboden(benchmark::State& state) {
    std::vector<std::uint8_t> quelle(100'352, 7);
    std::vector<std::uint8_t> ziel(quelle.size());
    std::vector<std::uint8_t> bild(196'608);
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), quelle.size());
        std::memset(bild.data(), 255, bild.size());
        benchmark::DoNotOptimize(ziel.data());
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Speicherboden)->Unit(benchmark::kMicrosecond);

} // namespace
