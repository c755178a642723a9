#pragma once

#include "processing/Bitmap.h"
#include "ui/Vergroesserung.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

namespace glimmwarte {

class Verarbeiter;
class Wasserfallempfaenger;

/// The profile line's history, newest row at the top. Each row takes 1/250 of the view's height,
/// so the picture grows downwards until the waterfall is full. Main thread only.
class WasserfallAnsicht : public QWidget {
public:
    /// `verarbeiter` may be null; otherwise the view registers its receiver with it.
    explicit WasserfallAnsicht(std::shared_ptr<Verarbeiter> verarbeiter, QWidget* parent = nullptr);
    ~WasserfallAnsicht() override;

    /// Without a bitmap the view turns black and keeps its layer frame for the next one.
    void zeigen(const std::optional<Bitmap>& bild);

    /// Where the bitmap is drawn, in widget coordinates.
    QRectF ebene() const { return _ebene; }

    /// What the pipeline holds weakly; expires with the view.
    std::weak_ptr<Wasserfallempfaenger> empfaenger() const;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    class Empfaenger;

    std::shared_ptr<Empfaenger> _empfaenger;
    QImage _bild;
    QRectF _ebene;
    /// The size `_ebene` was worked out for.
    QSize _ebeneFuer;
    Vergroesserung _vergroesserung;
};

} // namespace glimmwarte
