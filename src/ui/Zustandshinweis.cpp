/*
 * Shows a translucent card with a symbol and a message when the source or the playback has
 * something to report, and hides it otherwise. Choosing the message is kept apart from the widget,
 * in a function that depends only on the two states passed in. For a refused camera the card also
 * offers a button that opens a local help page, searched for from the program's folder upwards.
 */
#include "ui/Zustandshinweis.h"

#include "ui/Symbole.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace glimmwarte {

std::optional<Hinweisinhalt> hinweisFuer(const QuellenZustand& zustand, const Wiedergabestand& wiedergabe) {
    using Art = QuellenZustand::Art;
    // Tested before the source's state, so the end of a recording wins over it; a file source by
    // itself gives no message.
    if (wiedergabe.art == Abspielzustand::Art::beendet) {
        return Hinweisinhalt{"media-playback-stop", "stopp", Zustandshinweis::tr("Ende der Aufnahme")};
    }
    // Every state is listed and there is no default, so a compiler that checks switches can point
    // out a newly added one.
    switch (zustand.art()) {
    case Art::sucht:
        return Hinweisinhalt{"system-search", "lupe", Zustandshinweis::tr("Kamera wird gesucht …")};
    case Art::keineKamera:
        return Hinweisinhalt{"network-wired-disconnected", "kabel-durchgestrichen",
                             Zustandshinweis::tr("Keine HIKMICRO-Wärmebildkamera am USB.\n"
                                                 "Kamera einstecken, sie wird von selbst erkannt.")};
    case Art::kameraOhneModus:
        return Hinweisinhalt{"dialog-warning", "warnung",
                             Zustandshinweis::tr("Die Kamera bietet den Modus 256 × 196 nicht an.\n"
                                                 "Temperaturen sind so nicht lesbar.")};
    // The trailing true asks for the help button, which zeigen then shows.
    case Art::keineFreigabe:
        return Hinweisinhalt{"camera-disabled", "video-durchgestrichen",
                             Zustandshinweis::tr("Glimmwarte darf die Kamera nicht benutzen."), true};
    case Art::laeuft:
    case Art::datei:
        break;
    }
    return std::nullopt;
}

// Looks in the program's own folder first, then in each parent until there is none left, so the
// nearest page wins. From /a/b/bin it tries /a/b/bin, /a/b, /a and /.
QString hilfeSeite(const QString& programmordner) {
    const QString seite = QStringLiteral(GLIMMWARTE_HILFE_SEITE);
    QDir ordner(programmordner);
    do {
        if (QFileInfo::exists(ordner.filePath(seite))) {
            return QDir::cleanPath(ordner.filePath(seite));
        }
    } while (ordner.cdUp());
    // Where an installation would hold it, for the browser to say that it is missing.
    return QDir::cleanPath(programmordner + QStringLiteral("/../") + seite);
}

QString hilfeSeite() {
    return hilfeSeite(QCoreApplication::applicationDirPath());
}

Zustandshinweis::Zustandshinweis(QWidget* parent)
    : QWidget(parent), _symbol(new QLabel(this)), _text(new QLabel(this)),
      _hilfe(new QPushButton(tr("Anleitung zum Kamerazugriff öffnen"), this)) {
    setObjectName(QStringLiteral("zustandHinweis"));
    _text->setObjectName(QStringLiteral("zustandText"));
    _hilfe->setObjectName(QStringLiteral("kamerazugriff"));
    _symbol->setAlignment(Qt::AlignCenter);
    _text->setAlignment(Qt::AlignCenter);
    _text->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 217);"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(24, 24, 24, 24);
    stapel->setSpacing(10);
    stapel->addWidget(_symbol);
    stapel->addWidget(_text);
    stapel->addSpacing(2);
    stapel->addWidget(_hilfe, 0, Qt::AlignHCenter);
    // The page is looked up at each click, not once at the start.
    connect(_hilfe, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(hilfeSeite())); });
    // Hidden explicitly, so that showing the parent does not bring up an empty card before the
    // first message.
    hide();
}

void Zustandshinweis::zeigen(const QuellenZustand& zustand, const Wiedergabestand& wiedergabe) {
    const auto inhalt = hinweisFuer(zustand, wiedergabe);
    if (!inhalt) {
        hide();
        return;
    }
    const QIcon bild = symbol(inhalt->symbol, inhalt->ersatz);
    _symbol->setPixmap(bild.pixmap(34, 34));
    _text->setText(inhalt->text);
    // Has to come before the resizing, because the layout leaves a hidden button out of the size
    // it asks for.
    _hilfe->setVisible(inhalt->hilfeKnopf);
    adjustSize();
    show();
    // Puts the card above its sibling widgets; its position is left as it was.
    raise();
}

// The black is 102 of 255, or 40 % opaque, and the corners outside the rounding stay unpainted, so
// what lies beneath shows through.
void Zustandshinweis::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), 12, 12);
    maler.fillPath(form, QColor(0, 0, 0, 102));
}

} // namespace glimmwarte
