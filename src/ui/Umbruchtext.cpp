#include "ui/Umbruchtext.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QStringList>

#include <algorithm>

namespace glimmwarte {

namespace {

/// Room for a shortened word: its first and last letters around the ellipsis.
constexpr const char* schmalstesWort = "Glim…yuyv";

} // namespace

Umbruchtext::Umbruchtext(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void Umbruchtext::textSetzen(const QString& text) {
    _voll = text;
    einpassen();
    updateGeometry();
}

QSize Umbruchtext::minimumSizeHint() const {
    // A QLabel asks for its longest word, so a file name would widen the whole column.
    const QSize ueblich = QLabel::minimumSizeHint();
    const int schmal = fontMetrics().horizontalAdvance(QString::fromUtf8(schmalstesWort)) +
                       contentsMargins().left() + contentsMargins().right();
    return {std::min(ueblich.width(), schmal), ueblich.height()};
}

void Umbruchtext::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    einpassen();
}

void Umbruchtext::einpassen() {
    const int breite = contentsRect().width();
    const QFontMetrics masse = fontMetrics();
    QStringList woerter = _voll.split(QLatin1Char(' '));
    if (breite > 0) {
        for (QString& wort : woerter) {
            if (masse.horizontalAdvance(wort) > breite) {
                wort = masse.elidedText(wort, Qt::ElideMiddle, breite);
            }
        }
    }
    const QString gezeigt = woerter.join(QLatin1Char(' '));
    if (gezeigt != text()) {
        setText(gezeigt);
    }
    setToolTip(gezeigt == _voll ? QString() : _voll);
}

} // namespace glimmwarte
