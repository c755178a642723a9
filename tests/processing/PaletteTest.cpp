/*
 * Checks the colour tables of the five palettes and of the difference palette against fixed sample
 * entries, and the palettes' identifiers, titles and order. Colour checks go through one helper
 * that turns four table bytes into a red, green, blue triple; the fourth byte is checked
 * separately over all 256 entries.
 */
#include "processing/Palette.h"
#include "processing/DifferenzPalette.h"

#include <gtest/gtest.h>

#include <array>

using namespace glimmwarte;

namespace {

using Rgb = std::array<int, 3>;

// Bytes lie as blue, green, red, so the indices run backwards: entry 64 reads bytes 258, 257 and
// 256.
Rgb eintrag(const Farbtabelle& t, int i) {
    return {t[4 * i + 2], t[4 * i + 1], t[4 * i]};
}

} // namespace

TEST(Palette, Pruefwerte) {
    struct Fall {
        Palette palette;
        std::array<Rgb, 5> werte; // entries 0, 64, 128, 192, 255
    };
    const Fall faelle[] = {
        {Palette::eisen, {{{0, 0, 0}, {87, 0, 134}, {198, 39, 66}, {250, 142, 1}, {255, 255, 229}}}},
        {Palette::weissHeiss, {{{0, 0, 0}, {64, 64, 64}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}}}},
        {Palette::schwarzHeiss,
         {{{255, 255, 255}, {191, 191, 191}, {127, 127, 127}, {63, 63, 63}, {0, 0, 0}}}},
        {Palette::regenbogen, {{{26, 0, 128}, {0, 115, 249}, {17, 230, 91}, {255, 197, 0}, {230, 0, 0}}}},
        {Palette::inferno, {{{0, 0, 5}, {69, 14, 101}, {159, 41, 93}, {237, 106, 36}, {252, 255, 163}}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.palette.id()));
        const Farbtabelle t = f.palette.tabelle();
        // Must stay in step with the five columns of `werte`, since `j` indexes both.
        const int index[] = {0, 64, 128, 192, 255};
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(eintrag(t, index[j]), f.werte[j]) << "Eintrag " << index[j];
        }
        // ASSERT ends the whole test at the first wrong byte, leaving later palettes unchecked.
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(t[4 * i + 3], 255);
        }
    }
}

TEST(Palette, KennungenTitelUndReihenfolge) {
    const std::pair<std::string_view, std::string_view> erwartet[] = {{"eisen", "Eisen"},
                                                                      {"weissHeiss", "Weiß heiß"},
                                                                      {"schwarzHeiss", "Schwarz heiß"},
                                                                      {"regenbogen", "Regenbogen"},
                                                                      {"inferno", "Inferno"}};
    const auto alle = Palette::alle();
    // `erwartet` needs a row for every palette in `alle()`, in the same order, because this loop's
    // bound comes from `alle()`.
    for (std::size_t i = 0; i < alle.size(); ++i) {
        EXPECT_EQ(alle[i].id(), erwartet[i].first);
        EXPECT_EQ(alle[i].titel(), erwartet[i].second);
        EXPECT_EQ(Palette::ausId(erwartet[i].first), alle[i]);
    }
    EXPECT_EQ(Palette(), Palette::eisen);
    // Lookup is exact: different case, an empty text or a trailing space finds nothing.
    for (std::string_view falsch : {"Eisen", "", "eisen ", "INFERNO"}) {
        EXPECT_FALSE(Palette::ausId(falsch)) << falsch;
    }
}

TEST(DifferenzPalette, Pruefwerte) {
    const Farbtabelle& t = DifferenzPalette::tabelle();
    EXPECT_EQ(eintrag(t, 0), (Rgb{191, 229, 255}));
    // With 256 entries the middle falls at 127.5, so the two darkest samples, 127 and 128,
    // straddle it and differ slightly.
    EXPECT_EQ(eintrag(t, 127), (Rgb{33, 33, 36}));
    EXPECT_EQ(eintrag(t, 128), (Rgb{34, 33, 35}));
    EXPECT_EQ(eintrag(t, 255), (Rgb{255, 242, 127}));
    // Equal addresses show that repeated calls hand out the same table.
    EXPECT_EQ(&DifferenzPalette::tabelle(), &t);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(t[4 * i + 3], 255);
    }
}
