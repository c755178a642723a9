#include "ui/Hauptfenster.h"

#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Befehle.h"
#include "ui/Hauptansicht.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace glimmwarte {

namespace {

/// The first local `.yuyv` among what is dragged; empty when there is none.
QString rohaufnahmeIn(const QMimeData* daten) {
    if (!daten || !daten->hasUrls()) {
        return {};
    }
    for (const QUrl& url : daten->urls()) {
        if (url.isLocalFile() &&
            QFileInfo(url.toLocalFile()).suffix().compare(QLatin1String("yuyv"), Qt::CaseInsensitive) == 0) {
            return url.toLocalFile();
        }
    }
    return {};
}

/// Qt's own dialog sizes its columns for short English words and opens about 620 pixels wide,
/// which cut the name of a recording and the German size, type and date. Each column gets room
/// for what a folder of recordings shows, and the dialog for all of them. A native dialog has no
/// such list and keeps its own size.
void spaltenEinrichten(QFileDialog& wahl) {
    auto* liste = wahl.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!liste) {
        return;
    }
    const QFontMetrics masse(liste->font());
    const int luft = masse.horizontalAdvance(QStringLiteral("MMM"));
    const QString muster[] = {
        QStringLiteral("Glimmwarte_Video_2027-12-31_23-59-59_10.yuyv"),
        QStringLiteral("999,9 MiB"),
        QStringLiteral("Rohaufnahme einer Wärmebildkamera"),
        QLocale().toString(QDateTime(QDate(2027, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat),
    };
    QHeaderView* kopf = liste->header();
    int summe = liste->iconSize().width();
    for (int spalte = 0; spalte < kopf->count() && spalte < 4; ++spalte) {
        const int breite =
            std::max(masse.horizontalAdvance(muster[spalte]),
                     masse.horizontalAdvance(kopf->model()->headerData(spalte, Qt::Horizontal).toString())) +
            luft;
        kopf->resizeSection(spalte, breite);
        summe += breite;
    }
    const int seitenleiste = masse.horizontalAdvance(QStringLiteral("Computer")) * 2;
    wahl.resize(std::max(wahl.width(), summe + seitenleiste + luft * 2),
                std::max(wahl.height(), masse.height() * 28));
}

} // namespace

Hauptfenster::Hauptfenster(Studio& studio, QWidget* parent)
    : QMainWindow(parent), _studio(studio), _befehle(new Befehle(studio, this)),
      _ansicht(new Hauptansicht(studio, *_befehle, this)), _leiste(new QToolBar(tr("Werkzeugleiste"), this)) {
    setWindowTitle(QStringLiteral("Glimmwarte"));
    resize(1100, 640);
    // The minimum belongs to the content (the picture never shrinks below 512 × 384), so that it
    // grows by the waterfall's height while that is shown.
    setCentralWidget(_ansicht);
    setAcceptDrops(true);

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
    _zuletzt = datei->addMenu(tr("Zuletzt geöffnet"));
    _zuletzt->setObjectName(QStringLiteral("zuletzt"));
    _zuletzt->setToolTipsVisible(true);
    zuletztZeigen();
    connect(&studio, &Studio::zuletztGeaendert, this, &Hauptfenster::zuletztZeigen);
    datei->addSeparator();
    datei->addAction(b.kalibrierungSichern);
    datei->addAction(b.kalibrierungLaden);
    datei->addSeparator();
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
    connect(b.kalibrierungSichern, &QAction::triggered, this, &Hauptfenster::kalibrierungSichernWaehlen);
    connect(b.kalibrierungLaden, &QAction::triggered, this, &Hauptfenster::kalibrierungLadenWaehlen);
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

void Hauptfenster::zuletztZeigen() {
    // Not clear(): the list changes while one of its items is being triggered.
    for (QAction* alt : _zuletzt->actions()) {
        _zuletzt->removeAction(alt);
        alt->deleteLater();
    }
    const QStringList pfade = _studio.zuletzt();
    _zuletzt->setEnabled(!pfade.isEmpty());
    for (int i = 0; i < pfade.size(); ++i) {
        const QString pfad = pfade.at(i);
        QString name = QFileInfo(pfad).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* eintrag = _zuletzt->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        eintrag->setToolTip(QDir::toNativeSeparators(pfad));
        connect(eintrag, &QAction::triggered, this, [this, pfad] { _studio.oeffnen(pfad); });
    }
}

void Hauptfenster::rohaufnahmeWaehlen() {
    const QString zuletzt = _studio.einstellungen().dialogordner();
    QFileDialog wahl(this, tr("Rohaufnahme von Glimmwarte (.yuyv) wählen"),
                     QFileInfo(zuletzt).isDir() ? zuletzt : _studio.ordner());
    wahl.setObjectName(QStringLiteral("rohaufnahmeWahl"));
    wahl.setFileMode(QFileDialog::ExistingFile);
    wahl.setAcceptMode(QFileDialog::AcceptOpen);
    wahl.setNameFilter(tr("Rohaufnahme (*.yuyv)"));
    spaltenEinrichten(wahl);
    if (wahl.exec() != QDialog::Accepted || wahl.selectedFiles().isEmpty()) {
        return;
    }
    const QString pfad = wahl.selectedFiles().first();
    _studio.einstellungen().dialogordnerSpeichern(QFileInfo(pfad).absolutePath());
    _studio.oeffnen(pfad);
}

void Hauptfenster::kalibrierungSichernWaehlen() {
    QFileDialog wahl(this, tr("Kalibrierung sichern"),
                     QDir(_studio.ordner()).filePath(QStringLiteral("Glimmwarte.kalibrierung.json")));
    wahl.setObjectName(QStringLiteral("kalibrierungSichernWahl"));
    wahl.setAcceptMode(QFileDialog::AcceptSave);
    wahl.setNameFilter(tr("Kalibrierung (*.json)"));
    wahl.setDefaultSuffix(QStringLiteral("json"));
    spaltenEinrichten(wahl);
    if (wahl.exec() == QDialog::Accepted && !wahl.selectedFiles().isEmpty()) {
        _studio.kalibrierungSichern(wahl.selectedFiles().first());
    }
}

void Hauptfenster::kalibrierungLadenWaehlen() {
    QFileDialog wahl(this, tr("Kalibrierung laden"), _studio.ordner());
    wahl.setObjectName(QStringLiteral("kalibrierungLadenWahl"));
    wahl.setFileMode(QFileDialog::ExistingFile);
    wahl.setAcceptMode(QFileDialog::AcceptOpen);
    wahl.setNameFilter(tr("Kalibrierung (*.json)"));
    spaltenEinrichten(wahl);
    if (wahl.exec() == QDialog::Accepted && !wahl.selectedFiles().isEmpty()) {
        _studio.kalibrierungLaden(wahl.selectedFiles().first());
    }
}

void Hauptfenster::hervorholen() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Hauptfenster::dragEnterEvent(QDragEnterEvent* ereignis) {
    if (!rohaufnahmeIn(ereignis->mimeData()).isEmpty()) {
        ereignis->acceptProposedAction();
    }
}

void Hauptfenster::dropEvent(QDropEvent* ereignis) {
    const QString pfad = rohaufnahmeIn(ereignis->mimeData());
    if (pfad.isEmpty()) {
        return;
    }
    ereignis->acceptProposedAction();
    _studio.oeffnen(pfad);
}

} // namespace glimmwarte
