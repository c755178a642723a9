#include "ui/BildAnsicht.h"

#include "output/LinksUnten.h"
#include "output/Zeichner.h"
#include "processing/Bildempfaenger.h"
#include "processing/Verarbeiter.h"
#include "ui/Farben.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace glimmwarte {

/// What the pipeline holds weakly. The view owns it and lets go of it in its destructor, so a task
/// posted after that finds the reference expired instead of a destroyed widget.
class BildAnsicht::Empfaenger : public Bildempfaenger {
public:
    explicit Empfaenger(BildAnsicht* ansicht) : _ansicht(ansicht) {}
    void zeigen(const Anzeigebild& anzeige, const Darstellung& darstellung) override {
        if (_ansicht != nullptr) {
            _ansicht->zeigen(anzeige, darstellung);
        }
    }
    /// For a holder that kept a strong reference past the view.
    void loesen() { _ansicht = nullptr; }

private:
    BildAnsicht* _ansicht;
};

namespace {

constexpr double ringRadius = 9;
constexpr double etikettAbstand = 20.7;
constexpr double etikettHoehe = 18;
constexpr double hinweisHoehe = 22;
constexpr double hinweisRand = 10;

/// Characters, not UTF-16 units: "wärmer" is 6.
double zeichen(const QString& text) {
    return static_cast<double>(text.toUcs4().size());
}

} // namespace

BildAnsicht::BildAnsicht(std::shared_ptr<Verarbeiter> verarbeiter, QWidget* parent)
    : QWidget(parent), _empfaenger(std::make_shared<Empfaenger>(this)) {
    setObjectName(QStringLiteral("bild"));
    setMouseTracking(true);
    // The paint fills every pixel itself, black around the picture: nothing to clear before.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (verarbeiter) {
        verarbeiter->ansicht(_empfaenger);
    }
    berechnen();
}

BildAnsicht::~BildAnsicht() {
    _empfaenger->loesen();
    _empfaenger.reset();
}

void BildAnsicht::verdecktVon(QWidget* hinweis) {
    hinweis->installEventFilter(this);
    verdecken(!hinweis->isHidden());
}

void BildAnsicht::verdecken(bool verdeckt) {
    if (verdeckt != _verdeckt) {
        _verdeckt = verdeckt;
        berechnen();
        update();
    }
}

bool BildAnsicht::eventFilter(QObject* beobachtet, QEvent* ereignis) {
    // Sent when the widget itself is shown or hidden, whether or not its window is visible.
    if (ereignis->type() == QEvent::ShowToParent || ereignis->type() == QEvent::HideToParent) {
        verdecken(ereignis->type() == QEvent::ShowToParent);
    }
    return QWidget::eventFilter(beobachtet, ereignis);
}

std::weak_ptr<Bildempfaenger> BildAnsicht::empfaenger() const {
    return _empfaenger;
}

void BildAnsicht::zeigen(const Anzeigebild& anzeige, const Darstellung& darstellung) {
    _anzeige = anzeige;
    _darstellung = darstellung;
    _bild = Zeichner::alsQImage(anzeige.bild);
    berechnen();
    update();
    if (gezeigt) {
        gezeigt(anzeige);
    }
}

