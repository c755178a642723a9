/*
 * Measures and paints plain label text from one cached layout. Size hints and painting both go
 * through gesetzt(), which renews the layout when the text differs, while changeEvent() discards
 * it when font or style changes. The layout is shared and mutable, so each user breaks it for its
 * own width first. Whatever selbst() turns down takes QLabel's own path.
 */
#include "ui/Textfeld.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace glimmwarte {

Textfeld::Textfeld(QWidget* parent) : QLabel(parent) {
    // QLabel's default is automatic detection, which selbst() would refuse.
    setTextFormat(Qt::PlainText);
}

bool Textfeld::selbst() const {
    // A label holds a text or a picture, never both. An empty one measures as a QLabel without text
    // or as one whose text was removed, which differ.
    return textFormat() == Qt::PlainText && !text().isEmpty() && isEnabled() && !buddy() &&
           (textInteractionFlags() &
            (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) == 0 &&
           !text().isRightToLeft() && !text().startsWith(QLatin1Char(' '));
}

// A new text is noticed by comparison here, on the next measuring or painting. The reference holds
// only until the layout is next renewed or reset.
Textsatz& Textfeld::gesetzt() const {
    if (!_satz || _satz->text() != text()) {
        ++_vorbereitungen;
        _satz.emplace(text(), QFont(font(), this));
    }
    return *_satz;
}

// The result can be negative when the margin exceeds the x-based indent; callers clamp it or test
// for it.
int Textfeld::einzug(int rahmenEinzug) const {
    // QLabel indents a framed label's text by half an x on its side, and measures a whole x.
    return indent() < 0 && frameWidth() != 0 ? rahmenEinzug : std::max(indent(), 0);
}

// Indent counts only along an axis where the text is aligned to an edge. With wrapping, a width of
// 100 and 4 pixels of margins in all leave 96 for the text; without it the width is ignored.
// Fractions round outwards, so 40.2 takes 41 pixels.
QSize Textfeld::groesseFuer(int breite) const {
    const QMargins raender = contentsMargins();
    const int ausrichtung = alignment();
    const int m = einzug(fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin());
    const int quer = 2 * margin() + raender.left() + raender.right() +
                     (ausrichtung & (Qt::AlignLeft | Qt::AlignRight) ? std::max(m, 0) : 0);
    const int hoch = 2 * margin() + raender.top() + raender.bottom() +
                     (ausrichtung & (Qt::AlignTop | Qt::AlignBottom) ? std::max(m, 0) : 0);
    const QSizeF umfang = gesetzt().umbrechen(
        wordWrap() ? std::max(0, std::max(breite, minimumWidth()) - quer) : Textsatz::unbegrenzt);
    return (QRectF(QPointF(), umfang).toAlignedRect().size() + QSize(quer, hoch)).expandedTo(minimumSize());
}

QSize Textfeld::sizeHint() const {
    // A wrapped label tries several widths for its hint; that stays with QLabel.
    if (!selbst() || wordWrap()) {
        return QLabel::sizeHint();
    }
    // The style may still set the font, which has to happen before measuring.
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
    maler.setPen(QPen(palette().brush(foregroundRole()), maler.pen().widthF()));
    Textsatz& satz = gesetzt();
    // Broken again for the real width, since a height query may have left the shared layout broken
    // for another.
    satz.umbrechen(wordWrap() ? std::max(0, feld.width()) : Textsatz::unbegrenzt);
    satz.zeichnen(maler, feld, ausrichtung);
}

void Textfeld::changeEvent(QEvent* ereignis) {
    if (ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange) {
        // gesetzt() compares only the text and would miss a new font. Dropped before QLabel
        // handles the event, so that a hint requested meanwhile is measured afresh.
        _satz.reset();
    }
    QLabel::changeEvent(ereignis);
}

} // namespace glimmwarte
