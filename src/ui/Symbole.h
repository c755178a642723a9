#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace glimmwarte {

/// The icon theme's `thema`, or the bundled `ersatz` when no theme has it (machines without an
/// icon theme). The bundled ones come in two sizes, for ordinary and for doubled pixel density.
inline QIcon symbol(const QString& thema, const QString& ersatz) {
    return QIcon::fromTheme(thema, QIcon(QStringLiteral(":/symbole/") + ersatz + QStringLiteral(".png")));
}

/// The symbol with every drawn pixel in `farbe`, whatever the theme draws it in; in the sizes
/// toolbars and buttons ask for, at single and double density.
inline QIcon einfarbig(const QIcon& vorlage, const QColor& farbe) {
    QIcon ergebnis;
    for (const int seite : {16, 22, 24, 32, 48, 64}) {
        QPixmap bild = vorlage.pixmap(QSize(seite, seite), 1.0);
        if (bild.isNull()) {
            continue;
        }
        QPainter maler(&bild);
        maler.setCompositionMode(QPainter::CompositionMode_SourceIn);
        maler.fillRect(bild.rect(), farbe);
        maler.end();
        ergebnis.addPixmap(bild);
    }
    return ergebnis;
}

} // namespace glimmwarte
