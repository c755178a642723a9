#pragma once

#include <QWidget>

class QScrollArea;
class QTimer;

namespace glimmwarte {

class BildAnsicht;
class Befehle;
class Farbskala;
class Seitenleiste;
class Studio;
class Umbruchtext;
class WasserfallAnsicht;
class Wiedergabeleiste;
class Zustandshinweis;

/// The window's whole content, left to right: the picture with its status hint (below it, while a
/// recording plays, the playback bar, and while the waterfall tool is on, the waterfall), the
/// colour scale, a divider and the sidebar.
/// It keeps no state: everything follows the studio.
class Hauptansicht : public QWidget {
    Q_OBJECT

public:
    Hauptansicht(Studio& studio, Befehle& befehle, QWidget* parent = nullptr);

    BildAnsicht* bild() const { return _bild; }
    WasserfallAnsicht* wasserfall() const { return _wasserfall; }
    /// The picture and the hint over it; never smaller than 512 × 384.
    QWidget* bildBereich() const { return _bildBereich; }
    /// The 170-high waterfall with its two labels, and the divider above it.
    QWidget* wasserfallBereich() const { return _wasserfallBereich; }
    Zustandshinweis* hinweis() const { return _hinweis; }
    /// Shown only while a recording plays.
    Wiedergabeleiste* wiedergabeleiste() const { return _wiedergabeleiste; }
    Farbskala* farbskala() const { return _farbskala; }
    Seitenleiste* seitenleiste() const { return _seitenleiste; }

    /// What the parts need, and never less than 860 × 480.
    QSize minimumSizeHint() const override;

private:
    void wasserfallZeigen();
    void meldungZeigen();
    void hinweisZeigen();

    Studio& _studio;
    QWidget* _bildBereich;
    BildAnsicht* _bild;
    Zustandshinweis* _hinweis;
    Umbruchtext* _meldung;
    QTimer* _meldungDauer;
    Wiedergabeleiste* _wiedergabeleiste;
    QWidget* _trenner;
    QWidget* _wasserfallBereich;
    WasserfallAnsicht* _wasserfall;
    Farbskala* _farbskala;
    QScrollArea* _leiste;
    Seitenleiste* _seitenleiste;
};

} // namespace glimmwarte
