/*
 * Checks how values become palette colours, for camera frames in integer arithmetic and for float
 * pictures in single precision. A ramp table makes the palette index readable from each output
 * pixel, and the orientation's own mapping tells where a source pixel must land. Most cases then
 * work out the index by the plain formula and compare it pixel by pixel, so a faster loop must
 * still give the same result. Sizes, ranges and special values are chosen to reach block borders,
 * clamping and divisors near zero.
 */
#include "processing/Einfaerben.h"
#include "frames/RohRahmen.h"
#include "processing/Palette.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace glimmwarte;

namespace {

// A table whose entry i carries i in blue, 255 − i in green and i / 2 in red, so that every index
// can be read back from a pixel.
Farbtabelle rampe() {
    Farbtabelle t;
    for (int i = 0; i < 256; ++i) {
        t[4 * i] = static_cast<std::uint8_t>(i);
        t[4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        t[4 * i + 2] = static_cast<std::uint8_t>(i / 2);
        t[4 * i + 3] = 255;
    }
    return t;
}

// Reads the palette index at a displayed position from the blue byte. The checks on green and
// alpha catch a pixel mixed from two entries or one never written. The width must be that of the
// turned picture, not of the source, or the offset points into another row.
int indexBei(const std::vector<std::uint8_t>& bgra, int breite, Punkt d) {
    const std::size_t o = static_cast<std::size_t>((d.y * breite + d.x) * 4);
    EXPECT_EQ(bgra[o + 1], 255 - bgra[o]);
    EXPECT_EQ(bgra[o + 3], 255);
    return bgra[o];
}

HikBild bildAus(const std::vector<std::uint16_t>& werte) {
    return *HikBild::dekodieren(rohRahmen(werte), 512);
}

} // namespace

TEST(Einfaerben, KamerabildJedesPixelInAllenAusrichtungen) {
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> vert(1000, 3000);
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (auto& v : werte) {
        v = static_cast<std::uint16_t>(vert(gen));
    }
    const HikBild bild = bildAus(werte);
    const Farbtabelle t = rampe();
    for (bool strecken : {false, true}) {
        // Stretching maps the range from unten to oben, otherwise the full range from minimum to
        // maximum is used. Pixels may lie outside either range, hence the clamping below.
        const int lo = strecken ? bild.unten() : bild.minimum();
        const int hi = strecken ? bild.oben() : bild.maximum();
        for (int q = 0; q < 4; ++q) {
            for (bool s : {false, true}) {
                const Ausrichtung a(q, s);
                const auto aus = Einfaerben::bgra(bild, t, strecken, a);
                ASSERT_EQ(aus.size(), 196608U);
                for (int y = 0; y < 192; ++y) {
                    for (int x = 0; x < 256; ++x) {
                        // Integer division cuts off the fraction: with lo 1000 and hi 3000 a value
                        // of 2000 gives 1000 · 255 / 2000 = 127, not 128.
                        const int qv = (werte[y * 256 + x] - lo) * 255 / (hi - lo);
                        const int erwartet = qv <= 0 ? 0 : qv > 255 ? 255 : qv;
                        // The loop runs over source pixels and asks the orientation for the place
                        // on display, so every pixel is checked once in each of the eight
                        // orientations.
                        ASSERT_EQ(indexBei(aus, a.breite(), a.anzeige({x, y})), erwartet)
                            << x << "," << y << " q" << q << " s" << s << " strecken " << strecken;
                    }
                }
            }
        }
    }
}

TEST(Einfaerben, KamerabildBreiteUndKrummeSpannen) {
    // Divisors around 255 and up to the whole 16 bits, with offsets spread over the whole range.
    const Farbtabelle t = rampe();
    for (int m : {2, 3, 254, 255, 256, 257, 1000, 40000, 65535}) {
        SCOPED_TRACE(m);
        // The whole range leaves no room for an offset: 7 + 65,535 would wrap around in 16 bits.
        const int lo = m == 65535 ? 0 : 7;
        std::vector<std::uint16_t> werte(HikBild::pixel);
        for (int i = 0; i < HikBild::pixel; ++i) {
            // The remainder stays within 0 to m, so no pixel exceeds lo + m.
            werte[i] = static_cast<std::uint16_t>(lo + (i * 13) % (m + 1));
        }
        // The two ends of the range are placed well inside the picture, because pixels at the edge
        // do not count for the statistics. Without them minimum and maximum could miss lo and lo +
        // m, and the divisor would no longer be m.
        werte[10 * 256 + 10] = static_cast<std::uint16_t>(lo);
        werte[11 * 256 + 10] = static_cast<std::uint16_t>(lo + m);
        const HikBild bild = bildAus(werte);
        ASSERT_EQ(bild.maximum() - bild.minimum(), m);
        const auto aus = Einfaerben::bgra(bild, t, false, {});
        for (int i = 0; i < HikBild::pixel; ++i) {
            const int qv = (werte[i] - lo) * 255 / m;
            const int erwartet = qv <= 0 ? 0 : qv > 255 ? 255 : qv;
            ASSERT_EQ(indexBei(aus, 256, {i % 256, i / 256}), erwartet) << i;
        }
    }
}

TEST(Einfaerben, KamerabildSchmaleSpanne) {
    const Farbtabelle t = rampe();
    // With a span of 0 all pixels are equal and must give index 0 without a division by zero. With
    // a span of 1 the upper value already reaches 1 · 255 / 1 = 255.
    for (int spanne : {0, 1}) {
        std::vector<std::uint16_t> werte(HikBild::pixel, 500);
        for (int i = 0; i < 1000; ++i) {
            // Fills five rows of 200 pixels, rows 10 to 14 from column 10 on, clear of the edge.
            werte[(10 + i / 200) * 256 + 10 + i % 200] = static_cast<std::uint16_t>(500 + spanne);
        }
        const auto aus = Einfaerben::bgra(bildAus(werte), t, false, {});
        EXPECT_EQ(indexBei(aus, 256, {0, 0}), 0);
        EXPECT_EQ(indexBei(aus, 256, {10, 10}), spanne == 0 ? 0 : 255);
    }
    std::vector<std::uint16_t> werte(HikBild::pixel, 100);
    werte[50 * 256 + 50] = 356;
    // The range is 100 to 356, so this pixel comes to 59,900 · 255 / 256 = 59,666. It must be
    // clamped to 255; merely cut to a byte it would turn into 18.
    werte[0] = 60000; // outside the statistics region: above the range
    const auto aus = Einfaerben::bgra(bildAus(werte), t, false, {});
    EXPECT_EQ(indexBei(aus, 256, {50, 50}), 255);
    EXPECT_EQ(indexBei(aus, 256, {0, 0}), 255);
    EXPECT_EQ(indexBei(aus, 256, {1, 0}), 0);
}

TEST(Einfaerben, FliessbildWerteUndGrenzen) {
    const Farbtabelle t = rampe();
    // lo 0, hi 100: 100 → 255, 0 → 0, 99.96 → t = 254.9 → 254, −3 → 0, 500 → 255, NaN → 0.
    const std::vector<float> werte = {0.0f, 100.0f, 99.96f, -3.0f, 500.0f, std::nanf("")};
    const auto e = einfaerben(werte, 6, 1, 0.0f, 100.0f, t, {});
    ASSERT_EQ(e.breite, 6);
    ASSERT_EQ(e.hoehe, 1);
    const int erwartet[] = {0, 255, 254, 0, 255, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(indexBei(e.bgra, 6, {i, 0}), erwartet[i]) << i;
    }
    // hi ≤ lo: span 0.001, so lo itself is 0 and a little above lo is 255.
    const std::vector<float> eng = {5.0f, 5.01f, 4.0f};
    const auto f = einfaerben(eng, 3, 1, 5.0f, 2.0f, t, {});
    EXPECT_EQ(indexBei(f.bgra, 3, {0, 0}), 0);
    EXPECT_EQ(indexBei(f.bgra, 3, {1, 0}), 255);
    EXPECT_EQ(indexBei(f.bgra, 3, {2, 0}), 0);
}

TEST(Einfaerben, FliessbildAusrichtungUndLeer) {
    const Farbtabelle t = rampe();
    // Heights below, at and across the eight-row blocks of the turned writer.
    for (const auto& [w, h] : {std::pair{7, 3}, std::pair{9, 11}, std::pair{5, 16}}) {
        std::vector<float> werte(static_cast<std::size_t>(w * h));
        for (int i = 0; i < w * h; ++i) {
            // With a range of 0 to 255 each value is its own index. The largest picture has 99
            // pixels, so the highest is 196: all indices are distinct and none is clamped, and a
            // misplaced pixel cannot go unnoticed.
            werte[i] = static_cast<float>(i * 2);
        }
        for (int q = 0; q < 4; ++q) {
            for (bool s : {false, true}) {
                SCOPED_TRACE(testing::Message() << w << "×" << h << " q " << q << " s " << s);
                const Ausrichtung a(q, s);
                const auto e = einfaerben(werte, w, h, 0.0f, 255.0f, t, a);
                ASSERT_EQ(e.breite, q % 2 ? h : w);
                ASSERT_EQ(e.hoehe, q % 2 ? w : h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        EXPECT_EQ(indexBei(e.bgra, e.breite, a.anzeige({x, y}, w, h)), (y * w + x) * 2);
                    }
                }
            }
        }
    }
    constexpr int w = 7, h = 3;
    // q = 1 puts the top-left source pixel top right, q = 3 bottom left; mirroring comes first.
    EXPECT_EQ(Ausrichtung(1, false).anzeige({0, 0}, w, h), Punkt(h - 1, 0));
    // The turned picture is 3 wide and 7 high, so the corner goes to (2, 0) for q = 1 and to (0,
    // 6) for q = 3.
    EXPECT_EQ(Ausrichtung(3, false).anzeige({0, 0}, w, h), Punkt(0, w - 1));
    // An empty picture keeps its turned size: 0 × 5 becomes 5 × 0, with no bytes.
    const auto leer = einfaerben({}, 0, 5, 0.0f, 1.0f, t, Ausrichtung(1, false));
    EXPECT_TRUE(leer.bgra.empty());
    EXPECT_EQ(leer.breite, 5);
    EXPECT_EQ(leer.hoehe, 0);
}

