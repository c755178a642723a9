/*
 * Lays pixel values, metadata words and a marker into a zeroed frame that `HikBild::dekodieren`
 * can read back, all words in one byte order.
 */
#include "RohRahmen.h"

#include "HikBild.h"

#include <stdexcept>

namespace glimmwarte {

std::vector<std::uint8_t> rohRahmen(std::span<const std::uint16_t> werte, const Kennzeile& kennzeile) {
    // Keeps the pixel loop out of the metadata row: the last value ends at byte 98,303, and that
    // row starts at 98,304.
    if (werte.size() != static_cast<std::size_t>(HikBild::pixel)) {
        throw std::invalid_argument("rohRahmen: 49152 Werte erwartet");
    }
    const bool hochZuerst = kennzeile.marke == Kennzeile::Marke::vertauscht;
    std::vector<std::uint8_t> roh(HikBild::rohBytes, 0);
    auto schreibe = [&](std::size_t offset, std::uint16_t w) {
        const auto tief = static_cast<std::uint8_t>(w & 0xFF);
        const auto hoch = static_cast<std::uint8_t>(w >> 8);
        // 0x1234 is stored as 12 34 when swapped, otherwise as 34 12.
        roh[offset] = hochZuerst ? hoch : tief;
        roh[offset + 1] = hochZuerst ? tief : hoch;
    };
    for (std::size_t i = 0; i < werte.size(); ++i) {
        schreibe(2 * i, werte[i]);
    }
    const std::size_t meta = 192 * HikBild::zeilenBytes;
    // The cast keeps the bits: −1 is stored as 0xFFFF, which the decoder casts back to −1.
    schreibe(meta, static_cast<std::uint16_t>(kennzeile.feld0));
    schreibe(meta + 2, static_cast<std::uint16_t>(kennzeile.feld2));
    // Unless these two words read 192 and 256, the decoder leaves the metadata out.
    schreibe(meta + 16, kennzeile.hoeheWort);
    schreibe(meta + 18, kennzeile.breiteWort);
    const std::size_t marke = 193 * HikBild::zeilenBytes;
    switch (kennzeile.marke) {
    case Kennzeile::Marke::normal:
        roh[marke] = 0xDD, roh[marke + 1] = 0xCC, roh[marke + 2] = 0xBB, roh[marke + 3] = 0xAA;
        break;
    case Kennzeile::Marke::vertauscht:
        roh[marke] = 0xCC, roh[marke + 1] = 0xDD, roh[marke + 2] = 0xAA, roh[marke + 3] = 0xBB;
        break;
    case Kennzeile::Marke::ungueltig:
        // Matches neither marker, so the decoder reads low byte first and gives no metadata.
        roh[marke] = 0x00, roh[marke + 1] = 0x00, roh[marke + 2] = 0x00, roh[marke + 3] = 0x00;
        break;
    }
    return roh;
}

} // namespace glimmwarte
