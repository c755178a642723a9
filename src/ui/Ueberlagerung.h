#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace glimmwarte {

/// What the picture view draws over the picture, in widget coordinates: the warm and cold
/// markers, the profile line, the crosshair and a hint. Equal geometry draws equal pixels, which
/// lets a drawn layer of it be kept for as long as the geometry stays the same.
struct Ueberlagerung {
    /// A rounded label: its text centred on a dark ground.
    struct Pille {
        QRectF rechteck;
        QString text;
        QColor farbe;
        bool operator==(const Pille&) const = default;
    };
    struct Marke {
        QPointF mitte;
        QPainterPath ring;
        Pille etikett;
        bool operator==(const Marke&) const = default;
    };
    /// One separately drawable piece: which of the overlay's parts it draws, what it covers and
    /// how to draw it.
    struct Teil {
        enum class Art { linie, warm, kalt, kreuz, hinweis };
        Art art;
        QRectF umriss;
        std::function<void(QPainter&)> zeichnen;
    };

    std::optional<Marke> warm;
    std::optional<Marke> kalt;
    std::optional<QPainterPath> linie;
    std::optional<QPainterPath> kreuz;
    std::optional<Pille> hinweis;

    bool operator==(const Ueberlagerung&) const = default;

    /// The labels' and hints' font.
    static QFont pillenSchrift();

    /// The pieces, bottom first; each draws nothing outside its `umriss`. They refer to this
    /// overlay, which must outlive them.
    std::vector<Teil> teile() const;
    /// Whether the part `art` is the same in both, and so its piece draws the same pixels.
    bool gleicherTeil(Teil::Art art, const Ueberlagerung& andere) const;
    /// All pieces straight onto `p`.
    void zeichnen(QPainter& p) const;
};

} // namespace glimmwarte
