#pragma once

// Pictures and settings shared by the picture view's tests.

#include "Hilfen.h"
#include "processing/Anzeigebild.h"
#include "processing/Darstellung.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace glimmwarte::test {

inline const QColor grundfarbe{20, 80, 40};

inline Anzeigebild anzeige(Bitmap bild) {
    Anzeigebild a;
    a.bild = std::move(bild);
    a.warm = {50, 50};
    a.kalt = {150, 150};
    a.warmText = "warm";
    a.kaltText = "kalt";
    return a;
}

inline Anzeigebild flach() {
    return anzeige(einfarbig(256, 192, grundfarbe));
}

/// T = a·v + b, resting on no point.
inline Kalibrierung kalibrierung(double a, double b) {
    Kalibrierung k;
    k.a = a;
    k.b = b;
    return k;
}

inline Darstellung darstellung(int drehungen = 0, bool spiegeln = false) {
    Darstellung d;
    d.ausrichtung = Ausrichtung(drehungen, spiegeln);
    return d;
}

// A 612 × 384 view: the picture is (50, 0, 512, 384), two widget pixels to a picture pixel, with
// a black border of 50 on either side.
constexpr QSize mausGroesse{612, 384};

inline QRgb pixel(const QImage& bild, int x, int y) {
    return bild.pixel(x, y) & 0xFFFFFFU;
}

inline QRgb rgb(const QColor& farbe) {
    return farbe.rgb() & 0xFFFFFFU;
}

} // namespace glimmwarte::test
