/*
 * Drives the real main window against a studio in temporary folders and checks what a user would
 * see: titles, shortcuts, dialogs, hints, sizes, stored settings and restored geometry. Each case
 * gets fresh folders from init, writes any settings file it needs, and then calls aufbauen, which
 * makes the studio first and the window on top of it. Input goes in as key presses, wheel turns,
 * clicks, setters on the studio or pictures fed to its processor; results are read back from
 * widgets, from the studio's last message or from its settings store. Links the program opens end
 * up in one recorder shared by all cases. Work that finishes later is awaited by polling, and
 * cleanup takes window, studio and folders down in that order.
 */
#include "ui/Hauptfenster.h"
#include "Fensterbett.h"
#include "Hilfen.h"
#include "StudioTestbett.h"
#include "sources/DateiQuelle.h"
#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Befehle.h"
#include "ui/Farben.h"
#include "ui/Farbskala.h"
#include "ui/Hauptansicht.h"
#include "ui/Seitenleiste.h"
#include "ui/Start.h"
#include "ui/Zustandshinweis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace glimmwarte;
using namespace glimmwarte::test;

// QObject has to be the first base for the meta-object code; Fensterbett is inherited privately
// and supplies the folders, the studio and the window that the cases use as their own members.
class HauptfensterTest : public QObject, Fensterbett {
    Q_OBJECT

    Linkfaenger oeffner;

