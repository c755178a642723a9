/*
 * Picks a robust magnitude, finds the shift between two 256 by 192 images, averages shifted images
 * into a 512 by 384 stack and colours a picture through a table. Stapler joins the middle steps:
 * hinzu shrinks its stack with bezug, lets verschiebung measure the new image against that, then
 * resamples and blends. The stack carries over from call to call, so the order of images matters.
 * Float sums depend on their order, so reordering can change the last bits.
 */
#pragma once

// The tools' arithmetic written out step by step, one pixel and one displacement at a time, with
// full sorts. The tests hold the real classes to these bit for bit; the benchmarks run them as
// the straightforward versions beside the real ones.

#include "processing/Farbtabelle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace glimmwarte::wortgetreu {

// Takes the quantile a of the magnitudes of every seventh value; an empty input gives 0. With 22
// values the samples sit at 0, 7, 14 and 21, and a = 0.5 picks index 1, since 1.5 is cut off.
inline float robusterBetrag(const std::vector<float>& v, float a) {
    if (v.empty()) {
        return 0.0f;
    }
    std::vector<float> proben;
    for (std::size_t i = 0; i < v.size(); i += 7) {
        proben.push_back(std::fabs(v[i]));
    }
    std::sort(proben.begin(), proben.end());
    const std::size_t m = proben.size();
    const auto k = std::min(static_cast<std::size_t>(a * static_cast<float>(m - 1)), m - 1);
    return proben[k];
}

struct Messung {
    float dx;
    float dy;
    float guete;
};

// Tries each whole shift up to s pixels either way and keeps the smallest sum of absolute
// differences; on a tie the shift scanned first stays.
inline Messung verschiebung(const std::vector<float>& n, const std::vector<float>& b, int s) {
    const int m = s + 8;
    const int seite = 2 * s + 1;
    std::vector<std::vector<float>> kosten(seite, std::vector<float>(seite));
    int bx = -s;
    int by = -s;
    float best = 0.0f;
    bool erstes = true;
    for (int dy = -s; dy <= s; ++dy) {
        for (int dx = -s; dx <= s; ++dx) {
            float summe = 0.0f;
            // The margin of s + 8 keeps y + dy and x + dx inside the image. For s = 3 rows run
            // from 11 to 179, so shifted rows stay within 8 to 182.
            for (int y = m; y < 192 - m; y += 2) {
                for (int x = m; x < 256 - m; x += 2) {
                    summe += std::fabs(n[(y + dy) * 256 + x + dx] - b[y * 256 + x]);
                }
            }
            kosten[dy + s][dx + s] = summe;
            if (erstes || summe < best) {
                best = summe;
                bx = dx;
                by = dy;
                erstes = false;
            }
        }
    }
    const float z = kosten[s][s];
    // A shift must beat standing still by 3 percent, or zero is returned with the cost at zero.
    // The strict comparison also rejects two identical images, where both costs are 0.
    if (!(best <= 0.97f * z && best < z)) {
        return {0.0f, 0.0f, z};
    }
    const auto versatz = [](float u, float c, float w) {
        // Vertex of the parabola through three neighbouring costs: 10, 4, 6 give k = 8 and an
        // offset of 0.25, towards the cheaper side.
        const float k = u - 2.0f * c + w;
        return k > 0.0f ? std::clamp((u - w) * 0.5f / k, -0.5f, 0.5f) : 0.0f;
    };
    const int cx = bx + s;
    const int cy = by + s;
    float dx = static_cast<float>(bx);
    float dy = static_cast<float>(by);
    // A best shift on the rim of the search has a neighbour missing, so it stays whole.
    if (0 < cx && cx < 2 * s) {
        dx = static_cast<float>(bx) + versatz(kosten[cy][cx - 1], kosten[cy][cx], kosten[cy][cx + 1]);
    }
    if (0 < cy && cy < 2 * s) {
        dy = static_cast<float>(by) + versatz(kosten[cy - 1][cx], kosten[cy][cx], kosten[cy + 1][cx]);
    }
    return {dx, dy, best};
}

struct Stapler {
    float anteil = 0.15f;
    float sprung = 30.0f;
    std::optional<std::vector<float>> stapel;
    std::int64_t bilder = 0;
    float letzteDx = 0.0f;
    float letzteDy = 0.0f;

