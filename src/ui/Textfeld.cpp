#include "ui/Textfeld.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace glimmwarte {

namespace {

/// QLabel's line width for text that does not wrap.
constexpr qreal unbegrenzt = 0x01000000;

} // namespace

Textfeld::Textfeld(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

Textfeld::~Textfeld() = default;

bool Textfeld::selbst() const {
    // A label holds a text or a picture, never both. An empty one measures as a QLabel without text
    // or as one whose text was removed, which differ.
    return textFormat() == Qt::PlainText && !text().isEmpty() && isEnabled() && !buddy() &&
           (textInteractionFlags() &
            (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) == 0 &&
           !text().isRightToLeft() && !text().startsWith(QLatin1Char(' '));
}

const QTextLayout& Textfeld::vorbereitet(qreal zeilenbreite) const {
    // The steps of QPainter::drawText, which QLabel draws and measures with, kept for reuse: the
    // shaping stays with the layout's engine while only the lines are broken anew for a new width.
    if (!_satz || _fuerText != text()) {
        ++_vorbereitungen;
        _fuerText = text();
        QString zeilen = _fuerText;
        zeilen.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QChar::LineSeparator);
        zeilen.replace(QLatin1Char('\t'), QLatin1Char(' '));
        _satz = std::make_unique<QTextLayout>(zeilen, QFont(font(), this));
        _satz->setCacheEnabled(true);
        QTextOption art;
        art.setTextDirection(Qt::LeftToRight);
        art.setAlignment(Qt::AlignLeft);
        _satz->setTextOption(art);
        _fuerBreite = -1;
    }
    if (zeilenbreite != _fuerBreite) {
        _fuerBreite = zeilenbreite;
        const qreal abstand = QFontMetricsF(_satz->font()).leading();
        qreal hoehe = -abstand;
        qreal breite = 0;
        _satz->beginLayout();
        for (QTextLine zeile = _satz->createLine(); zeile.isValid(); zeile = _satz->createLine()) {
            zeile.setLineWidth(zeilenbreite);
            // On whole pixels, as QPainter places its lines.
            hoehe = std::ceil(hoehe + abstand);
            zeile.setPosition(QPointF(0, hoehe));
            hoehe += zeile.ascent() + zeile.descent();
            breite = std::max(breite, zeile.naturalTextWidth());
        }
        _satz->endLayout();
        _umfang = QSizeF(breite, hoehe);
    }
    return *_satz;
}

int Textfeld::einzug(int rahmenEinzug) const {
    // QLabel indents a framed label's text by half an x on its side, and measures a whole x.
    return indent() < 0 && frameWidth() != 0 ? rahmenEinzug : std::max(indent(), 0);
}

QSize Textfeld::groesseFuer(int breite) const {
    const QMargins raender = contentsMargins();
    const int ausrichtung = alignment();
    const int m = einzug(fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin());
    const int quer = 2 * margin() + raender.left() + raender.right() +
                     (ausrichtung & (Qt::AlignLeft | Qt::AlignRight) ? std::max(m, 0) : 0);
    const int hoch = 2 * margin() + raender.top() + raender.bottom() +
                     (ausrichtung & (Qt::AlignTop | Qt::AlignBottom) ? std::max(m, 0) : 0);
    vorbereitet(wordWrap() ? std::max(0, std::max(breite, minimumWidth()) - quer) : unbegrenzt);
    return (QRectF(QPointF(), _umfang).toAlignedRect().size() + QSize(quer, hoch)).expandedTo(minimumSize());
}

QSize Textfeld::sizeHint() const {
    // A wrapped label tries several widths for its hint; that stays with QLabel.
    if (!selbst() || wordWrap()) {
        return QLabel::sizeHint();
    }
    ensurePolished();
    return groesseFuer(-1);
}

QSize Textfeld::minimumSizeHint() const {
    if (!selbst() || wordWrap()) {
        return QLabel::minimumSizeHint();
    }
    ensurePolished();
    return groesseFuer(-1);
}

int Textfeld::heightForWidth(int breite) const {
    if (!selbst()) {
        return QLabel::heightForWidth(breite);
    }
    return groesseFuer(breite).height();
}

void Textfeld::paintEvent(QPaintEvent* ereignis) {
    if (!selbst()) {
        QLabel::paintEvent(ereignis);
        return;
    }
    QPainter maler(this);
    drawFrame(&maler);
    const int ausrichtung = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    QRect feld = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (const int m = einzug(fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin()); m > 0) {
        feld.adjust(ausrichtung & Qt::AlignLeft ? m : 0, ausrichtung & Qt::AlignTop ? m : 0,
                    ausrichtung & Qt::AlignRight ? -m : 0, ausrichtung & Qt::AlignBottom ? -m : 0);
    }
    const QTextLayout& satz = vorbereitet(wordWrap() ? std::max(0, feld.width()) : unbegrenzt);
    const auto links = [&](qreal breite) -> qreal {
        return ausrichtung & Qt::AlignRight     ? feld.width() - breite
               : ausrichtung & Qt::AlignHCenter ? (feld.width() - breite) / 2
                                                : 0;
    };
    const qreal oben = ausrichtung & Qt::AlignBottom    ? feld.height() - _umfang.height()
                       : ausrichtung & Qt::AlignVCenter ? (feld.height() - _umfang.height()) / 2
                                                        : 0;
    if (!QRectF(feld).contains(
            QRectF(QPointF(feld.x() + links(_umfang.width()), feld.y() + oben), _umfang))) {
        maler.setClipRect(feld, Qt::IntersectClip);
    }
    maler.setPen(QPen(palette().brush(foregroundRole()), maler.pen().widthF()));
    for (int i = 0; i < satz.lineCount(); ++i) {
        const QTextLine zeile = satz.lineAt(i);
        // Each line aligned on its own, as QPainter aligns them.
        zeile.draw(&maler, QPointF(feld.x() + links(zeile.horizontalAdvance()), feld.y() + oben));
    }
}

void Textfeld::changeEvent(QEvent* ereignis) {
    if (ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange) {
        _satz.reset();
    }
    QLabel::changeEvent(ereignis);
}

} // namespace glimmwarte
