// Decodes fuzzer-made buffers with strides below, at and far above 512, with lengths around the
// decoder's limit, and checks what a decoded frame promises.
#include "Eingabe.h"

#include "frames/HikBild.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace glimmwarte;
using namespace glimmwarte::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    Eingabe eingabe(daten, laenge);
    const auto art = eingabe.zahl(1) % 4;
    const auto wahl = eingabe.zahl(2);
    const auto abstand = static_cast<std::int64_t>(eingabe.zahl(1) % 129) - 64;
    std::size_t stride = 512;
    switch (art) {
    case 0:
        stride = 512 + wahl % 1024;
        break;
    case 1:
        stride = wahl % 1024; // also below 512
        break;
    case 2:
        break;
    default:
        // Strides whose 195 × stride overflows; the buffer stays small.
        stride = std::numeric_limits<std::size_t>::max() >> (wahl % 64);
        break;
    }
    const unsigned __int128 grenze = static_cast<unsigned __int128>(stride) * 195 + 512;
    std::size_t bytes = wahl % 4096;
    if (grenze < (1U << 20)) {
        bytes =
            static_cast<std::size_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(grenze) + abstand));
    }
    const auto kennung = eingabe.zahl(1);
    auto puffer = eingabe.puffer(bytes);
    // Steer a share of the inputs into a valid (or nearly valid) Kennzeile, which random bytes
    // almost never hit: the marker in either byte order and the size words 192 and 256.
    if (grenze <= bytes) {
        const std::size_t meta = 192 * stride;
        const std::size_t marke = 193 * stride;
        const bool hochZuerst = (kennung & 3) == 2;
        static constexpr std::uint8_t marken[4][4] = {
            {0, 0, 0, 0}, {0xDD, 0xCC, 0xBB, 0xAA}, {0xCC, 0xDD, 0xAA, 0xBB}, {0xDD, 0xCC, 0xBB, 0xAB}};
        if ((kennung & 3) != 0) {
            std::copy_n(marken[kennung & 3], 4, puffer.begin() + static_cast<std::ptrdiff_t>(marke));
        }
        if (kennung & 4) {
            for (const auto& [offset, wort] : {std::pair{16, 192}, std::pair{18, 256}}) {
                puffer[meta + offset] = static_cast<std::uint8_t>(hochZuerst ? wort >> 8 : wort & 0xFF);
                puffer[meta + offset + 1] = static_cast<std::uint8_t>(hochZuerst ? wort & 0xFF : wort >> 8);
            }
        }
    }

    const auto bild = HikBild::dekodieren(puffer, stride);
    pruefen(bild.has_value() == (stride >= 512 && bytes >= grenze));
    if (!bild) {
        return 0;
    }
    pruefen(bild->roh().size() == static_cast<std::size_t>(HikBild::rohBytes));
    pruefen(bild->werte().size() == static_cast<std::size_t>(HikBild::pixel));
    for (int y = 0; y < HikBild::rohHoehe; ++y) {
        pruefen(std::equal(bild->roh().begin() + y * 512, bild->roh().begin() + y * 512 + 512,
                           puffer.begin() + static_cast<std::ptrdiff_t>(y * stride)));
    }
    // The statistics against the region's order statistics picked the plain way.
    std::vector<std::uint16_t> proben;
    for (int y = 2; y < 190; ++y) {
        for (int x = 2; x < 254; ++x) {
            proben.push_back(bild->wert(x, y));
        }
    }
    const auto [tief, hoch] = std::minmax_element(proben.begin(), proben.end());
    pruefen(bild->minimum() == *tief && bild->maximum() == *hoch);
    std::nth_element(proben.begin(), proben.begin() + 473, proben.end());
    pruefen(bild->unten() == proben[473]);
    std::nth_element(proben.begin(), proben.begin() + 46902, proben.end());
    pruefen(bild->oben() == proben[46902]);
    for (const Punkt p : {bild->heiss(), bild->kalt()}) {
        pruefen(p.x >= 2 && p.x < 254 && p.y >= 2 && p.y < 190);
    }
    pruefen(bild->wert(bild->heiss().x, bild->heiss().y) == bild->maximum());
    pruefen(bild->wert(bild->kalt().x, bild->kalt().y) == bild->minimum());
    pruefen(!bild->meta() || bild->roh()[193 * 512] == (bild->vertauscht() ? 0xCC : 0xDD));
    if (grenze <= bytes && (kennung & 4) && (kennung & 3) != 0) {
        // A steered Kennzeile: valid markers give metadata and the byte order, the broken one neither.
        pruefen(bild->meta().has_value() == ((kennung & 3) != 3));
        pruefen(bild->vertauscht() == ((kennung & 3) == 2));
    }
    return 0;
}