    std::optional<std::vector<float>> bezug() const {
        if (!stapel) {
            return std::nullopt;
        }
        const std::vector<float>& f = *stapel;
        std::vector<float> r(256 * 192);
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 256; ++x) {
                r[y * 256 + x] = (f[2 * y * 512 + 2 * x] + f[2 * y * 512 + 2 * x + 1] +
                                  f[(2 * y + 1) * 512 + 2 * x] + f[(2 * y + 1) * 512 + 2 * x + 1]) *
                                 0.25f;
            }
        }
        return r;
    }

    const std::vector<float>& hinzu(const std::vector<float>& n) {
        float dx = 0.0f;
        float dy = 0.0f;
        if (const auto r = bezug()) {
            const Messung m = verschiebung(n, *r, 3);
            dx = m.dx;
            dy = m.dy;
        }
        letzteDx = dx;
        letzteDy = dy;
        const bool erstes = !stapel;
        std::vector<float> w = erstes ? std::vector<float>(512 * 384, 0.0f) : *stapel;
        for (int Y = 0; Y < 384; ++Y) {
            for (int X = 0; X < 512; ++X) {
                // Maps pixel centres: without a shift X = 1 reads at 0.25, while X = 0 lands on
                // -0.25 and is clamped to 0.
                float sx = (static_cast<float>(X) + 0.5f) * 0.5f - 0.5f + dx;
                float sy = (static_cast<float>(Y) + 0.5f) * 0.5f - 0.5f + dy;
                sx = sx <= 0.0f ? 0.0f : (sx > 255.0f ? 255.0f : sx);
                sy = sy <= 0.0f ? 0.0f : std::min(sy, 191.0f);
                const int x0 = static_cast<int>(sx);
                const int y0 = static_cast<int>(sy);
                const int x1 = std::min(x0 + 1, 255);
                const int y1 = std::min(y0 + 1, 191);
                const float fx = sx - static_cast<float>(x0);
                const float fy = sy - static_cast<float>(y0);
                const float v = (n[y0 * 256 + x0] * (1 - fx) + n[y0 * 256 + x1] * fx) * (1 - fy) +
                                (n[y1 * 256 + x0] * (1 - fx) + n[y1 * 256 + x1] * fx) * fy;
                float& o = w[Y * 512 + X];
                if (erstes) {
                    o = v;
                } else {
                    const float d = v - o;
                    // With the defaults, 100 meeting 120 becomes 103, but 140 differs by more than
                    // 30 and replaces it at once.
                    o = std::fabs(d) > sprung ? o + d : o + anteil * d;
                }
            }
        }
        stapel = std::move(w);
        ++bilder;
        return *stapel;
    }
};

/// Colours an assembled waterfall picture (rows newest first) as the rendering describes it.
inline std::vector<std::uint8_t> wasserfallBgra(const std::vector<float>& bild, const Farbtabelle& tabelle) {
    std::vector<float> proben;
    for (std::size_t i = 0; i < bild.size(); i += 5) {
        proben.push_back(bild[i]);
    }
    std::sort(proben.begin(), proben.end());
    const std::size_t m = proben.size();
    // Cuts one percent at either end: 1000 values give 200 samples, so lo is sample 2 and hi
    // sample 197. The picture must not be empty.
    const std::size_t k = m / 100;
    const float lo = proben[k];
    float hi = proben[m - 1 - k];
    // A spread of at least 4 keeps a nearly even picture from being stretched over the whole
    // table.
    if (hi <= lo + 4.0f) {
        hi = lo + 4.0f;
    }
    std::vector<std::uint8_t> aus;
    aus.reserve(bild.size() * 4);
    for (const float v : bild) {
        const float t = (v - lo) / std::max(hi - lo, 0.001f) * 255.0f;
        const int i = t <= 0.0f ? 0 : static_cast<int>(std::min(t, 255.0f));
        aus.insert(aus.end(), {tabelle[4 * i], tabelle[4 * i + 1], tabelle[4 * i + 2], 255});
    }
    return aus;
}

} // namespace glimmwarte::wortgetreu
