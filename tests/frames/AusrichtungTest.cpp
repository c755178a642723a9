/*
 * Pins down how Ausrichtung maps points between the camera's 256 by 192 grid and the display, for
 * four quarter turns with and without mirroring. One test checks that kamera undoes anzeige
 * everywhere on the grid, one compares against fixed points, and one covers turn counts, sizes and
 * equality.
 */
#include "frames/Ausrichtung.h"
#include "frames/Linienzug.h"

#include <gtest/gtest.h>

using namespace glimmwarte;

TEST(Ausrichtung, AlleAchtRundreisen) {
    for (int q = 0; q < 4; ++q) {
        for (bool s : {false, true}) {
            const Ausrichtung a(q, s);
            for (std::int64_t y = 0; y < 192; ++y) {
                for (std::int64_t x = 0; x < 256; ++x) {
                    const Punkt d = a.anzeige({x, y});
                    ASSERT_GE(d.x, 0);
                    ASSERT_LT(d.x, a.breite());
                    ASSERT_GE(d.y, 0);
                    ASSERT_LT(d.y, a.hoehe());
                    // Every point coming back also means that no two share a display position.
                    // ASSERT stops at the first miss instead of reporting thousands.
                    ASSERT_EQ(a.kamera(d), Punkt(x, y)) << q << s;
                }
            }
        }
    }
}

TEST(Ausrichtung, BekannteAbbildungen) {
    struct Fall {
        Ausrichtung a;
        Punkt bild;
        Punkt anzeige;
    };
    // Mirroring comes before turning: with {1, true} the point (-5, 300) is mirrored to x = 255 +
    // 5 = 260, then turned to (191 - 300, 260) = (-109, 260).
    const Fall faelle[] = {
        {{1, false}, {0, 0}, {191, 0}},
        {{1, false}, {255, 191}, {0, 255}},
        {{1, false}, {10, 20}, {171, 10}},
        {{0, true}, {0, 0}, {255, 0}},
        {{0, true}, {10, 20}, {245, 20}},
        {{3, true}, {0, 0}, {0, 0}},
        {{3, true}, {255, 191}, {191, 255}},
        {{2, true}, {0, 0}, {0, 191}},
        // Outside the grid nothing is clamped, in either direction.
        {{0, false}, {-5, 300}, {-5, 300}},
        {{1, true}, {-5, 300}, {-109, 260}},
        {{3, false}, {300, -5}, {-5, -45}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(f.a.anzeige(f.bild), f.anzeige) << f.a.vierteldrehungen() << f.a.spiegeln();
        EXPECT_EQ(f.a.kamera(f.anzeige), f.bild) << f.a.vierteldrehungen() << f.a.spiegeln();
    }
    // With a grid size given, its own edge counts: 384 - 1 - 0 = 383.
    EXPECT_EQ(Ausrichtung(1, false).anzeige({0, 0}, 512, 384), Punkt(383, 0));
}

TEST(Ausrichtung, VierteldrehungenUndMasse) {
    // Turns wrap to 0..3 for negative counts too, where C++'s % alone would leave -1 and -2.
    const std::pair<int, int> reduziert[] = {{5, 1}, {-1, 3}, {4, 0}, {-6, 2}, {3, 3}};
    for (auto [ein, aus] : reduziert) {
        EXPECT_EQ(Ausrichtung(ein, false).vierteldrehungen(), aus) << ein;
    }
    for (int q = 0; q < 4; ++q) {
        const Ausrichtung a(q, false);
        EXPECT_EQ(a.quer(), q % 2 == 0);
        EXPECT_EQ(a.breite(), q % 2 ? 192 : 256);
        EXPECT_EQ(a.hoehe(), q % 2 ? 256 : 192);
    }
    EXPECT_NE(Ausrichtung(1, true), Ausrichtung(1, false));
    // The same end points in reverse order are a different line.
    EXPECT_NE(Linienzug({1, 2}, {3, 4}), Linienzug({3, 4}, {1, 2}));
}
