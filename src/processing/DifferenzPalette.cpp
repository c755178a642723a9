/*
 * Builds a 256-entry colour table by interpolating linearly between five anchor colours at x = −1,
 * −0.7, 0, 0.7 and 1, and hands out one shared copy.
 */
#include "DifferenzPalette.h"

namespace glimmwarte::DifferenzPalette {

namespace {

struct Farbe {
    double r, g, b;
};

Farbtabelle bauen() {
    constexpr Farbe a{0.75, 0.90, 1.00};
    constexpr Farbe b{0.15, 0.55, 1.00};
    constexpr Farbe c{0.13, 0.13, 0.14};
    constexpr Farbe d{1.00, 0.30, 0.10};
    constexpr Farbe e{1.00, 0.95, 0.50};
    Farbtabelle t{};
    for (int i = 0; i < 256; ++i) {
        // Entries 127 and 128 fall at x = −1/255 and +1/255, so no entry hits the middle anchor
        // exactly.
        const double x = i / 255.0 * 2.0 - 1.0;
        Farbe von, nach;
        double s;
        if (x < 0.0) {
            if (x > -0.7) {
                von = c, nach = b, s = x / -0.7;
            } else {
                von = b, nach = a, s = (-0.7 - x) / 0.3;
            }
        } else if (x < 0.7) {
            von = c, nach = d, s = x / 0.7;
        } else {
            von = d, nach = e, s = (x - 0.7) / 0.3;
        }
        // The cast cuts off the fraction: 0.13 × 255 = 33.15 becomes 33.
        auto kanal = [s](double p, double q) { return static_cast<std::uint8_t>((p + (q - p) * s) * 255.0); };
        t[4 * i] = kanal(von.b, nach.b);
        t[4 * i + 1] = kanal(von.g, nach.g);
        t[4 * i + 2] = kanal(von.r, nach.r);
        t[4 * i + 3] = 255;
    }
    return t;
}

} // namespace

const Farbtabelle& tabelle() {
    static const Farbtabelle t = bauen();
    return t;
}

} // namespace glimmwarte::DifferenzPalette
