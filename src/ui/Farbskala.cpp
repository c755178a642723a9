#include "ui/Farbskala.h"

#include "output/Zahlformat.h"
#include "processing/DifferenzPalette.h"
#include "state/Studio.h"
#include "ui/Textfeld.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace glimmwarte {

namespace {

/// A Textfeld: the numbers change with most frames.
QLabel* beschriftung(QWidget* eltern) {
    auto* l = new Textfeld(eltern);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    // Through the palette, not a style sheet: its rules would be looked up at each paint.
    QPalette farben = l->palette();
    farben.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(farben);
    return l;
}

/// A number at an end of the gradient: as high as its text even while it has none, so that the
/// gradient keeps its length when numbers come and go; as wide as the strip, so that a new number,
/// which comes with most frames, costs the window no layout pass.
QLabel* zahl(QWidget* eltern) {
    QLabel* l = beschriftung(eltern);
    l->setFixedSize(Farbskala::breite, l->fontMetrics().height());
    return l;
}

} // namespace

Verlaufsbalken::Verlaufsbalken(QWidget* parent) : QWidget(parent) {
    setFixedWidth(16);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void Verlaufsbalken::zeigen(const QGradientStops& stufen, bool gleichZeigen) {
    if (stufen == _stufen && gleichZeigen == _gleich) {
        return;
    }
    _stufen = stufen;
    _gleich = gleichZeigen;
    update();
}

void Verlaufsbalken::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, height(), 0, 0);
    verlauf.setStops(_stufen);
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), 3, 3);
    maler.fillPath(form, verlauf);
    if (_gleich) {
        QFont f = font();
        f.setPixelSize(9);
        maler.setFont(f);
        maler.setPen(Qt::white);
        // Turned a quarter counter-clockwise about the bar's centre; never clipped or wrapped.
        maler.translate(width() / 2.0, height() / 2.0);
        maler.rotate(-90);
        const QString wort = tr("gleich");
        const QRectF feld(-height() / 2.0, -width() / 2.0, height(), width());
        maler.drawText(feld, Qt::AlignCenter | Qt::TextDontClip, wort);
    }
}

Farbskala::Farbskala(Studio& studio, QWidget* parent)
    : QWidget(parent), _studio(studio), _oben(beschriftung(this)), _zahlOben(zahl(this)),
      _balken(new Verlaufsbalken(this)), _zahlUnten(zahl(this)), _unten(beschriftung(this)),
      _zahlMitte(beschriftung(this)) {
    setObjectName(QStringLiteral("farbskala"));
    setFixedWidth(breite);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, Qt::black);
    setPalette(farben);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 10, 0, 10);
    spalte->setSpacing(4);
    spalte->addWidget(_oben);
    spalte->addWidget(_zahlOben);
    spalte->addWidget(_balken, 1, Qt::AlignHCenter);
    spalte->addWidget(_zahlUnten);
    spalte->addWidget(_unten);
    // Readable on any colour of the gradient it lies on.
    _zahlMitte->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0, 0, 0, 150); border-radius: 3px; padding: 0 2px;"));
    _zahlMitte->hide();
    _balken->installEventFilter(this);
    connect(&studio, &Studio::differenzGeaendert, this, &Farbskala::auffrischen);
    connect(&studio, &Studio::paletteGeaendert, this, &Farbskala::auffrischen);
    auffrischen();
}

QGradientStops Farbskala::verlauf(const Farbtabelle& tabelle) {
    QGradientStops stufen;
    for (int i = 0; i <= 255; i += 15) {
        const auto* e = &tabelle[static_cast<std::size_t>(i) * 4];
        stufen.append({i / 255.0, QColor(e[2], e[1], e[0])});
    }
    return stufen;
}

void Farbskala::auffrischen() {
    const bool differenz = _studio.differenz();
    _oben->setText(differenz ? tr("wärmer") : tr("warm"));
    _unten->setText(differenz ? tr("kälter") : tr("kalt"));
    if (differenz) {
        static const QGradientStops differenzVerlauf = verlauf(DifferenzPalette::tabelle());
        _balken->zeigen(differenzVerlauf, true);
    } else {
        _balken->zeigen(verlauf(_studio.palette().tabelle()), false);
    }
    zahlenSetzen();
}

Farbskala::Zahlen Farbskala::zahlen(const Anzeigebild& anzeige) {
    const double von = anzeige.skalaVon;
    const double bis = anzeige.skalaBis;
    const std::optional<Kalibrierung>& k = anzeige.kalibrierung;
    if (anzeige.differenz) {
        const auto text = [&](double d) {
            return k ? Zahlformat::kelvin(k->kelvin(d)) : Zahlformat::schritte(d, true);
        };
        return {text(bis), {}, text(von)};
    }
    const auto text = [&](double v) { return k ? Zahlformat::grad(k->grad(v)) : Zahlformat::schritte(v); };
    return {text(bis), text((von + bis) / 2), text(von)};
}

void Farbskala::bereichZeigen(const Anzeigebild& anzeige) {
    _zahlen = zahlen(anzeige);
    _zahlenDifferenz = anzeige.differenz;
    zahlenSetzen();
}

void Farbskala::zahlenSetzen() {
    const Zahlen z = _zahlen && _zahlenDifferenz == _studio.differenz() ? *_zahlen : Zahlen{};
    // Every frame brings numbers, mostly the same; a label given its own text does nothing, the
    // middle one is placed anew only for a new text.
    _zahlOben->setText(z.oben);
    _zahlUnten->setText(z.unten);
    if (z.mitte != _zahlMitte->text()) {
        _zahlMitte->setText(z.mitte);
        mitteLegen();
    }
    _zahlMitte->setVisible(!z.mitte.isEmpty());
}

void Farbskala::mitteLegen() {
    // As wide as its text, at most the strip; centred on the gradient.
    const QSize groesse(std::min(_zahlMitte->sizeHint().width(), width()), _zahlMitte->sizeHint().height());
    QRect platz(QPoint(), groesse);
    platz.moveCenter(_balken->geometry().center());
    platz.moveLeft(std::clamp(platz.left(), 0, width() - groesse.width()));
    // Fixed, or each new text would lay out the strip, in whose layout it has no part.
    _zahlMitte->setFixedSize(groesse);
    _zahlMitte->move(platz.topLeft());
}

bool Farbskala::eventFilter(QObject* beobachtet, QEvent* ereignis) {
    if (beobachtet == _balken && (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Move)) {
        mitteLegen();
    }
    return QWidget::eventFilter(beobachtet, ereignis);
}

} // namespace glimmwarte
