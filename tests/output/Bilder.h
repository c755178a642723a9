#pragma once

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"
#include "processing/Anzeigebild.h"
#include "processing/Bitmap.h"
#include "processing/Darstellung.h"
#include "processing/Zeichner.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace glimmwarte::test {

/// A frame with a gradient that starts at `grundwert`, so frames with different values differ.
inline HikBild bildMit(std::uint16_t grundwert, const Kennzeile& kennzeile = {}) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (std::size_t i = 0; i < werte.size(); ++i) {
        werte[i] = static_cast<std::uint16_t>(grundwert + i % 256);
    }
    return *HikBild::dekodieren(rohRahmen(werte, kennzeile), HikBild::zeilenBytes);
}

/// The plain display image of `bild`, as the pipeline makes it.
inline Anzeigebild anzeigeVon(const HikBild& bild, const Darstellung& d) {
    Anzeigebild a;
    a.bild = *Zeichner::bild(bild, d);
    a.warm = bild.heiss();
    a.kalt = bild.kalt();
    a.warmText = "warm";
    a.kaltText = "kalt";
    return a;
}

/// A display image of one flat colour, so that anything drawn over it stands out.
inline Anzeigebild einfarbig(const Darstellung& d, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const Ausrichtung a = d.ausrichtung;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(a.breite() * a.hoehe()) * 4);
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = b;
        bgra[i + 1] = g;
        bgra[i + 2] = r;
        bgra[i + 3] = 255;
    }
    Anzeigebild bild;
    bild.bild = *Bitmap::aus(std::move(bgra), a.breite(), a.hoehe(), d.glatt);
    bild.warmText = "warm";
    bild.kaltText = "kalt";
    return bild;
}

} // namespace glimmwarte::test
