#include "Ordnungswert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

namespace glimmwarte {

namespace {

using Vier = float __attribute__((vector_size(16)));

// Puts `wert` in place of the top of the heap in `heap[0 … anzahl)` and lets it sink to where
// it belongs: the single sift that replacing the top needs (pop and push would take two).
template <typename Vor> void ersetzeSpitze(float* heap, std::size_t anzahl, float wert, Vor vor) {
    std::size_t i = 0;
    for (;;) {
        std::size_t kind = 2 * i + 1;
        if (kind >= anzahl) {
            break;
        }
        if (kind + 1 < anzahl && vor(heap[kind], heap[kind + 1])) {
            ++kind;
        }
        if (!vor(wert, heap[kind])) {
            break;
        }
        heap[i] = heap[kind];
        i = kind;
    }
    heap[i] = wert;
}

// The heap's top after the pass is the last of the `anzahl` values that come first under `vor`
// (the smallest for std::less, the largest for std::greater), which is the order statistic.
// Replaced tops are swapped behind the heap, so `werte` stays a permutation.
template <typename Vor> float randwert(std::span<float> werte, std::size_t anzahl, Vor vor) {
    float* heap = werte.data();
    std::make_heap(heap, heap + anzahl, vor);
    for (std::size_t i = anzahl; i < werte.size(); ++i) {
        const float wert = werte[i];
        if (vor(wert, heap[0])) {
            werte[i] = heap[0];
            ersetzeSpitze(heap, anzahl, wert, vor);
        }
    }
    return heap[0];
}

} // namespace

float ordnungswert(std::span<float> werte, std::size_t k) {
    const std::size_t m = werte.size();
    if (k >= m) {
        throw std::out_of_range("ordnungswert: Index hinter dem Ende");
    }
    const std::size_t unten = k + 1;
    const std::size_t oben = m - k;
    // A heap pays off while it stays small against the sample.
    const std::size_t grenze = std::max<std::size_t>(m / 16, 1);
    if (unten <= oben && unten <= grenze) {
        return randwert(werte, unten, std::less<float>());
    }
    if (oben < unten && oben <= grenze) {
        return randwert(werte, oben, std::greater<float>());
    }
    const auto ziel = werte.begin() + static_cast<std::ptrdiff_t>(k);
    std::nth_element(werte.begin(), ziel, werte.end());
    return *ziel;
}

namespace {

// The values at indices `k` and n − 1 − k of the sorted sample, for a sample of finite values.
// Binning is monotone (a larger value never lands in a lower bin), so each index lies in the bin
// where the counts below it pass it, and only that bin's few values need ordering: three plain
// passes over the sample instead of a heap fed by every value. Nothing when a value is not finite.
std::optional<Anzeigebereich> ausFaechern(std::span<float> probe, std::size_t k) {
    // Eight running minima and maxima side by side, as the compiler may not reorder one; a NaN
    // elsewhere is skipped here and found when binning, a NaN first stays and makes the span NaN.
    const std::size_t n = probe.size();
    const float* w = probe.data();
    Vier klein4 = Vier{} + w[0];
    Vier gross4 = klein4;
    Vier klein4b = klein4;
    Vier gross4b = klein4;
    std::size_t rest = 0;
    for (; rest + 8 <= n; rest += 8) {
        Vier a;
        Vier b;
        std::memcpy(&a, w + rest, sizeof a);
        std::memcpy(&b, w + rest + 4, sizeof b);
        klein4 = a < klein4 ? a : klein4;
        gross4 = a > gross4 ? a : gross4;
        klein4b = b < klein4b ? b : klein4b;
        gross4b = b > gross4b ? b : gross4b;
    }
    float klein = w[0];
    float gross = w[0];
    for (int j = 0; j < 4; ++j) {
        klein = std::min({klein, klein4[j], klein4b[j]});
        gross = std::max({gross, gross4[j], gross4b[j]});
    }
    for (; rest < n; ++rest) {
        klein = w[rest] < klein ? w[rest] : klein;
        gross = w[rest] > gross ? w[rest] : gross;
    }
    if (!std::isfinite(gross - klein)) {
        return std::nullopt;
    }
    constexpr int faecher = 1024;
    // Zero for a flat sample: all in bin 0, still exact.
    const float mass = gross > klein ? static_cast<float>(faecher - 1) / (gross - klein) : 0.0f;
    // A spread too small for its reciprocal is left to the plain selection.
    if (!std::isfinite(mass)) {
        return std::nullopt;
    }
    // Only a NaN gives no bin: every other value lies between `klein` and `gross`.
    const auto fach = [&](float v) {
        const float f = (v - klein) * mass;
        return f >= 0.0f ? std::min(static_cast<int>(f), faecher - 1) : -1;
    };
    // Neighbouring values mostly share a bin; counting them in turns into four sets of counts
    // keeps each increment from waiting for the one before.
    constexpr std::size_t saetze = 4;
    std::array<std::array<std::uint32_t, faecher>, saetze> teile{};
    for (std::size_t i = 0; i < n; ++i) {
        const int f = fach(w[i]);
        if (f < 0) {
            return std::nullopt;
        }
        ++teile[i % saetze][static_cast<std::size_t>(f)];
    }
    std::array<std::uint32_t, faecher> anzahl = teile[0];
    for (std::size_t t = 1; t < saetze; ++t) {
        for (std::size_t f = 0; f < faecher; ++f) {
            anzahl[f] += teile[t][f];
        }
    }
    // The bin holding index `index`, and how many values lie in the bins below it.
    const auto suchen = [&](std::size_t index) {
        int f = 0;
        std::size_t darunter = 0;
        while (darunter + anzahl[static_cast<std::size_t>(f)] <= index) {
            darunter += anzahl[static_cast<std::size_t>(f++)];
        }
        return std::pair{f, darunter};
    };
    const auto [fachUnten, vorUnten] = suchen(k);
    const auto [fachOben, vorOben] = suchen(n - 1 - k);
    // In one pass, the lower bin's values to the front and the upper one's to the back.
    std::size_t vorn = 0;
    std::size_t hinten = n;
    for (std::size_t i = 0; i < hinten;) {
        const int f = fach(probe[i]);
        if (f == fachUnten) {
            std::swap(probe[vorn++], probe[i++]);
        } else if (f == fachOben) {
            // The value swapped in from the back is looked at next.
            std::swap(probe[--hinten], probe[i]);
        } else {
            ++i;
        }
    }
    const std::span<float> unten = probe.first(vorn);
    const std::span<float> oben = fachOben == fachUnten ? unten : probe.subspan(hinten);
    return Anzeigebereich{ordnungswert(unten, k - vorUnten), ordnungswert(oben, n - 1 - k - vorOben)};
}

} // namespace

Anzeigebereich anzeigebereich(std::span<float> probe, bool strecken) {
    const std::size_t n = probe.size();
    Anzeigebereich b{0.0f, 4.0f};
    if (n > 0 && strecken) {
        const std::size_t k = n / 100;
        if (const auto gefaechert = ausFaechern(probe, k)) {
            b = *gefaechert;
        } else {
            // The second selection works on the first one's order.
            b.lo = ordnungswert(probe, k);
            b.hi = ordnungswert(probe, n - 1 - k);
        }
    } else if (n > 0) {
        const auto [klein, gross] = std::minmax_element(probe.begin(), probe.end());
        b.lo = *klein;
        b.hi = *gross;
    }
    if (b.hi <= b.lo + 4.0f) {
        b.hi = b.lo + 4.0f;
    }
    return b;
}

void ausduennen(std::span<const float> werte, std::size_t schritt, std::vector<float>& probe) {
    // Sized first, so that the copy is a plain loop.
    probe.resize((werte.size() + schritt - 1) / schritt);
    for (std::size_t i = 0; i < probe.size(); ++i) {
        probe[i] = werte[schritt * i];
    }
}

} // namespace glimmwarte
