#include "Einfaerben.h"

#include "processing/Zweifach.h"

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

void setze(std::uint8_t* ziel, std::ptrdiff_t index, Pixel p) {
    std::memcpy(ziel + index * 4, &p, 4);
}

// Source row `index` (w table indices) into the output pixels from `start` on, one step forward
// or back each. (Built for AVX2, each pixel is stored on its own, which waits for memory sooner
// than the baseline's stores of four assembled pixels.)
void zeileSetzen(std::uint8_t* ziel, Zeilenlage l, const Pixel* farben, const std::uint32_t* index, int w) {
    if (l.schritt == 1) {
        for (int x = 0; x < w; ++x) {
            setze(ziel, l.start + x, farben[index[x]]);
        }
    } else {
        for (int x = 0; x < w; ++x) {
            setze(ziel, l.start - x, farben[index[x]]);
        }
    }
}

constexpr int block = 8;

// A quarter turn puts neighbouring source rows side by side, in order (three quarters) or in
// reverse (one): the block's eight pixels of each source column are written from one address.
// (Gathered into a run and copied, the pixels would wait for the store buffer.)
template <bool umgekehrt>
void laeufe(std::uint8_t* ziel, const Zeilenlage* l, const Pixel* farben, const std::uint32_t* index, int w) {
    const std::ptrdiff_t links = umgekehrt ? l[block - 1].start : l[0].start;
    const auto breite = static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
        std::uint8_t* lauf = ziel + (links + l[0].schritt * x) * 4;
        for (int j = 0; j < block; ++j) {
            setze(lauf, umgekehrt ? block - 1 - j : j,
                  farben[index[static_cast<std::size_t>(j) * breite + x]]);
        }
    }
}

// A full block of source rows `index` (block × w table indices) at the places `l`. (Built for
// AVX2, the lookups become gathers of gathered indices, which are slower.)
void blockSetzen(std::uint8_t* ziel, const Zeilenlage* l, const Pixel* farben, const std::uint32_t* index,
                 int w) {
    if (l[1].start < l[0].start) {
        laeufe<true>(ziel, l, farben, index, w);
    } else {
        laeufe<false>(ziel, l, farben, index, w);
    }
}

// Colours a w × h grid into `ziel` (w × h × 4 bytes) in the orientation: `indizes(y, index)` gives
// the table index of every pixel of source row y, `farben` the pixel for each index. Unturned, a
// row lands in one output row. After an odd number of quarter turns a source row becomes an
// output column, so eight rows are indexed at a time and written as runs of eight neighbouring
// output pixels instead of one pixel per cache line.
template <typename Indizes>
void ausrichten(std::uint8_t* ziel, int w, int h, Ausrichtung a, const Pixel* farben, Indizes&& indizes) {
    const auto breite = static_cast<std::size_t>(w);
    std::vector<std::uint32_t> puffer(block * breite);
    const std::uint32_t* index = puffer.data();
    if (a.quer()) {
        for (int y = 0; y < h; ++y) {
            indizes(y, puffer.data());
            zeileSetzen(ziel, lage(w, h, a, y), farben, index, w);
        }
        return;
    }
    for (int y0 = 0; y0 < h; y0 += block) {
        const int n = std::min(block, h - y0);
        Zeilenlage l[block];
        for (int j = 0; j < n; ++j) {
            indizes(y0 + j, puffer.data() + static_cast<std::size_t>(j) * breite);
            l[j] = lage(w, h, a, y0 + j);
        }
        if (n == block) {
            blockSetzen(ziel, l, farben, index, w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            for (int j = 0; j < n; ++j) {
                setze(ziel, l[j].start + l[j].schritt * x,
                      farben[index[static_cast<std::size_t>(j) * breite + x]]);
            }
        }
    }
}

// The table index of each of the 256 steps `quelle`: the offset above `lo`, held to 0 … m.
GLIMMWARTE_ZWEIFACH
void ganzIndizes(const std::uint16_t* quelle, int lo, int m, std::uint32_t* index) {
    for (int x = 0; x < HikBild::breite; ++x) {
        index[x] = static_cast<std::uint32_t>(std::clamp(quelle[x] - lo, 0, m));
    }
}

// The table index of each of the w values `quelle` between lo and lo + s, in single precision.
// Held to 0 … 255 before the conversion, which gives the same index as holding it after; NaN
// compares false and lands on entry 0.
GLIMMWARTE_ZWEIFACH
void fliessIndizes(const float* quelle, int w, float lo, float s, std::uint32_t* index) {
    for (int x = 0; x < w; ++x) {
        const float t = (quelle[x] - lo) / s * 255.0f;
        const float u = t > 0.0f ? t : 0.0f;
        index[x] = static_cast<std::uint32_t>(static_cast<int>(u < 255.0f ? u : 255.0f));
    }
}

} // namespace

std::vector<std::uint8_t> Einfaerben::bgra(const HikBild& bild, const Farbtabelle& tabelle, bool strecken,
                                           Ausrichtung ausrichtung) {
    const int lo = strecken ? bild.unten() : bild.minimum();
    const int hi = strecken ? bild.oben() : bild.maximum();
    const int m = hi - lo < 2 ? 1 : hi - lo;

    // The pixel of every offset d = v − lo in 0 … m, for q = (d × 255) / m. Entry q covers the
    // offsets from ⌈q × m / 255⌉ up to the start of entry q + 1, so the table is filled in 256
    // runs, however wide the range. Offsets below 0 take entry 0, offsets above m entry 255.
    const auto farben = pixelTabelle(tabelle);
    std::vector<Pixel> lut(static_cast<std::size_t>(m) + 1);
    for (int q = 0; q < 256; ++q) {
        const int von = (q * m + 254) / 255;
        const int bis = q == 255 ? m + 1 : ((q + 1) * m + 254) / 255;
        std::fill(lut.begin() + von, lut.begin() + bis, farben[q]);
    }

    std::vector<std::uint8_t> aus(static_cast<std::size_t>(HikBild::pixel) * 4);
    const std::uint16_t* werte = bild.werte().data();
    ausrichten(aus.data(), HikBild::breite, HikBild::hoehe, ausrichtung, lut.data(),
               [&](int y, std::uint32_t* index) { ganzIndizes(werte + y * HikBild::breite, lo, m, index); });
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
    ausrichten(e.bgra.data(), breite, hoehe, ausrichtung, farben.data(), [&](int y, std::uint32_t* index) {
        fliessIndizes(werte.data() + static_cast<std::size_t>(y) * breite, breite, lo, s, index);
    });
    return e;
}

} // namespace glimmwarte
