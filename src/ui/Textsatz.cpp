/*
 * Lays out one text with a QTextLayout and paints it. The constructor prepares the layout,
 * umbrechen divides it into lines and keeps their extent, and zeichnen places those lines in a
 * rectangle using that extent. So umbrechen must run before zeichnen, which draws nothing while
 * there are no lines.
 */
#include "ui/Textsatz.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace glimmwarte {

Textsatz::Textsatz(const QString& text, const QFont& schrift) : _text(text), _schrift(schrift) {
    // drawText's own replacements: no tab stops and no carriage returns, a line feed breaks.
    QString zeilen = text;
    // Only the layout gets the replaced characters; _text keeps the text as given.
    zeilen.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    zeilen.replace(QLatin1Char('\t'), QLatin1Char(' '));
    _satz = std::make_unique<QTextLayout>(zeilen, schrift);
    // Keeps the shaping for the next breaking of the lines.
    _satz->setCacheEnabled(true);
    QTextOption art;
    art.setTextDirection(Qt::LeftToRight);
    art.setAlignment(Qt::AlignLeft);
    _satz->setTextOption(art);
}

Textsatz::Textsatz(Textsatz&&) noexcept = default;
Textsatz& Textsatz::operator=(Textsatz&&) noexcept = default;
Textsatz::~Textsatz() = default;

QSizeF Textsatz::umbrechen(qreal zeilenbreite) {
    // The initial -1 differs from any real width, so the first call does break the lines.
    if (zeilenbreite == _zeilenbreite) {
        return _umfang;
    }
    _zeilenbreite = zeilenbreite;
    const qreal abstand = QFontMetricsF(_schrift).leading();
    qreal hoehe = -abstand;
    qreal breite = 0;
    _satz->beginLayout();
    for (QTextLine zeile = _satz->createLine(); zeile.isValid(); zeile = _satz->createLine()) {
        // The width decides how much text this line takes, and the next createLine continues after
        // it.
        zeile.setLineWidth(zeilenbreite);
        // On whole pixels, as QPainter places its lines.
        hoehe = std::ceil(hoehe + abstand);
        zeile.setPosition(QPointF(0, hoehe));
        hoehe += zeile.ascent() + zeile.descent();
        breite = std::max(breite, zeile.naturalTextWidth());
    }
    _satz->endLayout();
    _umfang = QSizeF(breite, hoehe);
    return _umfang;
}

void Textsatz::zeichnen(QPainter& maler, const QRectF& feld, int ausrichtung) const {
    // In a field 100 wide, a line of 40 starts at 60 right-aligned and at 30 centred; a line wider
    // than the field gets a negative start.
    const auto links = [&](qreal breite) -> qreal {
        return ausrichtung & Qt::AlignRight     ? feld.width() - breite
               : ausrichtung & Qt::AlignHCenter ? (feld.width() - breite) / 2
                                                : 0;
    };
    const qreal oben = ausrichtung & Qt::AlignBottom    ? feld.height() - _umfang.height()
                       : ausrichtung & Qt::AlignVCenter ? (feld.height() - _umfang.height()) / 2
                                                        : 0;
    const bool beschneiden =
        !feld.contains(QRectF(QPointF(feld.x() + links(_umfang.width()), feld.y() + oben), _umfang));
    // Saved only for the clip, which would otherwise stay on the caller's painter.
    if (beschneiden) {
        maler.save();
        maler.setClipRect(feld, Qt::IntersectClip);
    }
    for (int i = 0; i < _satz->lineCount(); ++i) {
        const QTextLine zeile = _satz->lineAt(i);
        // Each line placed on its own, as QPainter places them.
        zeile.draw(&maler, QPointF(feld.x() + links(zeile.horizontalAdvance()), feld.y() + oben));
    }
    if (beschneiden) {
        maler.restore();
    }
}

} // namespace glimmwarte
