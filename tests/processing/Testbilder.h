#pragma once

// Synthetic sensor images for the tool tests and benchmarks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace glimmwarte::testbilder {

/// A structured 256 × 192 scene: warm and cold blobs of a few pixels' size on a gentle wave,
/// around 3000 steps. The same seed gives the same scene.
inline std::vector<float> szene(std::uint32_t seed = 7) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> ort(0.0f, 1.0f);
    struct Fleck {
        float x, y, sigma, hoehe;
    };
    std::vector<Fleck> flecken;
    for (int i = 0; i < 40; ++i) {
        const float vorzeichen = i % 3 == 0 ? -1.0f : 1.0f;
        flecken.push_back({ort(gen) * 256.0f, ort(gen) * 192.0f, 2.5f + 4.0f * ort(gen),
                           vorzeichen * (300.0f + 1200.0f * ort(gen))});
    }
    std::vector<float> bild(256 * 192);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            float v = 3000.0f + 150.0f * std::sin(x / 9.0f) * std::cos(y / 11.0f);
            for (const Fleck& f : flecken) {
                const float ax = (x - f.x) / f.sigma;
                const float ay = (y - f.y) / f.sigma;
                v += f.hoehe * std::exp(-0.5f * (ax * ax + ay * ay));
            }
            bild[y * 256 + x] = v;
        }
    }
    return bild;
}

/// `bild` moved by (dx, dy): the result at (x, y) is the bilinear sample of `bild` at
/// (x − dx, y − dy), clamped to the border.
inline std::vector<float> verschoben(const std::vector<float>& bild, float dx, float dy) {
    std::vector<float> aus(bild.size());
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float sx = std::clamp(x - dx, 0.0f, 255.0f);
            const float sy = std::clamp(y - dy, 0.0f, 191.0f);
            const int x0 = static_cast<int>(sx);
            const int y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, 255);
            const int y1 = std::min(y0 + 1, 191);
            const float fx = sx - x0;
            const float fy = sy - y0;
            const auto v = [&](int r, int c) { return bild[r * 256 + c]; };
            aus[y * 256 + x] = (1 - fy) * ((1 - fx) * v(y0, x0) + fx * v(y0, x1)) +
                               fy * ((1 - fx) * v(y1, x0) + fx * v(y1, x1));
        }
    }
    return aus;
}

/// Adds uniform noise of up to ±`stufen` steps and rounds to whole steps, like sensor values.
inline std::vector<float> verrauscht(std::vector<float> bild, float stufen, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> rauschen(-stufen, stufen);
    for (float& v : bild) {
        v = std::round(v + rauschen(gen));
    }
    return bild;
}

/// Independent uniform values in lo … hi.
inline std::vector<float> zufall(std::size_t n, float lo, float hi, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> vert(lo, hi);
    std::vector<float> v(n);
    for (float& x : v) {
        x = vert(gen);
    }
    return v;
}

} // namespace glimmwarte::testbilder
