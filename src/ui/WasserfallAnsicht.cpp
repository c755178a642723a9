#include "ui/WasserfallAnsicht.h"

#include "output/LinksUnten.h"
#include "output/Zeichner.h"
#include "processing/Verarbeiter.h"
#include "processing/Wasserfallempfaenger.h"

#include <QPainter>
#include <QResizeEvent>

namespace glimmwarte {

/// What the pipeline holds weakly; see the one of `BildAnsicht`.
class WasserfallAnsicht::Empfaenger : public Wasserfallempfaenger {
public:
    explicit Empfaenger(WasserfallAnsicht* ansicht) : _ansicht(ansicht) {}
    void zeigen(const std::optional<Bitmap>& bild) override {
        if (_ansicht != nullptr) {
            _ansicht->zeigen(bild);
        }
    }
    void loesen() { _ansicht = nullptr; }

private:
    WasserfallAnsicht* _ansicht;
};

namespace {

/// The rows a full waterfall holds; one row is this fraction of the view's height.
constexpr double volleZeilen = 250;

} // namespace

WasserfallAnsicht::WasserfallAnsicht(std::shared_ptr<Verarbeiter> verarbeiter, QWidget* parent)
    : QWidget(parent), _empfaenger(std::make_shared<Empfaenger>(this)) {
    setObjectName(QStringLiteral("wasserfall"));
    // The paint fills every pixel itself, black around the rows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (verarbeiter) {
        verarbeiter->wasserfallAnsicht(_empfaenger);
    }
}

WasserfallAnsicht::~WasserfallAnsicht() {
    _empfaenger->loesen();
    _empfaenger.reset();
}

std::weak_ptr<Wasserfallempfaenger> WasserfallAnsicht::empfaenger() const {
    return _empfaenger;
}

void WasserfallAnsicht::zeigen(const std::optional<Bitmap>& bild) {
    if (!bild || bild->leer()) {
        _bild = QImage();
        update();
        return;
    }
    _bild = Zeichner::alsQImage(*bild);
    const double H = height();
    const double h = bild->hoehe() * H / volleZeilen;
    _ebene = LinksUnten(H).rechteck(0, H - h, width(), h);
    _ebeneFuer = size();
    update();
}

void WasserfallAnsicht::resizeEvent(QResizeEvent* ereignis) {
    // A hidden view gets its resize late, when it is shown or grabbed; by then the frame may
    // already fit the size.
    if (ereignis->size() == _ebeneFuer) {
        return;
    }
    // Until the next bitmap says how many rows there are, the current one fills the view.
    _ebene = QRectF(rect());
    _ebeneFuer = size();
    update();
}

void WasserfallAnsicht::paintEvent(QPaintEvent* /*ereignis*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    _vergroesserung.malen(p, rect(), _ebene, _bild);
}

} // namespace glimmwarte
