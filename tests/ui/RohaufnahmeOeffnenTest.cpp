// The ways a recording reaches the window besides the camera: the command line, a drop, the list
// of recent recordings and the open dialog.
#include "Fensterbett.h"
#include "StudioTestbett.h"
#include "state/Studio.h"
#include "ui/Befehle.h"
#include "ui/Hauptfenster.h"
#include "ui/Start.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <fstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

// Qt Test runs `init` before and `cleanup` after each test slot. The folder, the studio and the
// window come from the base class; a slot that needs a window calls `aufbauen` itself, so
// `befehlszeile` runs without one. `ablegen` and `imDialog` play the user's part, and the slots
// then compare what the studio and the window make of it.
class RohaufnahmeOeffnenTest : public QObject, Fensterbett {
    Q_OBJECT

    void aufbauen() {
        aufbau = std::make_unique<Aufbau>(
            Umgebung{{"GLIMMWARTE_TEST", "1"}, {"GLIMMWARTE_ORDNER", qtext(*ordner / "ablage")}});
        fenster = std::make_unique<Hauptfenster>(studio());
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    }

    QString aufnahme(const std::string& name) {
        const auto pfad = *ordner / name;
        aufnahmeSchreiben(pfad, 2, [](int n) { return szenenRahmen(n); });
        return qtext(pfad);
    }

    /// Drags `urls` over the picture and drops them there, as a file manager does; gives whether
    /// the window took the drag.
    bool ablegen(const QList<QUrl>& urls) {
        QWidget* bild = fenster->findChild<QWidget*>("bild");
        if (!bild) {
            qWarning("kein Bild");
            return false;
        }
        // Both events keep only a pointer to the data, so it has to live until the drop has been
        // handled.
        QMimeData daten;
        daten.setUrls(urls);
        const QPoint mitte = bild->rect().center();
        // Qt offers the drag to `bild` and then to its parents until one of them accepts, and
        // hands the later drop to that widget. Without an accepted enter event the drop would find
        // no target.
        QDragEnterEvent hinein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bild, &hinein);
        if (!hinein.isAccepted()) {
            QDragLeaveEvent hinaus;
            QApplication::sendEvent(bild, &hinaus);
            return false;
        }
        QDropEvent fallen(QPointF(mitte), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bild, &fallen);
        return fallen.isAccepted();
    }

    /// Runs `pruefen` on the open dialog that Ctrl+O brings, then cancels it or opens `datei`.
    void imDialog(const std::function<void(QFileDialog&)>& pruefen, const QString& datei = {}) {
        bool gesehen = false;
        // The timer must be set before the key press: the press returns only after the modal
        // dialog has closed, and the timer fires meanwhile in the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* wahl = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(wahl);
            gesehen = true;
            pruefen(*wahl);
            if (!datei.isEmpty()) {
                wahl->selectFile(datei);
                // `accept` is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs and takes the selected file.
                static_cast<QDialog*>(wahl)->accept();
            }
            // Covers the run without `datei` and an `accept` that left the dialog open. A dialog
            // that stayed open would keep the key press from returning.
            if (wahl->isVisible()) {
                wahl->reject();
            }
        });
        QApplication::setActiveWindow(fenster.get());
        QTest::keyClick(fenster.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(gesehen);
    }

