#include "HikBild.h"

#include <array>
#include <cstring>

namespace glimmwarte {

namespace {

constexpr int statistikAnzahl = (HikBild::hoehe - 2 * HikBild::rand) * (HikBild::breite - 2 * HikBild::rand);

std::uint16_t wort(const std::uint8_t* p, bool vertauscht) {
    return vertauscht ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                      : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

// The value at sorted position `index` among the statistics region's samples, found with two
// counting passes (high byte, then low byte within the chosen high byte) instead of a sort.
struct Rangwahl {
    std::array<std::uint32_t, 256> hoch{};

    // Bin of the high byte that holds sorted position `index`, and how many samples lie below it.
    std::pair<unsigned, std::uint32_t> fach(std::uint32_t index) const {
        std::uint32_t darunter = 0;
        for (unsigned b = 0; b < 256; ++b) {
            if (darunter + hoch[b] > index) {
                return {b, darunter};
            }
            darunter += hoch[b];
        }
        return {255, darunter};
    }
};

template <typename Zeile>
void statistikPass(const std::uint16_t* werte, Zeile&& proZeile) {
    for (int y = HikBild::rand; y < HikBild::hoehe - HikBild::rand; ++y) {
        proZeile(y, werte + y * HikBild::breite);
    }
}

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
    daten->roh.resize(rohBytes);
    for (int y = 0; y < rohHoehe; ++y) {
        std::memcpy(daten->roh.data() + y * zeilenBytes, basis + y * bytesProZeile, zeilenBytes);
    }
    daten->werte.resize(pixel);
    std::uint16_t* w = daten->werte.data();
    for (int y = 0; y < hoehe; ++y) {
        const std::uint8_t* zeile = daten->roh.data() + y * zeilenBytes;
        std::uint16_t* ziel = w + y * breite;
        if (vertauscht) {
            for (int x = 0; x < breite; ++x) {
                ziel[x] = static_cast<std::uint16_t>(zeile[2 * x] << 8 | zeile[2 * x + 1]);
            }
        } else {
            for (int x = 0; x < breite; ++x) {
                ziel[x] = static_cast<std::uint16_t>(zeile[2 * x + 1] << 8 | zeile[2 * x]);
            }
        }
    }

    HikBild bild;
    bild._vertauscht = vertauscht;

    // Running extremes in scan order: only a strictly better value replaces, so the first wins ties.
    std::uint16_t maximum = 0;
    std::uint16_t minimum = 65535;
    Punkt heiss{rand, rand};
    Punkt kalt{rand, rand};
    Rangwahl rang;
    statistikPass(w, [&](int y, const std::uint16_t* zeile) {
        for (int x = rand; x < breite - rand; ++x) {
            const std::uint16_t v = zeile[x];
            ++rang.hoch[v >> 8];
            if (v > maximum) {
                maximum = v;
                heiss = {x, y};
            }
            if (v < minimum) {
                minimum = v;
                kalt = {x, y};
            }
        }
    });

    constexpr std::uint32_t k = statistikAnzahl / 100;
    constexpr std::uint32_t indexUnten = k;
    constexpr std::uint32_t indexOben = statistikAnzahl - 1 - k;
    const auto [fachUnten, vorUnten] = rang.fach(indexUnten);
    const auto [fachOben, vorOben] = rang.fach(indexOben);
    std::array<std::uint32_t, 256> tiefUnten{};
    std::array<std::uint32_t, 256> tiefOben{};
    statistikPass(w, [&](int, const std::uint16_t* zeile) {
        for (int x = rand; x < breite - rand; ++x) {
            const std::uint16_t v = zeile[x];
            const unsigned h = v >> 8;
            tiefUnten[v & 0xFF] += h == fachUnten;
            tiefOben[v & 0xFF] += h == fachOben;
        }
    });
    auto waehle = [](const std::array<std::uint32_t, 256>& tief, unsigned fach, std::uint32_t rest) {
        for (unsigned b = 0; b < 256; ++b) {
            if (tief[b] > rest) {
                return static_cast<std::uint16_t>(fach << 8 | b);
            }
            rest -= tief[b];
        }
        return static_cast<std::uint16_t>(fach << 8 | 255);
    };
    bild._unten = waehle(tiefUnten, fachUnten, indexUnten - vorUnten);
    bild._oben = waehle(tiefOben, fachOben, indexOben - vorOben);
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
    std::call_once(_daten->fliessEinmal, [this] {
        _daten->fliess.assign(_daten->werte.begin(), _daten->werte.end());
    });
    return _daten->fliess;
}

} // namespace glimmwarte
