// Playback memory and clock accuracy of DateiQuelle, and the camera's dequeue-to-delivery latency.

#include "GeraeteAttrappe.h"
#include "frames/RohRahmen.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"
#include "sources/ManuelleUhr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using namespace glimmwarte;
using namespace std::chrono_literals;

namespace {

// A line of /proc/self/status such as "RssAnon:", in MB.
double statusMB(const std::string& schluessel) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        // The key must open the line; stod then skips the blanks and stops at the unit, so
        // "RssAnon:   2048 kB" gives 2.0.
        if (zeile.rfind(schluessel, 0) == 0) {
            return std::stod(zeile.substr(schluessel.size())) / 1024.0; // kB
        }
    }
    // No line began with the key; a real size cannot be negative, so -1 stands out.
    return -1;
}

// Sets the length with ftruncate and writes no data, so the file reads as zeros and takes hardly
// any disk space where the file system supports holes. The process ID keeps parallel runs apart;
// the caller removes the file.
std::filesystem::path duenneDatei(std::uint64_t bytes) {
    const auto pfad =
        std::filesystem::temp_directory_path() / ("glimmwarte-bench-" + std::to_string(::getpid()) + ".yuyv");
    const int fd = ::open(pfad.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        throw std::runtime_error("Testdatei");
    }
    ::close(fd);
    return pfad;
}

// 250 ticks over a 2 GiB recording: the mapping must not turn into anonymous memory.
void BM_DateiQuelle_2GiB_RssAnon(benchmark::State& state) {
    const auto pfad = duenneDatei(2ULL << 30);
    for (auto _ : state) {
        auto uhr = std::make_shared<ManuelleUhr>();
        auto quelle = std::make_shared<DateiQuelle>(pfad, uhr);
        std::uint64_t summe = 0;
        int bilder = 0;
        quelle->starten(
            [&](const HikBild& b) {
                summe += b.maximum();
                ++bilder;
            },
            [](const QuellenZustand&) {});
        // A step of zero and 249 steps of one period make the 250 ticks.
        uhr->vorstellen(0ms);
        for (int i = 1; i < 250; ++i) {
            uhr->vorstellen(DateiQuelle::periode);
        }
        // Read before stoppen, while the source is still running. Linux counts heap pages as
        // RssAnon and resident pages of a mapped disk file as RssFile.
        state.counters["RssAnon_MB"] = statusMB("RssAnon:");
        state.counters["RssFile_MB"] = statusMB("RssFile:");
        state.counters["bilder"] = bilder;
        quelle->stoppen();
        benchmark::DoNotOptimize(summe);
    }
    std::filesystem::remove(pfad);
}
BENCHMARK(BM_DateiQuelle_2GiB_RssAnon)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10 s of real playback: how far tick k lies from start + 40k ms.
void BM_DateiQuelle_Taktgenauigkeit(benchmark::State& state) {
    const auto pfad = duenneDatei(3 * HikBild::rohBytes);
    for (auto _ : state) {
        std::vector<std::chrono::steady_clock::time_point> ticks;
        ticks.reserve(300);
        std::mutex m;
        auto quelle = std::make_shared<DateiQuelle>(pfad);
        const auto start = std::chrono::steady_clock::now();
        quelle->starten(
            [&](const HikBild&) {
                std::lock_guard lock(m);
                ticks.push_back(std::chrono::steady_clock::now());
            },
            [](const QuellenZustand&) {});
        // Tick 249 is due at 9,960 ms and tick 250 at 10,000 ms; stopping at 9,980 ms leaves half
        // a period on either side.
        std::this_thread::sleep_until(start + 10s - 20ms);
        quelle->stoppen();
        double groesste = 0, summe = 0;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            // Due times count from the start, not from the previous tick, so drift adds up and
            // shows: tick 100 is due at 4,000 ms, and arriving at 4,003 ms it deviates by 3 ms.
            const auto soll = start + DateiQuelle::periode * static_cast<int>(k);
            const double abweichung = std::chrono::duration<double, std::milli>(ticks[k] - soll).count();
            groesste = std::max(groesste, std::abs(abweichung));
            // The sum keeps the sign, so early and late ticks cancel: -1 and 3 ms give a mean of 1
            // but a largest deviation of 3.
            summe += abweichung;
        }
        state.counters["ticks"] = static_cast<double>(ticks.size());
        state.counters["max_abw_ms"] = groesste;
        state.counters["mittel_abw_ms"] = ticks.empty() ? 0 : summe / static_cast<double>(ticks.size());
        state.counters["letzter_abw_ms"] =
            ticks.empty()
                ? 0
                : std::chrono::duration<double, std::milli>(
                      ticks.back() - (start + DateiQuelle::periode * static_cast<int>(ticks.size() - 1)))
                      .count();
    }
    std::filesystem::remove(pfad);
}
BENCHMARK(BM_DateiQuelle_Taktgenauigkeit)->Iterations(1)->Unit(benchmark::kSecond);

// From the dequeue of a buffer to the call of liefern, decoding included.
void BM_Kamera_EntnahmeBisLiefern(benchmark::State& state) {
    auto geraete = std::make_shared<test::GeraeteAttrappe>(
        std::vector<test::FalscherKnoten>{test::FalscherKnoten::waermekamera(0)});
    auto quelle = std::make_shared<KameraQuelle>(geraete);
    std::mutex m;
    std::condition_variable cv;
    std::optional<std::chrono::steady_clock::time_point> geliefert;
    quelle->starten(
        [&](const HikBild&) {
            // Taken before the lock, so waiting for the mutex does not count as latency.
            const auto jetzt = std::chrono::steady_clock::now();
            std::lock_guard lock(m);
            geliefert = jetzt;
            cv.notify_one();
        },
        [](const QuellenZustand&) {});
    geraete->warteBis([](const test::Stand& s) { return s.streamt; });
    std::vector<double> dauern;
    dauern.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        {
            std::lock_guard lock(m);
            // Cleared before sending: an old value would end the wait at once, and clearing
            // afterwards could wipe out a delivery already made and leave the wait hanging.
            geliefert.reset();
        }
        geraete->bildSenden("video0");
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return geliefert.has_value(); });
        // Only one frame is under way at a time, so the last dequeue belongs to this delivery. The
        // duration is in seconds, as SetIterationTime expects; the counters use microseconds.
        const double dauer = std::chrono::duration<double>(*geliefert - geraete->letzteEntnahme()).count();
        dauern.push_back(dauer * 1e6);
        state.SetIterationTime(dauer);
    }
    std::sort(dauern.begin(), dauern.end());
    // Needs sorted, non-empty values and rounds the rank down: of 2,000 values, p = 0.99 gives
    // 1979.01 and so index 1979.
    auto anteil = [&](double p) {
        return dauern[static_cast<std::size_t>(p * static_cast<double>(dauern.size() - 1))];
    };
    state.counters["median_us"] = anteil(0.5);
    state.counters["p99_us"] = anteil(0.99);
    state.counters["max_us"] = dauern.back();
    // The callback refers to geliefert, cv and m, which are destroyed before quelle, so the source
    // has to be stopped here.
    quelle->stoppen();
}
BENCHMARK(BM_Kamera_EntnahmeBisLiefern)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The decoder's share of the latency above.
void BM_Kamera_NurDekodieren(benchmark::State& state) {
    const auto roh = rohRahmen(std::vector<std::uint16_t>(HikBild::pixel, 1234));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HikBild::dekodieren(roh, HikBild::zeilenBytes));
    }
}
BENCHMARK(BM_Kamera_NurDekodieren)->Unit(benchmark::kMicrosecond);

} // namespace
