/*
 * Checks a raw recording as an endless loop of frames, addressed by any signed 64-bit number. The
 * files are built in memory from rohRahmen's output, with values that tell which frame came back.
 * A frame read from a file must also match the same bytes decoded directly.
 */
#include "frames/Rohdatei.h"
#include "frames/RohRahmen.h"

#include <gtest/gtest.h>

using namespace glimmwarte;

namespace {

// n frames whose every value is 1000 + frame number, followed by `rest` extra bytes.
std::vector<std::uint8_t> aufnahme(int n, std::size_t rest) {
    std::vector<std::uint8_t> daten;
    for (int i = 0; i < n; ++i) {
        const auto roh =
            rohRahmen(std::vector<std::uint16_t>(HikBild::pixel, static_cast<std::uint16_t>(1000 + i)));
        daten.insert(daten.end(), roh.begin(), roh.end());
    }
    daten.resize(daten.size() + rest, 0x77);
    return daten;
}

} // namespace

TEST(Rohdatei, UmlaufInBeideRichtungen) {
    const Rohdatei datei(Bytepuffer(aufnahme(3, 1000)));
    EXPECT_EQ(datei.daten().size(), 302056U);
    // 302056 / 100352 is 3 with 1000 bytes left over; the incomplete tail is not counted as a
    // frame.
    EXPECT_EQ(datei.anzahl(), 3);
    // 2^63 = 3 × 3074457345618258602 + 2, so −2^63 counts back to frame 1.
    const std::pair<std::int64_t, int> faelle[] = {{0, 0}, {2, 2},  {3, 0},  {-1, 2},
                                                   {7, 1}, {-4, 2}, {-3, 0}, {INT64_MIN, 1}};
    // The remainder in C++ takes the sign of the number, so −4 leaves −1 and must be moved up by 3
    // to give frame 2.
    for (auto [nummer, erwartet] : faelle) {
        const auto bild = datei.bild(nummer);
        ASSERT_TRUE(bild) << nummer;
        EXPECT_EQ(bild->werte()[0], 1000 + erwartet) << nummer;
    }
}

TEST(Rohdatei, KurzeDateien) {
    const Rohdatei eins(Bytepuffer(aufnahme(1, 0)));
    EXPECT_EQ(eins.anzahl(), 1);
    for (std::int64_t n : {0, 1, -1, 99}) {
        ASSERT_TRUE(eins.bild(n));
        EXPECT_EQ(eins.bild(n)->werte()[0], 1000);
    }
    // One byte short of a frame leaves zero frames, and then there is nothing to wrap around to:
    // bild must give nothing.
    auto fast = aufnahme(1, 0);
    fast.pop_back();
    const Rohdatei zuKurz(Bytepuffer(std::move(fast)));
    EXPECT_EQ(zuKurz.anzahl(), 0);
    EXPECT_FALSE(zuKurz.bild(0));
    EXPECT_FALSE(Rohdatei(Bytepuffer{}).bild(0));
}

TEST(Rohdatei, GeschriebenesBildKommtGleichZurueck) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (std::size_t i = 0; i < werte.size(); ++i) {
        // 7919 is odd, so no value repeats within 65536 pixels and a displaced pixel is noticed; i
        // = 9 gives 71271 − 65536 = 5735.
        werte[i] = static_cast<std::uint16_t>(i * 7919 % 65536);
    }
    Kennzeile k;
    k.marke = Kennzeile::Marke::vertauscht;
    k.feld0 = 2150;
    const auto live = HikBild::dekodieren(rohRahmen(werte, k), 512);
    // The swapped marker makes this strict: roh() has to return the bytes as they came in, not
    // reordered, or the second decoding would differ.
    const Rohdatei datei(Bytepuffer(live->roh()));
    const auto gelesen = datei.bild(0);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->werte(), live->werte());
    EXPECT_EQ(gelesen->roh(), live->roh());
    EXPECT_EQ(gelesen->meta(), live->meta());
    EXPECT_EQ(gelesen->vertauscht(), live->vertauscht());
    EXPECT_EQ(gelesen->minimum(), live->minimum());
    EXPECT_EQ(gelesen->maximum(), live->maximum());
    EXPECT_EQ(gelesen->unten(), live->unten());
    EXPECT_EQ(gelesen->oben(), live->oben());
    EXPECT_EQ(gelesen->heiss(), live->heiss());
    EXPECT_EQ(gelesen->kalt(), live->kalt());
}
