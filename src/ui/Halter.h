#pragma once

#include <QWidget>

class QLabel;

namespace glimmwarte {

/// Holds a label whose text changes often. A label's new text lays out its parent's layout and,
/// through it, the window; here it reaches only this holder, which has no layout. The holder
/// stands in its layout with the label's hints as the layout last read them and asks for a new
/// layout only when the label's height for the holder's width changes, as lines of a wrapped
/// text come and go. A width the label would ask anew is not passed on: the holder suits a place
/// whose width is set from outside, or a minimum width set for the widest text. It is shown and
/// hidden with its label.
class Halter : public QWidget {
    Q_OBJECT

public:
    /// Takes `label` as its child.
    Halter(QLabel* label, QWidget* eltern);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int breite) const override;

protected:
    bool event(QEvent* ereignis) override;
    bool eventFilter(QObject* beobachtet, QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    QLabel* _label;
};

} // namespace glimmwarte