private slots:
    void initTestCase() {
        // The German texts compared below, such as the menu title, need the translation loaded
        // before a window is built.
        QCOMPARE(Start::sprachenLaden(*qApp, {"de-DE"}), QString("de"));
        // `dialogZeigtJedeSpalteGanz` looks for the `treeView` child of Qt's own file dialog,
        // which a dialog of the platform does not offer.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init() { ordnerAnlegen(); }

    void cleanup() { allesAbbauen(); }

    void befehlszeile() {
        const QString hier = QDir::currentPath();
        // `datei` is the expected path and `ende` the expected exit code, empty when the program
        // should go on. A relative name is completed with the current folder, `--` lets a name
        // begin with a dash, and two files or an unknown option end with 2.
        const struct {
            QStringList argumente;
            QString datei;
            std::optional<int> ende;
        } faelle[] = {
            {{}, {}, std::nullopt},
            {{"a.yuyv"}, hier + "/a.yuyv", std::nullopt},
            {{"/tmp/b.yuyv"}, "/tmp/b.yuyv", std::nullopt},
            {{"--", "-c.yuyv"}, hier + "/-c.yuyv", std::nullopt},
            {{"a.yuyv", "b.yuyv"}, {}, 2},
            {{"--unbekannt"}, {}, 2},
            {{"--help"}, {}, 0},
            {{"--version"}, {}, 0},
        };
        for (const auto& f : faelle) {
            const Start::Aufruf aufruf = Start::aufrufLesen(QStringList{"glimmwarte"} + f.argumente);
            const QByteArray fall = f.argumente.join(' ').toUtf8();
            QVERIFY2(aufruf.datei == f.datei, fall);
            QVERIFY2(aufruf.ende == f.ende, fall);
            // There is a text exactly when the program is to end: for `a.yuyv` there is no code
            // and the text is empty (false != true), for `--help` code 0 comes with a text (true
            // != false).
            QVERIFY2(aufruf.ende.has_value() != aufruf.text.isEmpty(), fall);
        }
        QVERIFY(Start::aufrufLesen({"glimmwarte", "--help"}).text.contains("DATEI"));
        QVERIFY(Start::aufrufLesen({"glimmwarte", "--version"}).text.startsWith("glimmwarte "));
    }

    void abgelegteYuyvSpielt() {
        aufbauen();
        const QString probe = aufnahme("probe.yuyv");
        const QString anders = aufnahme("anders.YUYV");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the drag. Neither URL below counts: this one has the wrong ending, the other has the
        // right one but is not a local file.
        std::ofstream(*ordner / "bild.png") << "png";
        // Nothing of it is a recording: the drag is refused and nothing changes.
        QVERIFY(
            !ablegen({QUrl::fromLocalFile(qtext(*ordner / "bild.png")), QUrl("https://example.org/x.yuyv")}));
        QCOMPARE(studio().quelle(), nullptr);

        // The first recording among the dropped files plays.
        QVERIFY(ablegen({QUrl::fromLocalFile(qtext(*ordner / "bild.png")), QUrl::fromLocalFile(probe)}));
        QVERIFY(warteAuf([this] { return studio().zustand() == QuellenZustand::datei("probe.yuyv"); }));
        QVERIFY(ablegen({QUrl::fromLocalFile(anders)}));
        QVERIFY(warteAuf([this] { return studio().zustand() == QuellenZustand::datei("anders.YUYV"); }));
        QCOMPARE(studio().zuletzt(), (QStringList{anders, probe}));
    }

    void zuletztGeoeffnetImDateimenue() {
        aufbauen();
        QMenu* menue = fenster->zuletztMenue();
        QCOMPARE(menue->title(), QString("Zuletzt geöffnet"));
        QVERIFY(!menue->isEnabled());
        QStringList pfade;
        // Six recordings for a menu of five: `a.yuyv`, the oldest, drops out. Qt takes a single
        // `&` in a menu text as the mark of a shortcut key, so the one in the last name must
        // appear doubled.
        for (const char* name : {"a.yuyv", "b.yuyv", "c.yuyv", "d.yuyv", "e.yuyv", "R&D.yuyv"}) {
            pfade << aufnahme(name);
            QVERIFY(studio().oeffnen(pfade.back()));
        }
        QVERIFY(menue->isEnabled());
        QStringList texte;
        for (QAction* a : menue->actions()) {
            texte << a->text();
        }
        QCOMPARE(texte, (QStringList{"&1 R&&D.yuyv", "&2 e.yuyv", "&3 d.yuyv", "&4 c.yuyv", "&5 b.yuyv"}));
        QCOMPARE(menue->actions().at(1)->toolTip(), pfade[4]);

        // Chosen, the entry plays and moves to the front.
        menue->actions().at(3)->trigger();
        QVERIFY(warteAuf([this] { return studio().zustand() == QuellenZustand::datei("c.yuyv"); }));
        QCOMPARE(menue->actions().first()->text(), QString("&1 c.yuyv"));

        // One that is gone goes from the list with the studio's message; what plays plays on.
        std::filesystem::remove(pfade[3].toStdString());
        const auto spielend = studio().quelle();
        // With `c.yuyv` moved to the front the order is c, R&D, e, d, b, so the deleted `d.yuyv`
        // still stands at index 3.
        QCOMPARE(menue->actions().at(3)->text(), QString("&4 d.yuyv"));
        menue->actions().at(3)->trigger();
        QCOMPARE(studio().meldung(), QString("d.yuyv gibt es nicht"));
        QCOMPARE(studio().quelle(), spielend);
        texte.clear();
        for (QAction* a : menue->actions()) {
            texte << a->text();
        }
        QCOMPARE(texte, (QStringList{"&1 c.yuyv", "&2 R&&D.yuyv", "&3 e.yuyv", "&4 b.yuyv"}));
    }

    void dialogMerktSichDenOrdner() {
        aufbauen();
        std::filesystem::create_directories(*ordner / "woanders");
        const auto pfad = *ordner / "woanders" / "probe.yuyv";
        aufnahmeSchreiben(pfad, 2, [](int n) { return szenenRahmen(n); });
        QString start;
        // `pruefen` runs before the file is selected, so `start` is the folder in which the dialog
        // came up, not the one of `pfad`.
        imDialog([&](QFileDialog& wahl) { start = wahl.directory().absolutePath(); }, qtext(pfad));
        QCOMPARE(start, studio().ordner());
        QVERIFY(warteAuf([this] { return studio().zustand() == QuellenZustand::datei("probe.yuyv"); }));
        QCOMPARE(studio().zuletzt(), QStringList{qtext(pfad)});

        imDialog([&](QFileDialog& wahl) { start = wahl.directory().absolutePath(); });
        QCOMPARE(start, qtext(*ordner / "woanders"));
        // Kept in the settings, for the next window too.
        fenster = std::make_unique<Hauptfenster>(studio());
        fenster->show();
        imDialog([&](QFileDialog& wahl) { start = wahl.directory().absolutePath(); });
        QCOMPARE(start, qtext(*ordner / "woanders"));

        // A folder that is gone since gives the output folder again.
        std::filesystem::remove_all(*ordner / "woanders");
        imDialog([&](QFileDialog& wahl) { start = wahl.directory().absolutePath(); });
        QCOMPARE(start, studio().ordner());
    }

    // Each column shows all of what a folder of recordings holds, and all columns fit the list.
    void dialogZeigtJedeSpalteGanz() {
        aufbauen();
        const QString ablage = studio().ordner();
        std::filesystem::create_directories((ablage + "/Unterordner").toStdString());
        aufnahmeSchreiben((ablage + "/Glimmwarte_Video_2027-01-02_16-51-55.yuyv").toStdString(), 3,
                          [](int n) { return szenenRahmen(n); });
        imDialog([&](QFileDialog& wahl) {
            auto* liste = wahl.findChild<QTreeView*>("treeView");
            QVERIFY(liste);
            QAbstractItemModel* modell = liste->model();
            const QModelIndex wurzel = liste->rootIndex();
            // The file system model reads a folder in the background, so the rows may come after
            // the dialog is up.
            QVERIFY(warteAuf([&] { return modell->rowCount(wurzel) == 2; }));
            QHeaderView* kopf = liste->header();
            const QFontMetrics masse(liste->font());
            for (int zeile = 0; zeile < modell->rowCount(wurzel); ++zeile) {
                for (int spalte = 0; spalte < 4; ++spalte) {
                    const QModelIndex zelle = modell->index(zeile, spalte, wurzel);
                    // The needed width is the text plus 8 pixels, and for the name also the icon
                    // plus 8 more: a name of 300 pixels with a 16 pixel icon needs 300 + 8 + 16 +
                    // 8 = 332.
                    const QString text = zelle.data().toString();
                    // Room for the icon of the name and a few pixels of margin on each side.
                    const int noetig =
                        masse.horizontalAdvance(text) + 8 + (spalte == 0 ? liste->iconSize().width() + 8 : 0);
                    QVERIFY2(kopf->sectionSize(spalte) >= noetig,
                             qPrintable(QStringLiteral("%1: %2 < %3")
                                            .arg(text)
                                            .arg(kopf->sectionSize(spalte))
                                            .arg(noetig)));
                }
            }
            // The right edge of the last column, measured from the left of the visible area: a
            // column at 500 that is 140 wide needs a viewport of at least 640.
            QVERIFY2(kopf->sectionViewportPosition(3) + kopf->sectionSize(3) <= liste->viewport()->width(),
                     qPrintable(QStringLiteral("%1 + %2 > %3")
                                    .arg(kopf->sectionViewportPosition(3))
                                    .arg(kopf->sectionSize(3))
                                    .arg(liste->viewport()->width())));
        });
    }
};

QTEST_MAIN(RohaufnahmeOeffnenTest)
#include "RohaufnahmeOeffnenTest.moc"
