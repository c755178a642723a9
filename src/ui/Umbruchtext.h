#pragma once

#include "ui/Textfeld.h"

#include <QString>

namespace glimmwarte {

/// A plain text that wraps between words within its width; a word wider than a whole line (a
/// file name, a path) is shortened in the middle, so that its start and its extension stay, and
/// the whole text is then the tooltip. It never asks for more width than a few letters.
class Umbruchtext : public Textfeld {
    Q_OBJECT

public:
    explicit Umbruchtext(QWidget* parent = nullptr);

    void textSetzen(const QString& text);
    /// The text as given, before any shortening.
    QString voll() const { return _voll; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void einpassen();

    QString _voll;
};

} // namespace glimmwarte
