#include "tools/Gradangabe.h"

#include "processing/Bezugshalt.h"

#include <cmath>

namespace glimmwarte {

Gradangabe Gradangabe::fuer(const Rohdatei& datei, const Kalibrierung& k, std::int64_t bilder) {
    Gradangabe g{k.a, std::vector<double>(static_cast<std::size_t>(bilder), k.b)};
    if (auto halt = Bezugshalt::fuer(k)) {
        for (std::int64_t n = 0; n < bilder; ++n) {
            const HikBild bild = *datei.bild(n);
            g.b[static_cast<std::size_t>(n)] =
                halt->nachfuehren(bild.werte(), HikBild::breite, HikBild::hoehe);
        }
    }
    return g;
}

double aufHundertstel(double grad) {
    return std::round(grad * 100.0) / 100.0;
}

} // namespace glimmwarte
