/*
 * Colours a frame and wraps the pixels in a bitmap; one orientation sets both their order and the
 * size.
 */
#include "Zeichner.h"

#include "processing/Einfaerben.h"

namespace glimmwarte {

std::optional<Bitmap> Zeichner::bild(const HikBild& bild, const Darstellung& d) {
    const Ausrichtung a = d.ausrichtung;
    return Bitmap::aus(Einfaerben::bgra(bild, d.tabelle, d.strecken, a), a.breite(), a.hoehe(), d.glatt);
}

} // namespace glimmwarte
