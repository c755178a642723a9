#include "ui/UeberlagerungsEbene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace glimmwarte {

void UeberlagerungsEbene::malen(QPainter& p, const Ueberlagerung& ueberlagerung) {
    // The device's own ratio is the widget's even while it is rendered into a picture of another:
    // the painter's scale is the ratio it paints at. A widget's painter is scaled, never turned.
    const qreal verhaeltnis = p.deviceTransform().m11();
    if (!_stand || *_stand != ueberlagerung || verhaeltnis != _verhaeltnis) {
        zeichnen(ueberlagerung, verhaeltnis);
    }
    p.save();
    // A copy pixel for pixel: no smoothing, which would also send the copy through Qt's slow path.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Stueck& s : _stuecke) {
        p.drawImage(QPointF(s.ursprung) / verhaeltnis, s.bild);
    }
    p.restore();
}

void UeberlagerungsEbene::zeichnen(const Ueberlagerung& ueberlagerung, qreal verhaeltnis) {
    // Pieces whose part stayed the same keep their pixels: a marker following the warmest pixel
    // leaves the profile line as it was.
    const bool behalten = _stand && verhaeltnis == _verhaeltnis;
    std::vector<Stueck> alte = std::move(_stuecke);
    const std::optional<Ueberlagerung> alterStand = std::move(_stand);
    _stand = ueberlagerung;
    _verhaeltnis = verhaeltnis;
    _stuecke.clear();
    ++_zeichnungen;
    for (const Ueberlagerung::Teil& teil : _stand->teile()) {
        if (behalten && alterStand->gleicherTeil(teil.art, *_stand)) {
            const auto alt =
                std::find_if(alte.begin(), alte.end(), [&](const Stueck& s) { return s.art == teil.art; });
            if (alt != alte.end()) {
                _stuecke.push_back(std::move(*alt));
                continue;
            }
        }
        // Outwards to whole device pixels: there antialiasing gives the pixels a direct drawing does.
        const QRectF geraet(teil.umriss.topLeft() * verhaeltnis, teil.umriss.bottomRight() * verhaeltnis);
        const QPoint links(static_cast<int>(std::floor(geraet.left())),
                           static_cast<int>(std::floor(geraet.top())));
        const QPoint rechts(static_cast<int>(std::ceil(geraet.right())),
                            static_cast<int>(std::ceil(geraet.bottom())));
        Stueck s{teil.art, links,
                 QImage(rechts.x() - links.x(), rechts.y() - links.y(), QImage::Format_ARGB32_Premultiplied)};
        if (s.bild.isNull()) {
            continue;
        }
        ++_stueckZeichnungen;
        s.bild.setDevicePixelRatio(verhaeltnis);
        s.bild.fill(Qt::transparent);
        QPainter maler(&s.bild);
        maler.translate(-QPointF(links) / verhaeltnis);
        teil.zeichnen(maler);
        maler.end();
        _stuecke.push_back(std::move(s));
    }
}

} // namespace glimmwarte
