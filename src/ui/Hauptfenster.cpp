#include "ui/Hauptfenster.h"

#include "sources/DateiQuelle.h"
#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Befehle.h"
#include "ui/Hauptansicht.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

namespace glimmwarte {

Hauptfenster::Hauptfenster(Studio& studio, QWidget* parent)
    : QMainWindow(parent), _studio(studio), _befehle(new Befehle(studio, this)),
      _ansicht(new Hauptansicht(studio, *_befehle, this)), _leiste(new QToolBar(tr("Werkzeugleiste"), this)) {
    setWindowTitle(QStringLiteral("Glimmwarte"));
    resize(1100, 640);
    // The minimum belongs to the content (the picture never shrinks below 512 × 384), so that it
    // grows by the waterfall's height while that is shown.
    setCentralWidget(_ansicht);

    Befehle& b = *_befehle;
    _leiste->setObjectName(QStringLiteral("werkzeugleiste"));
    _leiste->setMovable(false);
    _leiste->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    _leiste->addAction(b.foto);
    _leiste->addAction(b.video);
    _leiste->addAction(b.ablageZeigen);
    addToolBar(Qt::TopToolBarArea, _leiste);

    QMenu* datei = menuBar()->addMenu(tr("Datei"));
    datei->addAction(b.rohaufnahmeOeffnen);
    datei->addAction(b.ablageZeigen);
    datei->addSeparator();
    datei->addAction(b.beenden);
    QMenu* aufnahme = menuBar()->addMenu(tr("Aufnahme"));
    aufnahme->addAction(b.foto);
    aufnahme->addAction(b.video);
    QMenu* hilfe = menuBar()->addMenu(tr("Hilfe"));
    hilfe->addAction(b.ueber);
    hilfe->addAction(b.aktualisieren);
    // Named in the user's language, looked up each time the menu opens.
    const auto aktualisierungsText = [&b] {
        b.aktualisieren->setText(Aktualisierung::menueText(QLocale::system().uiLanguages()));
    };
    aktualisierungsText();
    connect(hilfe, &QMenu::aboutToShow, this, aktualisierungsText);

    // Shortcuts of the window as a whole, whether or not a menu or the toolbar is shown.
    addActions({b.rohaufnahmeOeffnen, b.ablageZeigen, b.beenden, b.foto, b.video});

    connect(b.rohaufnahmeOeffnen, &QAction::triggered, this, &Hauptfenster::rohaufnahmeWaehlen);
    connect(b.beenden, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(b.aktualisieren, &QAction::triggered, this, [this] {
        if (!Aktualisierung::steuerung().pruefen()) {
            _studio.melden(tr("Keine Softwareverwaltung gefunden, die nach Updates sucht"));
        }
    });
    connect(b.ueber, &QAction::triggered, this, [this, &b] {
        QMessageBox::about(
            this, b.ueber->text(),
            tr("<b>Glimmwarte %1</b><p>Zeigt das Live-Bild einer HIKMICRO-USB-Wärmebildkamera.</p>"
               "<p>Freie Software unter der GNU General Public License, Version 3 oder später.</p>")
                .arg(QStringLiteral(GLIMMWARTE_VERSION)));
    });
    connect(&b, &Befehle::aufnahmeGeaendert, this, &Hauptfenster::aufnahmeZeigen);
    aufnahmeZeigen();

    // Nothing stored leaves the default size; a place no screen shows any more is moved back
    // onto a screen by restoreGeometry itself.
    restoreGeometry(studio.einstellungen().fenstergeometrie());
    restoreState(studio.einstellungen().fensterzustand());
}

void Hauptfenster::geometrieSichern() {
    _studio.einstellungen().fensterSpeichern(saveGeometry(), saveState());
}

void Hauptfenster::aufnahmeZeigen() {
    // The command brings its red symbol; its word in the toolbar turns red with it.
    if (QWidget* knopf = _leiste->widgetForAction(_befehle->video)) {
        knopf->setStyleSheet(_befehle->videoWortStil());
    }
}

void Hauptfenster::rohaufnahmeWaehlen() {
    QFileDialog wahl(this, tr("Rohaufnahme von Glimmwarte (.yuyv) wählen"), _studio.ordner());
    wahl.setObjectName(QStringLiteral("rohaufnahmeWahl"));
    wahl.setFileMode(QFileDialog::ExistingFile);
    wahl.setAcceptMode(QFileDialog::AcceptOpen);
    wahl.setNameFilter(tr("Rohaufnahme (*.yuyv)"));
    if (wahl.exec() != QDialog::Accepted || wahl.selectedFiles().isEmpty()) {
        return;
    }
    const QString pfad = wahl.selectedFiles().first();
    _studio.quelleWechseln(
        std::make_shared<DateiQuelle>(std::filesystem::path(QFile::encodeName(pfad).toStdString())));
}

} // namespace glimmwarte