    // Needs the folders from init, since the studio's own folder is placed inside them. The cases
    // that write a settings file beforehand pass testmodus = false, which leaves GLIMMWARTE_TEST
    // out of the environment.
    void aufbauen(Umgebung umgebung = {}, bool testmodus = true) {
        if (testmodus) {
            umgebung.emplace("GLIMMWARTE_TEST", "1");
        }
        umgebung.emplace("GLIMMWARTE_ORDNER", qtext(*ordner / "ablage"));
        aufbau = std::make_unique<Aufbau>(std::move(umgebung));
        // The window keeps working on the studio made one line above, so this order is fixed, and
        // fensterAbbauen undoes it in reverse.
        fenster = std::make_unique<Hauptfenster>(studio());
        fenster->show();
        // Shortcuts reach the actions only in an active window, so activation is requested and
        // awaited before a case may press keys. The check stands last because a failing QVERIFY
        // leaves just this helper, not the calling case.
        QApplication::setActiveWindow(fenster.get());
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
    }

private slots:
    // The handlers point at oeffner, a member of this object, so they are withdrawn before it
    // goes.
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler("appstream");
        QDesktopServices::unsetUrlHandler("file");
    }

    void initTestCase() {
        // From here on QDesktopServices::openUrl hands both schemes to the recorder's "oeffnen"
        // slot, so no software centre or browser starts and the cases can read the links from
        // oeffner.urls.
        QDesktopServices::setUrlHandler("appstream", &oeffner, "oeffnen");
        QDesktopServices::setUrlHandler("file", &oeffner, "oeffnen");
        // The checks read German: the source language, with Qt's German key names.
        QCOMPARE(Start::sprachenLaden(*qApp, {"de-DE"}), QString("de"));
    }

    void init() {
        ordnerAnlegen();
        // The recorder outlives the single case; without emptying it, the checks for exactly one
        // opened link would count those of earlier cases.
        oeffner.urls.clear();
    }

    void cleanup() { allesAbbauen(); }

    // Pins the visible wording. A tooltip carries its shortcut in brackets where the action has
    // one, as for the photo, and is the plain text for the folder action.
    void titelGroesseUndMenues() {
        aufbauen();
        QCOMPARE(fenster->windowTitle(), QString("Glimmwarte"));
        QStringList menues;
        for (QAction* a : fenster->menuBar()->actions()) {
            menues << a->text();
        }
        QCOMPARE(menues, (QStringList{"Datei", "Aufnahme", "Hilfe"}));
        Befehle& b = fenster->befehle();
        QCOMPARE(b.rohaufnahmeOeffnen->text(), QString("Rohaufnahme öffnen …"));
        QCOMPARE(Befehle::tastenText(b.foto), QString("Strg+Umschalt+F"));
        QCOMPARE(Befehle::tastenText(b.video), QString("Strg+Umschalt+R"));
        QCOMPARE(b.foto->toolTip(), QString("Foto sichern (Strg+Umschalt+F)"));
        QCOMPARE(b.ablageZeigen->toolTip(), QString("Ablage im Dateimanager zeigen"));
        QStringList leiste;
        for (QAction* a : fenster->werkzeugleiste()->actions()) {
            leiste << a->text();
        }
        QCOMPARE(leiste, (QStringList{"Foto", "Video aufnehmen", "Ablage zeigen"}));
    }

    // The shortcuts are real key presses on the active window; an ambiguous pair would fire
    // neither and print a warning.
    void tastenkuerzelUndMenueLoesenDieselbeAktionAus() {
        QTest::failOnWarning(QRegularExpression("Ambiguous"));
        aufbauen();
        // The spy counts how often the action itself fires, whichever way it is reached, so the
        // same counter serves the key presses here and the button click at the end.
        QSignalSpy foto(fenster->befehle().foto, &QAction::triggered);
        QTest::keyClick(fenster.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(foto.count(), 1);
        // Without a picture the action still fires, but it ends in a message instead of a file.
        QCOMPARE(studio().meldung(), QString("Noch kein Bild"));

        studio().verarbeiter()->verarbeiten(szenenBild(0));
        QTest::keyClick(fenster.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // The message names the file only once the photo is done, so the wait comes before it is
        // read.
        QVERIFY(fotosAbwarten(studio()));
        QVERIFY(studio().meldung().startsWith("Foto gesichert: Glimmwarte_Foto_"));

        auto* videoKnopf =
            qobject_cast<QToolButton*>(fenster->werkzeugleiste()->widgetForAction(fenster->befehle().video));
        QVERIFY(videoKnopf);
        auto* leistenSymbol = fenster->ansicht()->seitenleiste()->findChild<QLabel*>("videoSymbol");
        QVERIFY(leistenSymbol);
        // Fetches the pixmap anew on each call, because the icon changes when recording starts and
        // stops; a pixmap taken once would keep showing the old state.
        const auto knopfSymbol = [videoKnopf] {
            return videoKnopf->icon().pixmap(videoKnopf->iconSize(), videoKnopf->devicePixelRatioF());
        };
        QVERIFY(!ganzRot(knopfSymbol()));
        QTest::keyClick(fenster.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(studio().meldung(), QString("Aufnahme läuft"));
        QCOMPARE(fenster->befehle().video->text(), QString("Video stoppen"));
        // Red as a whole, its symbol too, and the very red of the sidebar's stop symbol.
        QCOMPARE(videoKnopf->palette().color(QPalette::ButtonText), Farben::rot);
        QVERIFY(ganzRot(knopfSymbol()));
        // The set of opaque colours must be exactly one, the red of Farben; a second shade in
        // either symbol would make the sets differ.
        QCOMPARE(deckendeFarben(knopfSymbol()), QSet<QRgb>{Farben::rot.rgb()});
        QCOMPARE(deckendeFarben(leistenSymbol->pixmap()), QSet<QRgb>{Farben::rot.rgb()});
        // The same shortcut stops the recording. The start time is cleared and the button is back
        // at once, while the message about the saved video comes later and is polled for.
        QTest::keyClick(fenster.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!studio().aufnahmeSeit().isValid());
        QCOMPARE(fenster->befehle().video->text(), QString("Video aufnehmen"));
        QVERIFY(videoKnopf->palette().color(QPalette::ButtonText) != Farben::rot);
        QVERIFY(!ganzRot(knopfSymbol()));
        QVERIFY(warteAuf([this] { return studio().meldung().startsWith("Video gesichert: "); }));

        // The menu's items are the very same actions.
        QMenu* aufnahme = fenster->menuBar()->actions().at(1)->menu();
        QVERIFY(aufnahme->actions().contains(fenster->befehle().foto));
        QVERIFY(aufnahme->actions().contains(fenster->befehle().video));
        // Compared with the count so far, which already includes the two key presses: the click
        // must add exactly one, so a button wired to the action twice would fail too.
        const int vorher = foto.count();
        auto* knopf = fenster->findChild<QAbstractButton*>("foto");
        QVERIFY(knopf);
        knopf->click();
        QCOMPARE(foto.count(), vorher + 1);
    }

    // Opens the dialog twice with Ctrl+O, once cancelled and once accepted, and checks that only
    // the accepted one gives the studio a source.
    void rohaufnahmeOeffnenMitQtsEigenemDialog() {
        aufbauen();
        // The recording is written before the studio has had a reason to use its folder, so the
        // folder is made here; the dialog is expected to start in it.
        std::filesystem::create_directories(*ordner / "ablage");
        aufnahmeSchreiben(*ordner / "ablage" / "probe.yuyv", 3, [](int n) { return szenenRahmen(n); });
        const auto waehlen = [this](bool annehmen) {
            QString start;
            QStringList filter;
            // The key press below does not return until the modal dialog is closed. The timer is
            // therefore set first and fires inside the dialog's own event loop, where it reads the
            // start folder and filters into the local variables and then closes the dialog.
            QTimer::singleShot(0, this, [&] {
                auto* wahl = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(wahl);
                start = wahl->directory().absolutePath();
                filter = wahl->nameFilters();
                if (annehmen) {
                    wahl->selectFile(qtext(*ordner / "ablage" / "probe.yuyv"));
                    // accept is protected in QFileDialog but public in QDialog; the call through
                    // the base still reaches the file dialog's override, because it is virtual.
                    static_cast<QDialog*>(wahl)->accept();
                }
                // A dialog that refused the file must not keep the test waiting.
                if (wahl->isVisible()) {
                    wahl->reject();
                }
            });
            // Offscreen, a closed dialog leaves no window active.
            QApplication::setActiveWindow(fenster.get());
            QTest::keyClick(fenster.get(), Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(start, studio().ordner());
            QCOMPARE(filter, QStringList{"Rohaufnahme (*.yuyv)"});
        };
        // A native dialog would be no Qt widget that activeModalWidget could find, so this must be
        // set before the first call of waehlen.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        waehlen(false);
        QCOMPARE(studio().quelle(), nullptr);
        waehlen(true);
        QVERIFY(studio().quelle() != nullptr);
        // The state carries the bare file name, without its folder.
        QVERIFY(warteAuf([this] { return studio().zustand() == QuellenZustand::datei("probe.yuyv"); }));
    }

    void zustandshinweisUndGleichFolgenDemStudio() {
        aufbauen();
        Zustandshinweis* hinweis = fenster->ansicht()->hinweis();
        QVERIFY(hinweis->isVisible());
        QCOMPARE(hinweis->text(), QString("Kamera wird gesucht …"));
        // Up to here the studio has not looked for a camera and the hint says it is searching;
        // after the start the search ends without one. The text is matched up to its line break,
        // as a second line with advice follows.
        studio().starten();
        QVERIFY(
            warteAuf([&] { return hinweis->text().startsWith("Keine HIKMICRO-Wärmebildkamera am USB.\n"); }));
        QVERIFY(hinweis->isVisible());
        aufnahmeSchreiben(*ordner / "a.yuyv", 2, [](int n) { return szenenRahmen(n); });
        // A playing file needs no hint, so the label has to disappear once the source delivers,
        // which takes a moment.
        studio().quelleWechseln(std::make_shared<DateiQuelle>(*ordner / "a.yuyv"));
        QVERIFY(warteAuf([&] { return !hinweis->isVisible(); }));

        const Farbskala* skala = fenster->findChild<Farbskala*>("farbskala");
        QVERIFY(skala);
        QCOMPARE(skala->obenText(), QString("warm"));
        QVERIFY(!skala->balken().gleichSichtbar());
        QCOMPARE(skala->balken().stufen(), Farbskala::verlauf(Palette(Palette::eisen).tabelle()));
        studio().paletteSetzen(Palette::regenbogen);
        QCOMPARE(skala->balken().stufen(), Farbskala::verlauf(Palette(Palette::regenbogen).tabelle()));
        // Difference mode changes both words and shows the "gleich" mark at once, without a new
        // picture.
        studio().differenzSetzen(true);
        QCOMPARE(skala->obenText(), QString("wärmer"));
        QCOMPARE(skala->untenText(), QString("kälter"));
        QVERIFY(skala->balken().gleichSichtbar());
        studio().differenzSetzen(false);
        QCOMPARE(skala->untenText(), QString("kalt"));
        QVERIFY(!skala->balken().gleichSichtbar());
        // The palette chosen before the difference was switched on must still be in force
        // afterwards.
        QCOMPARE(skala->balken().stufen(), Farbskala::verlauf(Palette(Palette::regenbogen).tabelle()));
    }

    void hinweiseJeZustand() {
        using Art = QuellenZustand::Art;
        const std::pair<QuellenZustand, QString> faelle[] = {
            {QuellenZustand::sucht(), "Kamera wird gesucht …"},
            {QuellenZustand::keineKamera(),
             "Keine HIKMICRO-Wärmebildkamera am USB.\nKamera einstecken, sie wird von selbst erkannt."},
            {QuellenZustand::kameraOhneModus(),
             "Die Kamera bietet den Modus 256 × 196 nicht an.\nTemperaturen sind so nicht lesbar."},
            {QuellenZustand::keineFreigabe(), "Glimmwarte darf die Kamera nicht benutzen."},
        };
        for (const auto& [zustand, erwartet] : faelle) {
            // Yields something that may be empty: the four states here have a hint, while a
            // running camera and an open file have none. The help button belongs to the missing
            // permission alone.
            const auto inhalt = hinweisFuer(zustand);
            QVERIFY(inhalt);
            QCOMPARE(inhalt->text, erwartet);
            QCOMPARE(inhalt->hilfeKnopf, zustand.art() == Art::keineFreigabe);
            QVERIFY(!QIcon(":/symbole/" + inhalt->ersatz + ".png").isNull());
        }
        QVERIFY(!hinweisFuer(QuellenZustand::laeuft()));
        QVERIFY(!hinweisFuer(QuellenZustand::datei("x.yuyv")));
        QVERIFY(QFileInfo::exists(hilfeSeite()));

        Zustandshinweis hinweis;
        hinweis.zeigen(QuellenZustand::keineFreigabe());
        auto* knopf = hinweis.findChild<QPushButton*>("kamerazugriff");
        // This widget is never shown, so isVisible would be false for all its children; isHidden
        // tells whether the button itself was hidden.
        QVERIFY(knopf && !knopf->isHidden());
        knopf->click();
        QCOMPARE(oeffner.urls.size(), 1);
        // The button opens the local help page as a file link, which the handler set in
        // initTestCase records.
        QCOMPARE(oeffner.urls[0], QUrl::fromLocalFile(hilfeSeite()));
        hinweis.zeigen(QuellenZustand::sucht());
        QVERIFY(knopf->isHidden());
    }

    void hilfeSeiteUnterDemPraefix() {
        // Installed, in a build tree whose programs lie deeper, and a prefix inside another one.
        const QString seite = "share/glimmwarte/kamerazugriff.html";
        const std::pair<QString, QString> faelle[] = {
            {"usr/bin", "usr/" + seite},
            {"bau/tests/ui", "bau/" + seite},
            {"opt/glimmwarte/bin", "opt/glimmwarte/" + seite},
        };
        QTemporaryDir wurzel;
        QVERIFY(QDir(wurzel.path()).mkpath("opt/share/glimmwarte"));
        // A page in the outer prefix, there before any lookup. For opt/glimmwarte/bin both
        // opt/glimmwarte/share and opt/share hold the page, and the nearer one must win.
        QVERIFY(QFile(wurzel.filePath("opt/" + seite)).open(QIODevice::WriteOnly));
        for (const auto& [programm, erwartet] : faelle) {
            QVERIFY(QDir(wurzel.path()).mkpath(programm));
            QVERIFY(QDir(wurzel.path()).mkpath(QFileInfo(erwartet).path()));
            // Opening for writing creates the empty file, and the temporary QFile closes it again
            // at the end of the statement; the folders have to be made beforehand, as open does
            // not create them.
            QVERIFY(QFile(wurzel.filePath(erwartet)).open(QIODevice::WriteOnly));
            QCOMPARE(hilfeSeite(wurzel.filePath(programm)), wurzel.filePath(erwartet));
        }
    }

    void mindestgroesseMitWasserfall() {
        aufbauen();
        studio().wasserfallSetzen(true);
        // Asks for far less than the window allows, so what remains is its minimum: a picture area
        // of at least 512 × 384, twice 256 × 192.
        fenster->resize(200, 200);
        QTest::qWait(50);
        Hauptansicht* a = fenster->ansicht();
        QVERIFY(a->bildBereich()->width() >= 512);
        QVERIFY(a->bildBereich()->height() >= 384);
        QCOMPARE(a->wasserfallBereich()->height(), 170);
        // "jetzt" in the top-left corner, "vor 10 s" in the bottom-left one.
        QMap<QString, QRect> marken;
        for (const QLabel* l : a->wasserfallBereich()->findChildren<QLabel*>()) {
            marken[l->text()] = l->geometry();
        }
        // QMap returns its keys sorted, so this does not depend on the order in which the labels
        // are found.
        QCOMPARE(marken.keys(), (QStringList{"jetzt", "vor 10 s"}));
        QCOMPARE(marken["jetzt"].topLeft(), QPoint(0, 0));
        QCOMPARE(marken["vor 10 s"].left(), 0);
        // QRect::bottom is top + height − 1, so the last row of the 170 high strip is 169.
        QCOMPARE(marken["vor 10 s"].bottom(), 169);
        // Picture, a line of one pixel and waterfall stacked: at least 555 high.
        QVERIFY(a->height() >= 384 + 1 + 170);
        QCOMPARE(a->farbskala()->width(), 62);
        studio().wasserfallSetzen(false);
        QTest::qWait(50);
        QVERIFY(a->wasserfallBereich()->isHidden());
    }

    // The controls show reduced values (a turn of 5 is 90°, a volume of 1.7 is full), but must
    // not write them back.
    void gespeicherteWerteBleibenUnreduziert() {
        // Has to be on disk before aufbauen, so that the studio and its controls start from these
        // values.
        einstellungen->schreiben("[General]\ndrehung=5\nlautstaerke=1.7\n");
        aufbauen({}, false);
        studio().tonSetzen(true);
        QTest::qWait(50);
        // sync writes out what is pending, so a value written back by a control would show up in
        // the reads that follow.
        studio().einstellungen().speicher().sync();
        // Compared as text: a reduced 1 would differ from "5", and a volume clamped to 1 from
        // "1.7". The studio's getters must return the unreduced values as well.
        QCOMPARE(studio().einstellungen().speicher().value("drehung").toString(), QString("5"));
        QCOMPARE(studio().einstellungen().speicher().value("lautstaerke").toString(), QString("1.7"));
        QCOMPARE(studio().drehung(), 5);
        QCOMPARE(studio().tonLautstaerke(), 1.7);
    }

    // At the first size the sidebar scrolls; its content keeps its whole width beside the bar.
    void leisteGanzNebenDemRollbalken() {
        aufbauen();
        // With all three switched on, the sidebar has to be taller than the window at its first
        // size can show; the visible bar below confirms it.
        studio().differenzSetzen(true);
        studio().wasserfallSetzen(true);
        studio().tonSetzen(true);
        QTest::qWait(50);
        QCOMPARE(fenster->size(), QSize(1100, 640));
        Seitenleiste* seite = fenster->ansicht()->seitenleiste();
        auto* rolle = fenster->findChild<QScrollArea*>();
        QVERIFY(rolle && rolle->widget() == seite);
        QVERIFY(rolle->verticalScrollBar()->isVisible());
        QCOMPARE(seite->width(), 270);
        QCOMPARE(rolle->viewport()->width(), 270);
        // The viewport's right edge is 269 for a width of 270, so the bar has to begin at 270 or
        // beyond and covers no content.
        QVERIFY(rolle->verticalScrollBar()->mapTo(rolle, QPoint(0, 0)).x() >
                rolle->viewport()->geometry().right());
        for (const QGroupBox* g : seite->findChildren<QGroupBox*>()) {
            // The mapped point lies one past the group's last column, hence ≤ 270 and not < 270.
            QVERIFY2(g->mapTo(rolle->viewport(), QPoint(g->width(), 0)).x() <= 270, qPrintable(g->title()));
        }
        // The bar is beside the column, not bought with a larger window.
        QVERIFY(fenster->minimumSizeHint().width() <= 860);
        // Where the window is tall enough there is no bar and no gap where it was.
        fenster->resize(1100, 2000);
        QTest::qWait(50);
        QVERIFY(!rolle->verticalScrollBar()->isVisible());
        QCOMPARE(rolle->width(), 270);
    }

    // Turning the wheel over a box or a slider of the scrolling sidebar scrolls the sidebar and
    // changes no setting; only a control the user clicked into takes the wheel.
    void radRolltDieLeisteStattEinzustellen() {
        einstellungen->schreiben("[General]\npalette=eisen\nlautstaerke=0.25\n");
        aufbauen({}, false);
        studio().tonSetzen(true);
        QTest::qWait(50);
        auto* rolle = fenster->findChild<QScrollArea*>();
        auto* palette = fenster->findChild<QComboBox*>("palette");
        auto* lautstaerke = fenster->findChild<QSlider*>("lautstaerke");
        QVERIFY(rolle && palette && lautstaerke);
        QScrollBar* balken = rolle->verticalScrollBar();
        QVERIFY(balken->maximum() > 0);
        // Reads the store after a sync, to catch a control that wrote its setting although the
        // studio's own value looks unchanged.
        const auto gespeichert = [this](const char* schluessel) {
            studio().einstellungen().speicher().sync();
            return studio().einstellungen().speicher().value(schluessel).toString();
        };
        for (QWidget* regler : {static_cast<QWidget*>(palette), static_cast<QWidget*>(lautstaerke)}) {
            const QByteArray name = regler->objectName().toUtf8();
            rolle->ensureWidgetVisible(regler, 0, 0);
            // Scrolling down must be possible from here.
            balken->setValue(std::min(balken->value(), balken->maximum() - 1));
            const int vorher = balken->value();
            radDrehen(*regler, -1);

            QVERIFY2(balken->value() > vorher, name.constData());
            // Together with the first turn this makes −1 − 4 + 3 = −2, not zero, so turns taken by
            // the control would not simply cancel out.
            radDrehen(*regler, -4);
            radDrehen(*regler, 3);
            // The wheel must not give the control focus either, or the next turn would change its
            // setting.
            QVERIFY2(!regler->hasFocus(), name.constData());
        }
        QCOMPARE(studio().palette(), Palette(Palette::eisen));
        QCOMPARE(studio().tonLautstaerke(), 0.25);
        QCOMPARE(gespeichert("palette"), QString("eisen"));
        QCOMPARE(gespeichert("lautstaerke"), QString("0.25"));

        // Once clicked into, the control takes the wheel and the sidebar stays.
        rolle->ensureWidgetVisible(palette, 0, 0);
        // Gives the focus a click would give, without opening the box's list.
        palette->setFocus(Qt::MouseFocusReason);
        QVERIFY(palette->hasFocus());
        const int stand = balken->value();
        radDrehen(*palette, -1);
        // One notch down selects the next entry, the one after eisen in Palette::alle, while the
        // bar stays where it was.
        QCOMPARE(studio().palette(), Palette::alle()[1]);
        QCOMPARE(balken->value(), stand);
        rolle->ensureWidgetVisible(lautstaerke, 0, 0);
        lautstaerke->setFocus(Qt::MouseFocusReason);
        radDrehen(*lautstaerke, 1);
        QVERIFY(studio().tonLautstaerke() != 0.25);
    }

    // The last message is seen over the picture too, since the sidebar's may be scrolled away.
    void meldungAuchUeberDemBild() {
        aufbauen();
        studio().wasserfallSetzen(true);
        QTest::qWait(50);
        // Taken while the label is hidden and compared again once it carries a long message, which
        // must not raise the window's minimum size.
        const QSize mindestens = fenster->minimumSizeHint();
        auto* ueberBild = fenster->ansicht()->bildBereich()->findChild<QLabel*>("meldungUeberBild");
        QVERIFY(ueberBild);
        QVERIFY(!ueberBild->isVisible());
        QTest::keyClick(fenster.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(studio().meldung(), QString("Noch kein Bild"));
        QVERIFY(ueberBild->isVisible());
        QCOMPARE(ueberBild->text(), QString("Noch kein Bild"));
        studio().verarbeiter()->verarbeiten(szenenBild(0));
        // Recording starts between two pictures, so the second one falls into it; stopping then
        // brings the long message with the file name.
        studio().aufnahmeStarten();
        studio().verarbeiter()->verarbeiten(szenenBild(1));
        studio().aufnahmeStoppen();
        QVERIFY(warteAuf([this] { return studio().meldung().startsWith("Video gesichert: "); }));
        QTest::qWait(20);
        // A message too long for the label is shortened there and kept whole in the tooltip; with
        // no tooltip, the text itself must be the whole message.
        QCOMPARE(ueberBild->toolTip().isEmpty() ? ueberBild->text() : ueberBild->toolTip(),
                 studio().meldung());
        const QRect bereich = fenster->ansicht()->bildBereich()->rect();
        QVERIFY(bereich.contains(ueberBild->geometry()));
        QCOMPARE(fenster->minimumSizeHint(), mindestens);
        // It goes after a while; the timer is not waited for.
        auto* dauer = ueberBild->findChild<QTimer*>();
        QVERIFY(dauer && dauer->isActive() && dauer->isSingleShot());
        // Calls the signal by name, so that whatever is connected to it runs now instead of after
        // the interval.
        QMetaObject::invokeMethod(dauer, "timeout");
        QVERIFY(!ueberBild->isVisible());
    }

    void aktualisierungErstBeiBedarf() {
        aufbauen();
        // No earlier case triggers this action, and the cases run in the order they are declared,
        // so the updater must not exist yet.
        QVERIFY(!Aktualisierung::erzeugt());
        fenster->befehle().aktualisieren->trigger();
        QVERIFY(Aktualisierung::erzeugt());
        QCOMPARE(oeffner.urls.size(), 1);
        // As text: QUrl lowercases a host, which would compare equal and still name another id.
        QCOMPARE(oeffner.urls[0].toString(), QString("appstream:" GLIMMWARTE_APP_ID));
        // Keeps the comparison above meaningful: with an id all in lower case, a lowercased host
        // could not be told apart from it.
        QVERIFY(QString(GLIMMWARTE_APP_ID) != QString(GLIMMWARTE_APP_ID).toLower());
        QVERIFY(studio().meldung().isNull());

        // Without a software centre the message says so.
        QDesktopServices::unsetUrlHandler("appstream");
        fenster->befehle().aktualisieren->trigger();
        // Put back before the check, since a failing QCOMPARE leaves the method at once and later
        // cases would be without the handler.
        QDesktopServices::setUrlHandler("appstream", &oeffner, "oeffnen");
        QCOMPARE(studio().meldung(), QString("Keine Softwareverwaltung gefunden, die nach Updates sucht"));
    }

    void fensterKommtWieder() {
        aufbauen();
        // The first start.
        QCOMPARE(fenster->size(), QSize(1100, 640));
        const QRect verfuegbar = fenster->screen()->availableGeometry();
        // From the screen's corner this reaches 1330 to the right and 840 down; the next line
        // makes sure the screen has that room, as a clipped geometry could not come back
        // unchanged.
        const QRect ziel(verfuegbar.topLeft() + QPoint(30, 40), QSize(1300, 800));
        QVERIFY(verfuegbar.contains(ziel));
        fenster->setGeometry(ziel);
        fenster->werkzeugleiste()->hide();
        // Stores the geometry and the hidden toolbar while this window stays open; the next one
        // reads them from the same studio's settings.
        fenster->geometrieSichern();

        // The next window of the same store, as the next start would build it.
        Hauptfenster wieder(studio());
        wieder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wieder));
        QCOMPARE(wieder.geometry(), ziel);
        QVERIFY(wieder.werkzeugleiste()->isHidden());

        // A place no screen shows any more comes back onto the screen.
        wieder.move(verfuegbar.bottomRight() + QPoint(3000, 2000));
        // Confirms that the window really was moved off the screen, without which the check at the
        // end would prove nothing.
        QVERIFY(!verfuegbar.intersects(wieder.frameGeometry()));
        wieder.geometrieSichern();
        Hauptfenster verschoben(studio());
        verschoben.show();
        QVERIFY(QTest::qWaitForWindowExposed(&verschoben));
        // Some overlap with the screen is enough here; where exactly the window lands is left
        // open.
        QVERIFY2(verfuegbar.intersects(verschoben.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(verschoben.x()).arg(verschoben.y())));
    }

    // The first language decides and its region is ignored: fr-CH before de-DE gives French. If
    // the first one has no translation, the title is German even when a later one has: pt-BR
    // before en does not give English. An empty list gives German too.
    void aktualisierungsTitelNachSprache() {
        const std::pair<QStringList, QString> faelle[] = {
            {{"en-US"}, "Check for Updates…"},    {{"fr-CH", "de-DE"}, "Rechercher des mises à jour…"},
            {{"it"}, "Cerca aggiornamenti…"},     {{"es-ES"}, "Buscar actualizaciones…"},
            {{"ja-JP"}, "アップデートを確認…"},   {{"zh-Hans-CN"}, "检查更新…"},
            {{"de-DE"}, "Nach Updates suchen …"}, {{"pt-BR", "en"}, "Nach Updates suchen …"},
            {{}, "Nach Updates suchen …"},
        };
        for (const auto& [sprachen, titel] : faelle) {
            QCOMPARE(Aktualisierung::menueText(sprachen), titel);
        }
    }
};

// Supplies main with a QApplication, which initTestCase reaches as qApp to load the translations.
QTEST_MAIN(HauptfensterTest)
#include "HauptfensterTest.moc"
