#pragma once

#include "state/Studio.h"

#include <QCheckBox>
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

/// A toggle named `name` that writes the studio property through `setzen` when the user flips it;
/// showing the property is left to the caller, under a signal blocker.
inline QCheckBox* schalter(const QString& text, const char* name, QWidget* eltern, Studio& studio,
                           void (Studio::*setzen)(bool)) {
    auto* knopf = new QCheckBox(text, eltern);
    knopf->setObjectName(QLatin1String(name));
    QObject::connect(knopf, &QCheckBox::toggled, &studio, setzen);
    return knopf;
}

} // namespace glimmwarte::seitenstil
