#pragma once

#include "processing/Farbtabelle.h"

#include <QGradientStops>
#include <QLabel>
#include <QWidget>

namespace glimmwarte {

class Studio;

/// The gradient bar of the colour scale: 16 wide, from the coldest colour at the bottom to the
/// warmest at the top, with "gleich" turned upright on it in the difference image.
class Verlaufsbalken : public QWidget {
    Q_OBJECT

public:
    explicit Verlaufsbalken(QWidget* parent = nullptr);
    void zeigen(const QGradientStops& stufen, bool gleichZeigen);
    const QGradientStops& stufen() const { return _stufen; }
    bool gleichSichtbar() const { return _gleich; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QGradientStops _stufen;
    bool _gleich = false;
};

/// The 62-wide strip between picture and sidebar: "warm" above, the palette's gradient, "kalt"
/// below; "wärmer", the difference gradient and "kälter" while the difference image is on.
class Farbskala : public QWidget {
    Q_OBJECT

public:
    explicit Farbskala(Studio& studio, QWidget* parent = nullptr);

    /// Every 15th entry of `tabelle`, 0 … 255, as evenly spaced opaque colours from 0 to 1.
    static QGradientStops verlauf(const Farbtabelle& tabelle);

    const Verlaufsbalken& balken() const { return *_balken; }
    QString obenText() const { return _oben->text(); }
    QString untenText() const { return _unten->text(); }

private:
    void auffrischen();

    Studio& _studio;
    QLabel* _oben;
    Verlaufsbalken* _balken;
    QLabel* _unten;
};

} // namespace glimmwarte
