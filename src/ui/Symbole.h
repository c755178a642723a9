#pragma once

#include <QIcon>
#include <QString>

namespace glimmwarte {

/// The icon theme's `thema`, or the bundled `ersatz` when no theme has it (machines without an
/// icon theme). The bundled ones come in two sizes, for ordinary and for doubled pixel density.
inline QIcon symbol(const QString& thema, const QString& ersatz) {
    return QIcon::fromTheme(thema, QIcon(QStringLiteral(":/symbole/") + ersatz + QStringLiteral(".png")));
}

} // namespace glimmwarte