// Rows wider than the stretch of entries worked out at once (stacked pictures are 512 wide).
TEST(Einfaerben, FliessbildBreiteZeilen) {
    const Farbtabelle t = rampe();
    constexpr int w = 600, h = 3;
    std::mt19937 gen(9);
    // Reaches 20 beyond the range on both sides, so clamping also occurs in the middle of long
    // rows.
    std::uniform_real_distribution<float> vert(-20.0f, 120.0f);
    std::vector<float> werte(w * h);
    for (float& v : werte) {
        v = vert(gen);
    }
    for (int q = 0; q < 4; ++q) {
        for (bool s : {false, true}) {
            const Ausrichtung a(q, s);
            const auto e = einfaerben(werte, w, h, 0.0f, 100.0f, t, a);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // A value of 50 gives 127.5 and so index 127: the fraction is cut off, not
                    // rounded.
                    const float tw = (werte[y * w + x] - 0.0f) / 100.0f * 255.0f;
                    const int erwartet = tw <= 0.0f ? 0 : static_cast<int>(std::min(tw, 255.0f));
                    ASSERT_EQ(indexBei(e.bgra, e.breite, a.anzeige({x, y}, w, h)), erwartet)
                        << x << "," << y << " q" << q << " s" << s;
                }
            }
        }
    }
}

