#pragma once

#include "processing/Anzeigebild.h"
#include "processing/Farbtabelle.h"

#include <QGradientStops>
#include <QLabel>
#include <QWidget>

#include <optional>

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
/// below; "wärmer", the difference gradient and "kälter" while the difference image is on. The
/// values of the picture shown stand at both ends of the gradient and on its middle: °C once
/// calibrated, else sensor steps; K or steps of change in the difference image, whose middle
/// "gleich" marks.
class Farbskala : public QWidget {
    Q_OBJECT

public:
    explicit Farbskala(Studio& studio, QWidget* parent = nullptr);

    static constexpr int breite = 62;

    /// Every 15th entry of `tabelle`, 0 … 255, as evenly spaced opaque colours from 0 to 1.
    static QGradientStops verlauf(const Farbtabelle& tabelle);

    /// The numbers for the range a picture's colours span; `mitte` is empty in the difference image.
    struct Zahlen {
        QString oben;
        QString mitte;
        QString unten;
        bool operator==(const Zahlen&) const = default;
    };
    static Zahlen zahlen(const Anzeigebild& anzeige);

    /// Takes the range of the picture now shown. Its numbers stand only while the picture is of
    /// the kind the scale shows: none for the plain picture shown while a difference reference
    /// is taken.
    void bereichZeigen(const Anzeigebild& anzeige);

    const Verlaufsbalken& balken() const { return *_balken; }
    QString obenText() const { return _oben->text(); }
    QString untenText() const { return _unten->text(); }
    const QLabel& beschriftungOben() const { return *_oben; }
    const QLabel& beschriftungUnten() const { return *_unten; }
    const QLabel& zahlOben() const { return *_zahlOben; }
    const QLabel& zahlMitte() const { return *_zahlMitte; }
    const QLabel& zahlUnten() const { return *_zahlUnten; }

protected:
    bool eventFilter(QObject* beobachtet, QEvent* ereignis) override;

private:
    void auffrischen();
    void zahlenSetzen();
    void mitteLegen();

    Studio& _studio;
    QLabel* _oben;
    QLabel* _zahlOben;
    Verlaufsbalken* _balken;
    QLabel* _zahlUnten;
    QLabel* _unten;
    /// Over the gradient's middle, outside the column.
    QLabel* _zahlMitte;
    /// The numbers of the picture shown last, and whether it was a difference image.
    std::optional<Zahlen> _zahlen;
    bool _zahlenDifferenz = false;
};

} // namespace glimmwarte
