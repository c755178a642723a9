#include "Einfaerben.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace glimmwarte {

namespace {

using Pixel = std::uint32_t;

// A table entry as one pixel in memory order blue, green, red, 255.
Pixel pixel(const Farbtabelle& tabelle, int i) {
    const std::uint8_t bytes[4] = {tabelle[4 * i], tabelle[4 * i + 1], tabelle[4 * i + 2], 255};
    Pixel p;
    std::memcpy(&p, bytes, 4);
    return p;
}

std::array<Pixel, 256> pixelTabelle(const Farbtabelle& tabelle) {
    std::array<Pixel, 256> t;
    for (int i = 0; i < 256; ++i) {
        t[i] = pixel(tabelle, i);
    }
    return t;
}

// Where source row y of a w × h grid lands: output pixel index = start + schritt × x for source
// column x. Mirroring (before the turn) and the quarter turns fold into these two numbers.
struct Zeilenlage {
    std::ptrdiff_t start;
    std::ptrdiff_t schritt;
};

Zeilenlage lage(std::ptrdiff_t w, std::ptrdiff_t h, Ausrichtung a, std::ptrdiff_t y) {
    Zeilenlage l{};
    switch (a.vierteldrehungen()) {
    case 0:
        l = {y * w, 1};
        break;
    case 1:
        l = {h - 1 - y, h};
        break;
    case 2:
        l = {(h - 1 - y) * w + w - 1, -1};
        break;
    default:
        l = {(w - 1) * h + y, -h};
        break;
    }
    if (a.spiegeln()) {
        l = {l.start + l.schritt * (w - 1), -l.schritt};
    }
    return l;
}

void setze(std::uint8_t* ziel, std::ptrdiff_t index, Pixel p) { std::memcpy(ziel + index * 4, &p, 4); }

} // namespace

std::vector<std::uint8_t> Einfaerben::bgra(const HikBild& bild, const Farbtabelle& tabelle, bool strecken,
                                           Ausrichtung ausrichtung) {
    const int lo = strecken ? bild.unten() : bild.minimum();
    const int hi = strecken ? bild.oben() : bild.maximum();
    const int m = hi - lo < 2 ? 1 : hi - lo;

    // Entry of every offset d = v − lo in 0 … m, by exact integer division done incrementally:
    // q = (d × 255) / m. Offsets below 0 take entry 0, offsets above m entry 255.
    const auto farben = pixelTabelle(tabelle);
    std::vector<Pixel> lut(static_cast<std::size_t>(m) + 1);
    int q = 0;
    int rest = 0;
    for (int d = 0; d <= m; ++d) {
        lut[d] = farben[std::min(q, 255)];
        rest += 255;
        while (rest >= m) {
            rest -= m;
            ++q;
        }
    }

    std::vector<std::uint8_t> aus(static_cast<std::size_t>(HikBild::pixel) * 4);
    std::uint8_t* ziel = aus.data();
    const std::uint16_t* werte = bild.werte().data();
    for (int y = 0; y < HikBild::hoehe; ++y) {
        const Zeilenlage l = lage(HikBild::breite, HikBild::hoehe, ausrichtung, y);
        const std::uint16_t* zeile = werte + y * HikBild::breite;
        for (int x = 0; x < HikBild::breite; ++x) {
            const int d = std::clamp(zeile[x] - lo, 0, m);
            setze(ziel, l.start + l.schritt * x, lut[d]);
        }
    }
    return aus;
}

Eingefaerbt einfaerben(std::span<const float> werte, int breite, int hoehe, float lo, float hi,
                       const Farbtabelle& tabelle, Ausrichtung ausrichtung) {
    Eingefaerbt e;
    e.breite = ausrichtung.quer() ? breite : hoehe;
    e.hoehe = ausrichtung.quer() ? hoehe : breite;
    if (breite <= 0 || hoehe <= 0) {
        e.breite = std::max(e.breite, 0);
        e.hoehe = std::max(e.hoehe, 0);
        return e;
    }
    const auto n = static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe);
    if (werte.size() < n) {
        throw std::invalid_argument("einfaerben: zu wenige Werte");
    }
    const float s = std::max(hi - lo, 0.001f);
    const auto farben = pixelTabelle(tabelle);
    e.bgra.resize(n * 4);
    std::uint8_t* ziel = e.bgra.data();
    // The entries of a stretch of a row are worked out first, in a loop free of branches that
    // the compiler can vectorise, and stored after.
    constexpr int stueck = 256;
    std::array<int, stueck> eintrag;
    for (int y = 0; y < hoehe; ++y) {
        const Zeilenlage l = lage(breite, hoehe, ausrichtung, y);
        const float* zeile = werte.data() + static_cast<std::size_t>(y) * breite;
        for (int x0 = 0; x0 < breite; x0 += stueck) {
            const int laenge = std::min(stueck, breite - x0);
            for (int j = 0; j < laenge; ++j) {
                const float t = (zeile[x0 + j] - lo) / s * 255.0f;
                // NaN compares false and lands on entry 0 instead of an undefined conversion.
                eintrag[j] = static_cast<int>(t > 0.0f ? std::min(t, 255.0f) : 0.0f);
            }
            for (int j = 0; j < laenge; ++j) {
                setze(ziel, l.start + l.schritt * (x0 + j), farben[eintrag[j]]);
            }
        }
    }
    return e;
}

} // namespace glimmwarte
