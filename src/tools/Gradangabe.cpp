/*
 * Computes the offset that turns raw values into degrees for each frame, and formats temperatures
 * for output.
 */
#include "tools/Gradangabe.h"

#include "processing/Bezugshalt.h"

#include <cmath>
#include <cstdio>

namespace glimmwarte {

Gradangabe Gradangabe::fuer(const Rohdatei& datei, const Kalibrierung& k, std::int64_t bilder) {
    // Without a reference area this is already the result: k.b everywhere and no hold states.
    Gradangabe g{k.a, std::vector<double>(static_cast<std::size_t>(bilder), k.b), {}};
    if (auto halt = Bezugshalt::fuer(k)) {
        for (std::int64_t n = 0; n < bilder; ++n) {
            // The result is dereferenced unchecked, so bilder must not exceed the frames in datei.
            const HikBild bild = *datei.bild(n);
            g.b[static_cast<std::size_t>(n)] =
                halt->nachfuehren(bild.werte(), HikBild::breite, HikBild::hoehe);
            g.halt.push_back(halt->stand());
        }
    }
    return g;
}

// For example 21.456 becomes 21.46, and −0.004 becomes 0 rather than −0.
double aufHundertstel(double grad) {
    // Adding zero turns −0 into 0.
    return std::round(grad * 100.0) / 100.0 + 0.0;
}

std::string hundertstelText(double grad) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", aufHundertstel(grad));
    return text;
}

const char* haltName(Bezugshalt::Stand stand) {
    switch (stand) {
    case Bezugshalt::Stand::haelt:
        return "haelt";
    case Bezugshalt::Stand::ausserhalb:
        return "ausserhalb";
    case Bezugshalt::Stand::abweichend:
        return "abweichend";
    }
    return "";
}

} // namespace glimmwarte