void BildAnsicht::berechnen() {
    const Ausrichtung ausrichtung = _darstellung.ausrichtung;
    const LinksUnten lu(height());
    // Bottom-left coordinates: `unten` is the picture's lowest y, `oben` its highest.
    const QRectF r = Zeichner::einpassen(ausrichtung, QRectF(0, 0, width(), height()));
    const double links = r.x();
    const double rechts = r.x() + r.width();
    const double unten = r.y();
    const double oben = r.y() + r.height();
    _bildRechteck = lu.rechteck(links, unten, r.width(), r.height());

    _ueberlagerung = {};
    if (!_anzeige) {
        return;
    }
    const Anzeigebild& a = *_anzeige;

    const double pw = r.width() / ausrichtung.breite();
    const double ph = r.height() / ausrichtung.hoehe();
    // The centre of a picture pixel; overlay positions are on the 256 × 192 grid whatever the bitmap.
    const auto mitte = [&](Punkt bildpunkt) {
        const Punkt d = Zeichner::anzeigePunkt(bildpunkt, _darstellung);
        return QPointF(links + (static_cast<double>(d.x) + 0.5) * pw,
                       oben - (static_cast<double>(d.y) + 0.5) * ph);
    };

    // Markers and the hint give way to a state hint over the picture.
    if (_darstellung.marken && !a.hinweis && !_verdeckt) {
        const QPointF warm = mitte(a.warm);
        const QPointF kalt = mitte(a.kalt);
        const QString warmText = Zeichner::markenText(a, true);
        const QString kaltText = Zeichner::markenText(a, false);
        const auto wunsch = [](QPointF c, const QString& text) {
            return Zeichner::Etikettwunsch{
                c, {8 * zeichen(text) + 12, etikettHoehe}, etikettAbstand, ringRadius};
        };
        // Inside the picture, 2 pixels clear of its lower and its upper edge.
        const Zeichner::Etikettwunsch wuensche[] = {wunsch(warm, warmText), wunsch(kalt, kaltText)};
        const std::vector<QRectF> plaetze =
            Zeichner::etikettenSetzen(wuensche, QRectF(links, unten + 2, r.width(), r.height() - 4));

        const auto marke = [&](QPointF c, const QRectF& platz, const QString& text, const QColor& farbe) {
            const double cx = c.x();
            const double cy = c.y();
            Ueberlagerung::Marke m;
            m.mitte = lu.punkt(cx, cy);
            m.ring.addEllipse(lu.rechteck(cx - ringRadius, cy - ringRadius, 2 * ringRadius, 2 * ringRadius));
            m.ring.moveTo(lu.punkt(cx - 2 * ringRadius, cy));
            m.ring.lineTo(lu.punkt(cx - ringRadius, cy));
            m.ring.moveTo(lu.punkt(cx + ringRadius, cy));
            m.ring.lineTo(lu.punkt(cx + 2 * ringRadius, cy));
            m.etikett = {lu.rechteck(platz.x(), platz.y(), platz.width(), platz.height()), text, farbe};
            return m;
        };
        _ueberlagerung.warm = marke(warm, plaetze[0], warmText, Farben::rot);
        _ueberlagerung.kalt = marke(kalt, plaetze[1], kaltText, Farben::blau);
    }

    if (a.linie) {
        const QPointF von = mitte(a.linie->von);
        const QPointF bis = mitte(a.linie->bis);
        QPainterPath pfad;
        pfad.moveTo(lu.punkt(von.x(), von.y()));
        pfad.lineTo(lu.punkt(bis.x(), bis.y()));
        pfad.addEllipse(lu.punkt(von.x(), von.y()), 3, 3);
        _ueberlagerung.linie = pfad;
    }

    if (a.fadenkreuz) {
        const QPointF c = mitte(*a.fadenkreuz);
        const double cx = c.x();
        const double cy = c.y();
        QPainterPath pfad;
        const auto strich = [&](double x0, double y0, double x1, double y1) {
            pfad.moveTo(lu.punkt(x0, y0));
            pfad.lineTo(lu.punkt(x1, y1));
        };
        strich(cx - 12, cy, cx - 3, cy);
        strich(cx + 3, cy, cx + 12, cy);
        strich(cx, cy - 12, cx, cy - 3);
        strich(cx, cy + 3, cx, cy + 12);
        _ueberlagerung.kreuz = pfad;
    }

    if (a.hinweis && !_verdeckt) {
        // As wide as the text in the font it is drawn in, with 10 pixels on either side.
        const QString text = QString::fromStdString(*a.hinweis);
        const double b =
            QFontMetricsF(Ueberlagerung::pillenSchrift()).horizontalAdvance(text) + 2 * hinweisRand;
        const double mx = (links + rechts) / 2;
        const double my = (unten + oben) / 2;
        _ueberlagerung.hinweis = Ueberlagerung::Pille(
            lu.rechteck(mx - b / 2, my - hinweisHoehe / 2, b, hinweisHoehe), text, Qt::white);
    }
}

