#pragma once

#include "ui/Textsatz.h"

#include <QLabel>
#include <QString>

#include <optional>

namespace glimmwarte {

/// A label for plain text that changes often, as a number at every frame: each new text is laid
/// out and shaped once, and that one layout serves its size hints and every paint until the text,
/// the font or the width changes, where a QLabel shapes its text anew for each hint and each
/// paint. It draws the pixels a QLabel draws, by the same steps. Rich or selectable text, pixmaps,
/// a buddy's shortcut and a disabled label are left to the QLabel it is.
class Textfeld : public QLabel {
    Q_OBJECT

public:
    explicit Textfeld(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int breite) const override;

    /// How often a text was laid out; for tests.
    int vorbereitungen() const { return _vorbereitungen; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    /// Whether the text is laid out and drawn here rather than by QLabel.
    bool selbst() const;
    /// The text laid out, kept until the text or the font changes.
    Textsatz& gesetzt() const;
    /// The indent QLabel gives the text; `rahmenEinzug` for a framed label without one of its own.
    int einzug(int rahmenEinzug) const;
    /// The text's size for a label `breite` wide (unbounded: -1), margins included.
    QSize groesseFuer(int breite) const;

    mutable std::optional<Textsatz> _satz;
    mutable int _vorbereitungen = 0;
};

} // namespace glimmwarte