TEST(Einfaerben, FliessbildGleichDerFormelJePixel) {
    // Arbitrary values, including ones outside the range, infinities and NaN, each checked against
    // the formula evaluated directly in single precision.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> vert(-50.0f, 400.0f);
    constexpr int w = 37, h = 29;
    std::vector<float> werte(w * h);
    for (auto& v : werte) {
        v = vert(gen);
    }
    // These three replace random values after the filling, so the rest of the sequence stays as
    // generated.
    werte[3] = std::numeric_limits<float>::infinity();
    werte[4] = -std::numeric_limits<float>::infinity();
    werte[5] = std::nanf("");
    const Farbtabelle t = rampe();
    // An ordinary range, one of zero width and one with a negative lower end.
    for (const auto& [lo, hi] :
         {std::pair{0.0f, 300.0f}, std::pair{17.3f, 17.3f}, std::pair{-12.5f, 333.3f}}) {
        // The same lower bound as in the code under test; for 17.3 to 17.3 it makes the divisor
        // 0.001 instead of 0.
        const float s = std::max(hi - lo, 0.001f);
        const Ausrichtung a(1, true);
        const auto e = einfaerben(werte, w, h, lo, hi, t, a);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float tt = (werte[y * w + x] - lo) / s * 255.0f;
                // NaN fails every comparison, so tt <= 0 alone would let it through to the
                // conversion to int, which is undefined for it. Infinity is brought down to 255 by
                // the minimum, and minus infinity is caught by the first test.
                const int erwartet = tt <= 0.0f || tt != tt ? 0 : static_cast<int>(std::min(tt, 255.0f));
                ASSERT_EQ(indexBei(e.bgra, e.breite, a.anzeige({x, y}, w, h)), erwartet) << x << "," << y;
            }
        }
    }
}
