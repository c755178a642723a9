#pragma once

#include "ui/Ueberlagerung.h"

#include <QImage>
#include <QPoint>

#include <optional>
#include <vector>

class QPainter;

namespace glimmwarte {

/// An overlay drawn once into images at the painter's device pixel ratio and copied onto every
/// paint after that. Stroking, dashing and antialiasing the overlay cost far more than copying
/// its few small pieces; a piece is drawn anew only when its part or the pixel ratio changed.
class UeberlagerungsEbene {
public:
    /// Draws `ueberlagerung` onto `p` from the kept pieces, first drawing them if needed.
    void malen(QPainter& p, const Ueberlagerung& ueberlagerung);

    /// How often the pieces were drawn; for tests.
    int zeichnungen() const { return _zeichnungen; }
    /// How many pieces were drawn, all drawings together; for tests.
    int stueckZeichnungen() const { return _stueckZeichnungen; }

private:
    struct Stueck {
        Ueberlagerung::Teil::Art art;
        /// Where it goes, in device pixels, so that it lands on whole pixels.
        QPoint ursprung;
        QImage bild;
    };

    void zeichnen(const Ueberlagerung& ueberlagerung, qreal verhaeltnis);

    std::optional<Ueberlagerung> _stand;
    qreal _verhaeltnis = 0;
    std::vector<Stueck> _stuecke;
    int _zeichnungen = 0;
    int _stueckZeichnungen = 0;
};

} // namespace glimmwarte
