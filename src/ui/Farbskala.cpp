#include "ui/Farbskala.h"

#include "processing/DifferenzPalette.h"
#include "state/Studio.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace glimmwarte {

namespace {

QLabel* beschriftung(QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white;"));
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
    : QWidget(parent), _studio(studio), _oben(beschriftung(this)), _balken(new Verlaufsbalken(this)),
      _unten(beschriftung(this)) {
    setObjectName(QStringLiteral("farbskala"));
    setFixedWidth(62);
    setAutoFillBackground(true);
    QPalette farben = palette();
    farben.setColor(QPalette::Window, Qt::black);
    setPalette(farben);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 10, 0, 10);
    spalte->setSpacing(4);
    spalte->addWidget(_oben);
    spalte->addWidget(_balken, 1, Qt::AlignHCenter);
    spalte->addWidget(_unten);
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
}

} // namespace glimmwarte
