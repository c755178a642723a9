#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace glimmwarte {

/// A text laid out and shaped once by the steps QPainter::drawText takes, so that it measures and
/// draws as often as needed, with the pixels drawText draws, without being shaped again. Only a
/// new line width breaks its lines anew.
class Textsatz {
public:
    /// The width of lines that never wrap.
    static constexpr qreal unbegrenzt = 0x01000000;

    Textsatz(const QString& text, const QFont& schrift);
    Textsatz(Textsatz&&) noexcept;
    Textsatz& operator=(Textsatz&&) noexcept;
    ~Textsatz();

    const QString& text() const { return _text; }
    const QFont& schrift() const { return _schrift; }

    /// The lines broken for `zeilenbreite`; what they cover, as drawText measures it.
    QSizeF umbrechen(qreal zeilenbreite);
    /// Draws the lines last broken into `feld`, placed by `ausrichtung` (left and right as
    /// drawn), and clipped to it where they do not fit.
    void zeichnen(QPainter& maler, const QRectF& feld, int ausrichtung) const;

private:
    QString _text;
    QFont _schrift;
    std::unique_ptr<QTextLayout> _satz;
    qreal _zeilenbreite = -1;
    QSizeF _umfang;
};

} // namespace glimmwarte
