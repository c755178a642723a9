/*
 * Checks a picture buffer together with its size and smoothing flag, then the step that fills it
 * from a decoded frame. The first cases go through the factory, which hands out a picture only if
 * the byte count fits the dimensions, and then through copies, which must share one buffer. The
 * drawing case compares whole pictures with the colouring function called directly on the same
 * settings. The last one pins the settings a fresh Darstellung starts with.
 */
#include "processing/Bitmap.h"
#include "frames/RohRahmen.h"
#include "processing/Einfaerben.h"
#include "processing/Palette.h"
#include "processing/Zeichner.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace glimmwarte;

TEST(Bitmap, GroesseMussZumPufferPassen) {
    struct Fall {
        std::size_t bytes;
        int breite, hoehe;
        bool gut;
    };
    // A size is good when both sides are positive and width × height × 4 equals the byte count.
    // The row with −2 and −3 matters most: the product is again 6 and 24 bytes would fit, so the
    // signs have to be tested on their own.
    const Fall faelle[] = {
        {2 * 3 * 4, 2, 3, true},      {2 * 3 * 4, 3, 2, true}, {2 * 3 * 4 - 1, 2, 3, false},
        {2 * 3 * 4 + 4, 2, 3, false}, {0, 0, 0, false},        {24, 0, 3, false},
        {24, -2, -3, false},          {24, 6, 1, true},        {24, 1, 6, true}};
    for (const Fall& f : faelle) {
        const auto b = Bitmap::aus(std::vector<std::uint8_t>(f.bytes, 7), f.breite, f.hoehe, true);
        ASSERT_EQ(b.has_value(), f.gut) << f.bytes << " " << f.breite << "×" << f.hoehe;
        if (b) {
            EXPECT_EQ(b->breite(), f.breite);
            EXPECT_EQ(b->hoehe(), f.hoehe);
            EXPECT_EQ(b->bytesProZeile(), static_cast<std::size_t>(f.breite) * 4);
            EXPECT_TRUE(b->glatt());
            EXPECT_FALSE(b->leer());
        }
    }
    EXPECT_TRUE(Bitmap().leer());
    EXPECT_TRUE(Bitmap().bgra().empty());
}

TEST(Bitmap, KopienTeilenDieBytes) {
    std::vector<std::uint8_t> bytes(16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 11);
    }
    const std::vector<std::uint8_t> soll = bytes;
    // Taken before the move, since moving a vector hands over its buffer. Finding the same address
    // later proves that neither the factory nor the copy duplicated the bytes.
    const std::uint8_t* vorher = bytes.data();
    auto b = Bitmap::aus(std::move(bytes), 2, 2, false);
    ASSERT_TRUE(b);
    const Bitmap kopie = *b;
    EXPECT_EQ(b->bgra().data(), vorher);
    // The copy keeps the bytes once the original is gone.
    b.reset();
    EXPECT_EQ(kopie.bgra().data(), vorher);
    EXPECT_TRUE(std::equal(kopie.bgra().begin(), kopie.bgra().end(), soll.begin(), soll.end()));
}

TEST(Zeichner, BildIstDasEingefaerbteBildInAusrichtungUndGroesse) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        // The period 977 is no multiple of the row width 256, so neighbouring rows differ and a
        // wrong turn shows up in the bytes.
        werte[i] = static_cast<std::uint16_t>(1000 + i % 977);
    }
    const HikBild bild = *HikBild::dekodieren(rohRahmen(werte), 512);
    for (int q = 0; q < 4; ++q) {
        for (bool glatt : {false, true}) {
            Darstellung d;
            d.palette = Palette::regenbogen;
            d.tabelle = Palette(Palette::regenbogen).tabelle();
            // Stretching alternates with the quarter turns and only q = 3 is mirrored, so both
            // settings must be passed on, not just left at their defaults.
            d.strecken = q % 2 == 0;
            d.ausrichtung = Ausrichtung(q, q == 3);
            d.glatt = glatt;
            const auto b = Zeichner::bild(bild, d);
            ASSERT_TRUE(b);
            // An odd number of quarter turns swaps the sides.
            EXPECT_EQ(b->breite(), q % 2 ? 192 : 256);
            EXPECT_EQ(b->hoehe(), q % 2 ? 256 : 192);
            EXPECT_EQ(b->glatt(), glatt);
            const auto erwartet = Einfaerben::bgra(bild, d.tabelle, d.strecken, d.ausrichtung);
            ASSERT_EQ(b->bgra().size(), erwartet.size());
            EXPECT_TRUE(std::equal(erwartet.begin(), erwartet.end(), b->bgra().begin())) << q;
        }
    }
}

TEST(Darstellung, Anfangswerte) {
    const Darstellung d;
    EXPECT_EQ(d.palette, Palette::eisen);
    EXPECT_EQ(d.tabelle, Palette(Palette::eisen).tabelle());
    EXPECT_TRUE(d.strecken);
    EXPECT_TRUE(d.marken);
    EXPECT_EQ(d.ausrichtung, Ausrichtung());
    EXPECT_FALSE(d.glatt || d.differenz || d.superres || d.wasserfall || d.ton);
}
