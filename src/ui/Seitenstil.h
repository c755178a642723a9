#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>

namespace glimmwarte::seitenstil {

/// The small caption style of explanations and hints; they wrap within the narrow column.
inline QLabel* beschriftung(QLabel* label) {
    QFont schrift = label->font();
    schrift.setPointSizeF(schrift.pointSizeF() * 0.85);
    label->setFont(schrift);
    label->setWordWrap(true);
    return label;
}

/// Caption in the dimmed foreground; a role, so that it follows a change of the colour scheme.
inline QLabel* nebensaechlich(QLabel* label) {
    beschriftung(label)->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

/// Digits of equal width, so that a changing number does not jitter.
inline QLabel* festeZiffern(QLabel* label) {
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

} // namespace glimmwarte::seitenstil
