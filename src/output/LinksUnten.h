#pragma once

#include <QPointF>
#include <QRectF>

namespace glimmwarte {

/// The one place where the annotated picture's coordinates (origin bottom left, y upwards) become
/// the painter's (origin top left, y downwards). The painter keeps its own transform, so pictures
/// and text are never turned upside down.
class LinksUnten {
public:
    explicit LinksUnten(double hoehe) : _hoehe(hoehe) {}

    QPointF punkt(double x, double y) const { return {x, _hoehe - y}; }
    /// (x, y) is the rectangle's bottom-left corner.
    QRectF rechteck(double x, double y, double b, double h) const { return {x, _hoehe - y - h, b, h}; }

private:
    double _hoehe;
};

} // namespace glimmwarte