std::optional<QPointF> BildAnsicht::ringMitte(bool warm) const {
    const auto& m = warm ? _ueberlagerung.warm : _ueberlagerung.kalt;
    return m ? std::optional(m->mitte) : std::nullopt;
}

std::optional<QRectF> BildAnsicht::etikett(bool warm) const {
    const auto& m = warm ? _ueberlagerung.warm : _ueberlagerung.kalt;
    return m ? std::optional(m->etikett.rechteck) : std::nullopt;
}

std::optional<QRectF> BildAnsicht::hinweisRechteck() const {
    const auto& h = _ueberlagerung.hinweis;
    return h ? std::optional(h->rechteck) : std::nullopt;
}

std::optional<Punkt> BildAnsicht::bildpunkt(QPointF qtPunkt, bool klemmen) const {
    const Ausrichtung ausrichtung = _darstellung.ausrichtung;
    const QRectF r = Zeichner::einpassen(ausrichtung, QRectF(0, 0, width(), height()));
    if (r.isEmpty()) {
        return std::nullopt;
    }
    // Flipping y is its own inverse, so the same helper takes a widget point bottom-left up.
    const QPointF p = LinksUnten(height()).punkt(qtPunkt.x(), qtPunkt.y());
    const double links = r.x();
    const double rechts = r.x() + r.width();
    const double unten = r.y();
    const double oben = r.y() + r.height();
    if (!klemmen && (p.x() < links || p.x() > rechts || p.y() < unten || p.y() > oben)) {
        return std::nullopt;
    }
    const double W = ausrichtung.breite();
    const double H = ausrichtung.hoehe();
    // Clamped before the conversion: a point far outside must not overflow it.
    const double dx = std::clamp(std::trunc(W * (p.x() - links) / r.width()), 0.0, W - 1);
    const double dy = std::clamp(std::trunc(H * (oben - p.y()) / r.height()), 0.0, H - 1);
    return ausrichtung.kamera({static_cast<std::int64_t>(dx), static_cast<std::int64_t>(dy)});
}

void BildAnsicht::melden(std::optional<Punkt> punkt) const {
    if (maus) {
        maus(punkt);
    }
}

void BildAnsicht::mouseMoveEvent(QMouseEvent* ereignis) {
    if (!(ereignis->buttons() & Qt::LeftButton)) {
        melden(bildpunkt(ereignis->position(), false));
        return;
    }
    // A drag keeps following the edge when it leaves the picture.
    const std::optional<Punkt> q = bildpunkt(ereignis->position(), true);
    melden(q);
    if (!linieAktiv() || !_ziehStart || !q) {
        return;
    }
    // Below four pixels a press is a click, not a new line.
    const std::int64_t weite = std::max(std::abs(q->x - _ziehStart->x), std::abs(q->y - _ziehStart->y));
    if (weite >= 4 && linieGezogen) {
        linieGezogen(Linienzug(*_ziehStart, *q));
    }
}

void BildAnsicht::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton && klickmodus) {
        if (const auto p = bildpunkt(ereignis->position(), false); p && geklickt) {
            geklickt(*p);
        }
        return;
    }
    if (ereignis->button() == Qt::LeftButton && linieAktiv()) {
        _ziehStart = bildpunkt(ereignis->position(), false);
    }
}

void BildAnsicht::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton) {
        _ziehStart.reset();
    }
}

void BildAnsicht::leaveEvent(QEvent* /*ereignis*/) {
    melden(std::nullopt);
}

void BildAnsicht::resizeEvent(QResizeEvent* /*ereignis*/) {
    berechnen();
}

void BildAnsicht::paintEvent(QPaintEvent* /*ereignis*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, _darstellung.glatt);
    _vergroesserung.malen(p, rect(), _bildRechteck, _bild);
    _ebene.malen(p, _ueberlagerung);
}

} // namespace glimmwarte
