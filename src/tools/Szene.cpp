#include "Szene.h"

#include "frames/HikBild.h"

#include <algorithm>
#include <cmath>

namespace glimmwarte {

namespace {

std::uint64_t mischen(std::uint64_t z) {
    // splitmix64: cheap, well mixed and the same on every platform.
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double einheit(std::uint64_t z) {
    return static_cast<double>(mischen(z) >> 11) / 9007199254740992.0;
}

constexpr double zweiPi = 6.283185307179586;
constexpr double driftRadius = 1.9;
constexpr double driftSchritt = 0.08; // radians per frame: 1.9 × 0.08 ≈ 0.15 px per frame

// Bounces between `lo` and `hi` at one unit per unit of t.
double pendel(double t, double lo, double hi) {
    const double weite = hi - lo;
    const double s = std::fmod(t, 2.0 * weite);
    return s <= weite ? lo + s : hi - (s - weite);
}

// A smooth bump of height 1 at the centre falling to 0 at radius r.
double buckel(double dx, double dy, double r) {
    const double q = (dx * dx + dy * dy) / (r * r);
    return q < 1.0 ? (1.0 - q) * (1.0 - q) : 0.0;
}

} // namespace

Szene::Szene(std::uint64_t saat, std::optional<Grad> grad, double drift)
    : _saat(saat), _grad(grad), _drift(drift), _driftPhase(einheit(saat * 4 + 1) * zweiPi),
      _blobPhaseX(einheit(saat * 4 + 2) * 352.0), _blobPhaseY(einheit(saat * 4 + 3) * 140.0) {}

Szene::Verschiebung Szene::verschiebung(std::int64_t n) const {
    const double w = _driftPhase + driftSchritt * static_cast<double>(n);
    return {driftRadius * std::cos(w), driftRadius * std::sin(w)};
}

std::vector<std::uint16_t> Szene::werte(std::int64_t n) const {
    const Verschiebung d = verschiebung(n);
    const double t = static_cast<double>(n);
    const double blobX = pendel(_blobPhaseX + 0.7 * t, 40.0, 216.0);
    const double blobY = pendel(_blobPhaseY + 0.3 * t, 60.0, 130.0);
    const std::uint64_t bildSaat = mischen(_saat ^ mischen(static_cast<std::uint64_t>(n)));

    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int y = 0; y < HikBild::hoehe; ++y) {
        for (int x = 0; x < HikBild::breite; ++x) {
            // The scene point that lands on pixel (x, y) after the drift.
            const double sx = x - d.x;
            const double sy = y - d.y;
            const double u = sx / 255.0;
            const double v = sy / 191.0;
            double wert = 20000.0 + 180.0 * u + 120.0 * v * v + 60.0 * u * v;
            wert += 450.0 * buckel(sx - blobX, sy - blobY, 28.0);
            wert += 1800.0 * buckel(sx - heissOrt.x, sy - heissOrt.y, 3.5);
            wert -= 900.0 * buckel(sx - kaltOrt.x, sy - kaltOrt.y, 3.5);
            if (_grad) {
                const double temperatur = 21.0 + 0.02 * (wert - 20000.0);
                wert = (temperatur - _grad->b) / _grad->a;
            }
            wert += _drift * t / 250.0;
            const std::uint64_t z = mischen(bildSaat + static_cast<std::uint64_t>(y * HikBild::breite + x));
            const int rauschen = static_cast<int>(z & 3) + static_cast<int>((z >> 2) & 3) - 3;
            w[y * HikBild::breite + x] =
                static_cast<std::uint16_t>(std::clamp(std::floor(wert + 0.5) + rauschen, 0.0, 65535.0));
        }
    }
    return w;
}

Kennzeile Szene::kennzeile(std::int64_t n, Kennzeile::Marke marke) const {
    Kennzeile k;
    k.marke = marke;
    // Two slowly wandering words in the range the camera sends (around 30 after division by 100).
    k.feld0 = static_cast<std::int16_t>(3050 + (n / 25) % 7);
    k.feld2 = static_cast<std::int16_t>(2980 - (n / 40) % 5);
    return k;
}

} // namespace glimmwarte
