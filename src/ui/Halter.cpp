/*
 * Puts a widget between a label and the outer layout: size queries are forwarded to the label,
 * resizes are passed down to it, and the event handlers decide which label changes travel outward.
 */
#include "ui/Halter.h"

#include <QEvent>
#include <QLabel>

namespace glimmwarte {

Halter::Halter(QLabel* label, QWidget* eltern) : QWidget(eltern), _label(label) {
    label->setParent(this);
    setSizePolicy(label->sizePolicy());
    // A child not yet shown also counts as hidden, so only an explicit hide is copied; the filter,
    // installed afterwards, would miss it.
    if (label->testAttribute(Qt::WA_WState_ExplicitShowHide) && label->isHidden()) {
        hide();
    }
    label->installEventFilter(this);
}

QSize Halter::sizeHint() const {
    return _label->sizeHint();
}

QSize Halter::minimumSizeHint() const {
    return _label->minimumSizeHint();
}

bool Halter::hasHeightForWidth() const {
    return _label->hasHeightForWidth();
}

int Halter::heightForWidth(int breite) const {
    return _label->heightForWidth(breite);
}

bool Halter::event(QEvent* ereignis) {
    // The label's changed hints arrive here, as at any widget without a layout.
    if (ereignis->type() == QEvent::LayoutRequest && hasHeightForWidth() &&
        heightForWidth(width()) != height()) {
        updateGeometry();
    }
    return QWidget::event(ereignis);
}

bool Halter::eventFilter(QObject* beobachtet, QEvent* ereignis) {
    // ShowToParent arrives even while the holder is hidden; a plain Show would not, and the holder
    // would stay hidden.
    if (beobachtet == _label && ereignis->type() == QEvent::ShowToParent) {
        show();
    } else if (beobachtet == _label && ereignis->type() == QEvent::HideToParent) {
        hide();
    }
    return QWidget::eventFilter(beobachtet, ereignis);
}

void Halter::resizeEvent(QResizeEvent* /*ereignis*/) {
    _label->setGeometry(rect());
}

} // namespace glimmwarte
