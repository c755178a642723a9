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

Umbruchtext::Umbruchtext(QWidget* parent) : Textfeld(parent) {
    setWordWrap(true);
}

void Umbruchtext::textSetzen(const QString& text) {
    _voll = text;
    einpassen();
    updateGeometry();
}

QSize Umbruchtext::minimumSizeHint() const {
    // A QLabel asks for its longest word, so a file name would widen the whole column.
    const QSize ueblich = Textfeld::minimumSizeHint();
    const int schmal = fontMetrics().horizontalAdvance(QString::fromUtf8(schmalstesWort)) +
                       contentsMargins().left() + contentsMargins().right();
    return {std::min(ueblich.width(), schmal), ueblich.height()};
}

QSize Umbruchtext::sizeHint() const {
    // As wide as the whole text on one line: a layout narrows it to the room there is, and it
    // wraps there, instead of wrapping at a width of its own choosing.
    const int breite = fontMetrics().horizontalAdvance(_voll) + width() - contentsRect().width() + 1;
    return {breite, heightForWidth(breite)};
}

void Umbruchtext::resizeEvent(QResizeEvent* e) {
    Textfeld::resizeEvent(e);
    einpassen();
}

void Umbruchtext::einpassen() {
    const int breite = contentsRect().width();
    const QFontMetrics masse = fontMetrics();
    QStringList woerter = _voll.split(QLatin1Char(' '));
    if (breite > 0) {
        for (QString& wort : woerter) {
            if (masse.horizontalAdvance(wort) > breite) {
                // Joined after the ellipsis, or the line would break there and part the halves.
                wort = masse.elidedText(wort, Qt::ElideMiddle, breite)
                           .replace(QChar(0x2026), QStringLiteral("\u2026\u2060"));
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
