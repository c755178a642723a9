#include "HikBild.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace glimmwarte {

namespace {

constexpr int statistikAnzahl = (HikBild::hoehe - 2 * HikBild::rand) * (HikBild::breite - 2 * HikBild::rand);
constexpr int links = HikBild::rand;
constexpr int rechts = HikBild::breite - HikBild::rand; // one past the last column

std::uint16_t wort(const std::uint8_t* p, bool vertauscht) {
    return vertauscht ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                      : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

// The picture rows of `roh` as values. Words in the host's own byte order are a plain copy; the
// others are copied and then swapped, which the compiler turns into vector code.
void werteLesen(const std::uint8_t* roh, bool hochZuerst, std::uint16_t* ziel) {
    std::memcpy(ziel, roh, static_cast<std::size_t>(HikBild::pixel) * 2);
    const bool hostHochZuerst = std::endian::native == std::endian::big;
    if (hochZuerst != hostHochZuerst) {
        for (int i = 0; i < HikBild::pixel; ++i) {
            ziel[i] = static_cast<std::uint16_t>(ziel[i] >> 8 | ziel[i] << 8);
        }
    }
}

// A histogram of the statistics region over minimum … maximum; a counter never exceeds 47,376.
// Neighbouring pixels often share a value, and an increment of the counter the one before just
// wrote waits for that store: so each value has `saetze` counters side by side, one for each
// column modulo `saetze`, and its count is their sum. (The wide range of a dead pixel takes one
// counter per value: clearing more would cost more than the waits.)
template <int saetze> class Haeufigkeit {
public:
    Haeufigkeit(const std::uint16_t* werte, std::uint16_t minimum, std::uint16_t maximum)
        : _zaehler((static_cast<std::size_t>(maximum - minimum) + 1) * saetze, 0) {
        static_assert((rechts - links) % saetze == 0);
        std::uint16_t* z = _zaehler.data();
        for (int y = HikBild::rand; y < HikBild::hoehe - HikBild::rand; ++y) {
            const std::uint16_t* zeile = werte + y * HikBild::breite;
            for (int x = links; x < rechts; x += saetze) {
                for (int j = 0; j < saetze; ++j) {
                    ++z[(zeile[x + j] - minimum) * saetze + j];
                }
            }
        }
    }

    // Offset above minimum of the sample at sorted position `rang`, counted from the bottom
    // (`vonOben` false) or from the top. Empty stretches (a dead pixel far from the rest) are
    // skipped a block at a time.
    std::uint32_t rangwert(std::uint32_t rang, bool vonOben) const {
        constexpr std::size_t block = 256;
        const std::size_t n = _zaehler.size() / saetze;
        const std::uint16_t* z = _zaehler.data();
        std::uint32_t kumuliert = 0;
        std::size_t e = 0; // entries passed, from the chosen end
        while (e + block <= n) {
            const std::size_t erstes = vonOben ? n - e - block : e;
            const std::uint32_t s = summe(z + erstes * saetze, block * saetze);
            if (kumuliert + s > rang) {
                break;
            }
            kumuliert += s;
            e += block;
        }
        for (;; ++e) {
            const std::size_t wert = vonOben ? n - 1 - e : e;
            kumuliert += summe(z + wert * saetze, saetze);
            if (kumuliert > rang) {
                return static_cast<std::uint32_t>(wert);
            }
        }
    }

private:
    static std::uint32_t summe(const std::uint16_t* z, std::size_t n) {
        std::uint32_t s = 0;
        for (std::size_t i = 0; i < n; ++i) {
            s += z[i];
        }
        return s;
    }

    std::vector<std::uint16_t> _zaehler;
};

} // namespace

std::optional<HikBild> HikBild::dekodieren(std::span<const std::uint8_t> quelle, std::size_t bytesProZeile) {
    if (bytesProZeile < zeilenBytes) {
        return std::nullopt;
    }
    // 195 × stride + 512 ≤ length, written so that no stride can overflow it.
    const std::size_t laenge = quelle.size();
    if (laenge < zeilenBytes || (laenge - zeilenBytes) / (rohHoehe - 1) < bytesProZeile) {
        return std::nullopt;
    }
    const std::uint8_t* basis = quelle.data();
    const std::uint8_t* kennzeile = basis + 192 * bytesProZeile;
    const std::uint8_t* marke = basis + 193 * bytesProZeile;

    bool gueltig = false;
    bool vertauscht = false;
    if (marke[0] == 0xCC) {
        gueltig = marke[1] == 0xDD && marke[2] == 0xAA && marke[3] == 0xBB;
        vertauscht = gueltig;
    } else if (marke[0] == 0xDD) {
        gueltig = marke[1] == 0xCC && marke[2] == 0xBB && marke[3] == 0xAA;
    }

    auto daten = std::make_shared<Daten>();
    // Copied in as the vector grows, so that it is not zero-filled first.
    if (bytesProZeile == zeilenBytes) {
        daten->roh.assign(basis, basis + rohBytes);
    } else {
        daten->roh.reserve(rohBytes);
        for (int y = 0; y < rohHoehe; ++y) {
            const std::uint8_t* zeile = basis + y * bytesProZeile;
            daten->roh.insert(daten->roh.end(), zeile, zeile + zeilenBytes);
        }
    }
    daten->werte.resize(pixel);
    std::uint16_t* w = daten->werte.data();
    werteLesen(daten->roh.data(), vertauscht, w);

    HikBild bild;
    bild._vertauscht = vertauscht;

    // Extremes in scan order: only a strictly better value replaces, so the first wins ties. Each
    // row's extremes come from a branch-free pass; the row is searched only when it beats the record.
    std::uint16_t maximum = 0;
    std::uint16_t minimum = 65535;
    Punkt heiss{rand, rand};
    Punkt kalt{rand, rand};
    for (int y = rand; y < hoehe - rand; ++y) {
        const std::uint16_t* zeile = w + y * breite;
        // Offset by 0x8000 into signed values, whose min and max plain SSE2 has as instructions.
        std::int16_t hoch = INT16_MIN;
        std::int16_t tief = INT16_MAX;
        for (int x = links; x < rechts; ++x) {
            const auto v = static_cast<std::int16_t>(zeile[x] ^ 0x8000U);
            hoch = std::max(hoch, v);
            tief = std::min(tief, v);
        }
        const auto zeilenMax = static_cast<std::uint16_t>(static_cast<std::uint16_t>(hoch) ^ 0x8000U);
        const auto zeilenMin = static_cast<std::uint16_t>(static_cast<std::uint16_t>(tief) ^ 0x8000U);
        if (zeilenMax > maximum) {
            maximum = zeilenMax;
            heiss = {std::find(zeile + links, zeile + rechts, zeilenMax) - zeile, y};
        }
        if (zeilenMin < minimum) {
            minimum = zeilenMin;
            kalt = {std::find(zeile + links, zeile + rechts, zeilenMin) - zeile, y};
        }
    }

    // The sorted samples at k and n − 1 − k are the samples of rank k from either end.
    constexpr std::uint32_t k = statistikAnzahl / 100;
    const auto rangwerte = [&](const auto& haeufigkeit) {
        bild._unten = static_cast<std::uint16_t>(minimum + haeufigkeit.rangwert(k, false));
        bild._oben = static_cast<std::uint16_t>(minimum + haeufigkeit.rangwert(k, true));
    };
    if (maximum - minimum < 8192) {
        rangwerte(Haeufigkeit<4>(w, minimum, maximum));
    } else {
        rangwerte(Haeufigkeit<1>(w, minimum, maximum));
    }
    bild._minimum = minimum;
    bild._maximum = maximum;
    bild._heiss = heiss;
    bild._kalt = kalt;

    if (gueltig) {
        if (wort(kennzeile + 16, vertauscht) == hoehe && wort(kennzeile + 18, vertauscht) == breite) {
            const auto feld0 = static_cast<std::int16_t>(wort(kennzeile, vertauscht));
            const auto feld2 = static_cast<std::int16_t>(wort(kennzeile + 2, vertauscht));
            bild._meta = HikMetadaten{feld0 / 100.0, feld2 / 100.0};
        }
    }
    bild._daten = std::move(daten);
    return bild;
}

const std::vector<float>& HikBild::fliess() const {
    std::call_once(_daten->fliessEinmal,
                   [this] { _daten->fliess.assign(_daten->werte.begin(), _daten->werte.end()); });
    return _daten->fliess;
}

} // namespace glimmwarte
