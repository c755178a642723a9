#pragma once

#include "frames/Linienzug.h"
#include "frames/Punkt.h"
#include "processing/Anzeigebild.h"
#include "processing/Darstellung.h"
#include "ui/Ueberlagerung.h"
#include "ui/UeberlagerungsEbene.h"
#include "ui/Vergroesserung.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace glimmwarte {

class Bildempfaenger;
class Verarbeiter;

/// The live picture with its overlays: the warm and cold markers, the profile line, the crosshair
/// and a hint. Geometry is worked out bottom-left up, as in the annotated picture, and turned into
/// the widget's coordinates once, when `zeigen` or a resize computes the overlays; they are drawn
/// into a kept layer only when that geometry changed. Main thread only.
class BildAnsicht : public QWidget {
public:
    /// `verarbeiter` may be null; otherwise the view registers its receiver with it.
    explicit BildAnsicht(std::shared_ptr<Verarbeiter> verarbeiter, QWidget* parent = nullptr);
    ~BildAnsicht() override;

    void zeigen(const Anzeigebild& anzeige, const Darstellung& darstellung);

    /// The picture pixel under `qtPunkt` (widget coordinates). Outside the picture none, unless
    /// `klemmen` asks for the nearest pixel on its edge.
    std::optional<Punkt> bildpunkt(QPointF qtPunkt, bool klemmen) const;

    /// The picture pixel under the mouse; none over the black border or once the mouse left.
    std::function<void(std::optional<Punkt>)> maus;
    /// A line dragged with the left button while the profile line is shown.
    std::function<void(Linienzug)> linieGezogen;
    /// Every picture the view takes, once it took it: for what shows its values beside it.
    std::function<void(const Anzeigebild&)> gezeigt;
    /// A left click on the picture while `klickmodus` is on; the line is not dragged then.
    std::function<void(Punkt)> geklickt;
    bool klickmodus = false;

    /// While `hinweis` is shown over the view (a source state covering the picture), no markers
    /// and no picture hint are drawn under it. Watches its showing and hiding from now on.
    void verdecktVon(QWidget* hinweis);

    /// What the pipeline holds weakly; expires with the view.
    std::weak_ptr<Bildempfaenger> empfaenger() const;

    // The computed overlays in widget coordinates.
    QRectF bildRechteck() const { return _bildRechteck; }
    std::optional<QPointF> ringMitte(bool warm) const;
    std::optional<QRectF> etikett(bool warm) const;
    bool linieSichtbar() const { return _ueberlagerung.linie.has_value(); }
    bool kreuzSichtbar() const { return _ueberlagerung.kreuz.has_value(); }
    std::optional<QRectF> hinweisRechteck() const;
    const Ueberlagerung& ueberlagerung() const { return _ueberlagerung; }
    /// How often the overlay's layer was drawn; for tests.
    int ebenenZeichnungen() const { return _ebene.zeichnungen(); }
    int stueckZeichnungen() const { return _ebene.stueckZeichnungen(); }
    /// Whether the last paint enlarged the picture the cheaper way; for tests.
    bool zuletztGespreizt() const { return _vergroesserung.zuletztGespreizt(); }
    bool zuletztZuAcht() const { return _vergroesserung.zuletztZuAcht(); }

protected:
    bool eventFilter(QObject* beobachtet, QEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;

private:
    class Empfaenger;

    void berechnen();
    void verdecken(bool verdeckt);
    bool linieAktiv() const { return _anzeige && _anzeige->linie; }
    void melden(std::optional<Punkt> punkt) const;

    std::shared_ptr<Empfaenger> _empfaenger;
    std::optional<Anzeigebild> _anzeige;
    Darstellung _darstellung;
    QImage _bild;

    QRectF _bildRechteck;
    Ueberlagerung _ueberlagerung;
    UeberlagerungsEbene _ebene;
    Vergroesserung _vergroesserung;

    std::optional<Punkt> _ziehStart;
    /// A state hint lies over the picture.
    bool _verdeckt = false;
};

} // namespace glimmwarte
