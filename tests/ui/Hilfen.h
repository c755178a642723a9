#pragma once

#include "frames/HikBild.h"
#include "frames/Linienzug.h"
#include "frames/RohRahmen.h"
#include "processing/Bitmap.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace glimmwarte::test {

/// A bitmap whose pixel (x, y) has the colour `farbe(x, y)`.
inline Bitmap bitmap(int breite, int hoehe, const std::function<QColor(int, int)>& farbe) {
    std::vector<std::uint8_t> bgra;
    bgra.reserve(static_cast<std::size_t>(breite * hoehe) * 4);
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            const QColor c = farbe(x, y);
            bgra.insert(bgra.end(),
                        {static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.red()), 255});
        }
    }
    return *Bitmap::aus(std::move(bgra), breite, hoehe, false);
}

inline Bitmap einfarbig(int breite, int hoehe, QColor farbe) {
    return bitmap(breite, hoehe, [farbe](int, int) { return farbe; });
}

/// A frame rising from left to right, with one hot pixel and one cold one.
inline HikBild bildMitFlecken(Punkt heiss, Punkt kalt) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (std::size_t i = 0; i < werte.size(); ++i) {
        werte[i] = static_cast<std::uint16_t>(3000 + 4 * (i % HikBild::breite));
    }
    werte[static_cast<std::size_t>(heiss.y * HikBild::breite + heiss.x)] = 9000;
    werte[static_cast<std::size_t>(kalt.y * HikBild::breite + kalt.x)] = 100;
    return *HikBild::dekodieren(rohRahmen(werte), HikBild::zeilenBytes);
}

/// A mouse event sent by hand: QTest moves the mouse only with the buttons it pressed itself.
inline void mausEreignis(QWidget& ziel, QEvent::Type art, QPointF wo, Qt::MouseButton taste,
                         Qt::MouseButtons gehalten) {
    QMouseEvent e(art, wo, ziel.mapToGlobal(wo), taste, gehalten, Qt::NoModifier);
    QApplication::sendEvent(&ziel, &e);
}

/// Every opaque pixel of the symbol is clearly red.
inline bool ganzRot(const QPixmap& symbol) {
    const QImage bild = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    int deckend = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (c.alpha() < 128) {
                continue;
            }
            ++deckend;
            if (c.red() < 180 || c.green() > 90 || c.blue() > 90) {
                return false;
            }
        }
    }
    return deckend > 0;
}

/// The colours of the symbol's fully opaque pixels.
inline QSet<QRgb> deckendeFarben(const QPixmap& symbol) {
    const QImage bild = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (qAlpha(bild.pixel(x, y)) == 255) {
                farben.insert(bild.pixel(x, y));
            }
        }
    }
    return farben;
}

/// `rasten` notches of the mouse wheel (negative: towards the user) over the centre of `ziel`,
/// handed to its window as coming from the windowing system, the way QTest sends its keys: Qt
/// picks the widget under the pointer and passes the event on to its parents when that widget
/// does not take it (which it does only for events from outside).
inline void radDrehen(QWidget& ziel, int rasten) {
    QWidget* fenster = ziel.window();
    QWindow* griff = fenster->windowHandle();
    const QPoint mitte = ziel.mapTo(fenster, ziel.rect().center());
    const int richtung = rasten < 0 ? -1 : 1;
    for (int i = 0; i < std::abs(rasten); ++i) {
        QWheelEvent e(QPointF(mitte), QPointF(fenster->mapToGlobal(mitte)), QPoint(),
                      QPoint(0, 120 * richtung), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(griff, &e);
    }
}

/// Counts the events of one type that reach `ziel` while it lives.
struct Ereigniszaehler : QObject {
    Ereigniszaehler(QObject& ziel, QEvent::Type art) : _art(art) { ziel.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ereignis) override {
        anzahl += ereignis->type() == _art ? 1 : 0;
        return false;
    }
    int anzahl = 0;

private:
    QEvent::Type _art;
};

} // namespace glimmwarte::test

// Readable values in failed comparisons.
namespace QTest {

template <> inline char* toString(const glimmwarte::Punkt& p) {
    return qstrdup(QByteArray("(" + QByteArray::number(p.x) + ", " + QByteArray::number(p.y) + ")"));
}
template <> inline char* toString(const std::optional<glimmwarte::Punkt>& p) {
    return p ? toString(*p) : qstrdup("keiner");
}
template <> inline char* toString(const glimmwarte::Linienzug& l) {
    return qstrdup(QByteArray(toString(l.von)) + " → " + toString(l.bis));
}
template <> inline char* toString(const std::optional<QPointF>& p) {
    return p ? toString(*p) : qstrdup("keiner");
}
template <> inline char* toString(const std::optional<QRectF>& r) {
    return r ? toString(*r) : qstrdup("keines");
}

} // namespace QTest
