#include "ui/Wiedergabeleiste.h"
#include "Fensterbett.h"
#include "Hilfen.h"
#include "StudioTestbett.h"
#include "sources/DateiQuelle.h"
#include "sources/ManuelleUhr.h"
#include "state/Studio.h"
#include "ui/BildAnsicht.h"
#include "ui/Hauptansicht.h"
#include "ui/Hauptfenster.h"
#include "ui/Start.h"
#include "ui/Zustandshinweis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

namespace {

/// The rectangles of the paints a widget receives.
struct Malbereiche : QObject {
    explicit Malbereiche(QWidget& ziel) { ziel.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) {
            rechtecke.push_back(static_cast<QPaintEvent*>(ereignis)->rect());
        }
        return false;
    }
    std::vector<QRect> rechtecke;
};

} // namespace

/// The playback bar in the window, on a 250-frame recording whose clock the test moves, so that a
/// frame comes only when the test lets 40 ms pass.
class WiedergabeleisteTest : public QObject, Fensterbett {
    Q_OBJECT

    std::shared_ptr<ManuelleUhr> uhr;
    Wiedergabeleiste* leiste() { return fenster->ansicht()->wiedergabeleiste(); }
    template <typename T> T* teil(const char* name) {
        T* t = fenster->findChild<T*>(name);
        [&] { QVERIFY2(t, name); }();
        return t;
    }

    void aufbauen(bool testmodus = true) {
        Umgebung umgebung{{"GLIMMWARTE_ORDNER", qtext(*ordner / "ablage")}};
        if (testmodus) {
            umgebung.emplace("GLIMMWARTE_TEST", "1");
        }
        aufbau = std::make_unique<Aufbau>(std::move(umgebung));
        fenster = std::make_unique<Hauptfenster>(studio());
        fenster->show();
        QApplication::setActiveWindow(fenster.get());
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        studio().starten();
    }
    /// Plays the recording and waits for its first frame.
    void abspielen() {
        uhr = std::make_shared<ManuelleUhr>();
        QVERIFY(studio().quelleWechseln(std::make_shared<DateiQuelle>(*ordner / "aufnahme.yuyv", uhr)));
        uhr->vorstellen(0ms);
        QVERIFY(bei(0));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            uhr->vorstellen(DateiQuelle::periode);
        }
    }
    /// Until the bar shows frame `bild` (from 0), and that frame has gone through the pipeline: the
    /// report comes before the frame.
    bool bei(std::int64_t bild) {
        const bool da = warteAuf([&] {
            return studio().wiedergabe().bild == bild &&
                   teil<QLabel>("bildZaehler")->text() == bildText(bild, 250);
        });
        abwarten();
        return da;
    }
    bool haelt() {
        const bool da = warteAuf([&] { return studio().wiedergabe().haelt(); });
        abwarten();
        return da;
    }
    void abwarten() {
        static_cast<DateiQuelle&>(*studio().quelle()).warteschlange().sync([] {});
    }
    /// A key as the user types it: to the widget with the focus.
    static void tippen(Qt::Key taste) { QTest::keyClick(QApplication::focusWidget(), taste); }
    std::vector<std::uint8_t> gezeigt() { return studio().verarbeiter()->letztes()->roh(); }

private slots:
    void initTestCase() {
        QCOMPARE(Start::sprachenLaden(*qApp, {"de-DE"}), QString("de"));
        ordnerAnlegen();
        aufnahmeSchreiben(*ordner / "aufnahme.yuyv", 250, [](int n) { return szenenRahmen(n); });
    }

    void cleanup() { fensterAbbauen(); }

    void texte_data() {
        QTest::addColumn<qint64>("bild");
        QTest::addColumn<qint64>("bilder");
        QTest::addColumn<QString>("zaehler");
        QTest::addColumn<QString>("zeit");
        QTest::newRow("erstes") << qint64(0) << qint64(250) << "Bild 1 von 250"
                                << "00:00,0 / 00:10,0";
        QTest::newRow("mitten") << qint64(122) << qint64(250) << "Bild 123 von 250"
                                << "00:04,9 / 00:10,0";
        QTest::newRow("letztes") << qint64(249) << qint64(250) << "Bild 250 von 250"
                                 << "00:10,0 / 00:10,0";
        QTest::newRow("lang") << qint64(1500) << qint64(90001) << "Bild 1501 von 90001"
                              << "01:00,0 / 60:00,0";
    }
    void texte() {
        QFETCH(qint64, bild);
        QFETCH(qint64, bilder);
        QTEST(bildText(bild, bilder), "zaehler");
        QTEST(zeitText(bild, bilder), "zeit");
    }

    void nurBeiEinerAufnahmeUndInDerMindestgroesse() {
        aufbauen(false);
        QVERIFY(!leiste()->isVisible());
        abspielen();
        QVERIFY(leiste()->isVisible());
        fenster->resize(200, 200);
        QTest::qWait(50);
        // The whole bar within the smallest window, wide enough for all its parts.
        const QRect imFenster(leiste()->mapTo(fenster.get(), QPoint(0, 0)), leiste()->size());
        QVERIFY(fenster->rect().contains(imFenster));
        QVERIFY(leiste()->width() >= leiste()->minimumSizeHint().width());
        QVERIFY(fenster->ansicht()->bildBereich()->height() >= 384);
        QVERIFY(teil<QSlider>("bildRegler")->width() >= 60);
        studio().zurKamera();
        QVERIFY(!leiste()->isVisible());
    }

    void pauseSchritteReglerUndZeiten() {
        aufbauen();
        abspielen();
        ticks(9);
        QVERIFY(bei(9));
        teil<QToolButton>("spielen")->click();
        QVERIFY(haelt());
        const auto k = studio().wiedergabe().bild;
        const auto gehalten = gezeigt();
        studio().verarbeiter()->zaehler();
        ticks(25);
        QCoreApplication::processEvents();
        QCOMPARE(studio().verarbeiter()->zaehler(), 0);
        QCOMPARE(gezeigt(), gehalten);
        QCOMPARE(gehalten, szenenRahmen(static_cast<int>(k)));

        teil<QToolButton>("bildVor")->click();
        QVERIFY(bei(k + 1));
        QCOMPARE(gezeigt(), szenenRahmen(static_cast<int>(k + 1)));
        teil<QToolButton>("bildZurueck")->click();
        teil<QToolButton>("bildZurueck")->click();
        QVERIFY(bei(k - 1));
        QCOMPARE(gezeigt(), szenenRahmen(static_cast<int>(k - 1)));

        teil<QSlider>("bildRegler")->setValue(200);
        QVERIFY(bei(200));
        QCOMPARE(gezeigt(), szenenRahmen(200));
        QCOMPARE(teil<QLabel>("bildZaehler")->text(), QString("Bild 201 von 250"));
        QCOMPARE(teil<QLabel>("bildZeit")->text(), QString("00:08,0 / 00:10,0"));
        QVERIFY2(studio().wiedergabe().haelt(), "a jump keeps the pause");

        // Played on, the slider follows.
        teil<QToolButton>("spielen")->click();
        QVERIFY(warteAuf([&] { return !studio().wiedergabe().haelt(); }));
        ticks(2);
        QVERIFY(bei(202));
        QCOMPARE(teil<QSlider>("bildRegler")->value(), 202);
    }

    // The bar follows every frame; the play symbol is looked up only when playing turns into a
    // pause or back, not read anew from the style at each frame.
    void symbolNurBeimWechsel() {
        aufbauen();
        abspielen();
        auto* spielen = teil<QToolButton>("spielen");
        const qint64 pause = spielen->icon().cacheKey();
        ticks(3);
        QVERIFY(bei(3));
        QCOMPARE(spielen->icon().cacheKey(), pause);
        QCOMPARE(spielen->toolTip(), QString("Pause (Leertaste)"));
        spielen->click();
        QVERIFY(haelt());
        QVERIFY(spielen->icon().cacheKey() != pause);
        QCOMPARE(spielen->toolTip(), QString("Abspielen (Leertaste)"));
    }

    // A new frame's number and time cost the window no layout pass, and the bar paints its own
    // background, so that the window under it is not painted anew.
    void neueBilderOhneLayout() {
        aufbauen();
        abspielen();
        ticks(1);
        QVERIFY(bei(1));
        QApplication::processEvents();
        Ereigniszaehler layouts(*leiste(), QEvent::LayoutRequest);
        Ereigniszaehler darunter(*fenster->ansicht(), QEvent::Paint);
        Ereigniszaehler leisteGemalt(*leiste(), QEvent::Paint);
        ticks(3);
        QVERIFY(bei(4));
        QApplication::processEvents();
        QCOMPARE(teil<QLabel>("bildZeit")->text(), zeitText(4, 250));
        QCOMPARE(layouts.anzahl, 0);
        QVERIFY(leisteGemalt.anzahl > 0);
        QCOMPARE(darunter.anzahl, 0);
    }

    // A new frame repaints only the slider's stretch between its handle's old and new places; after
    // frames and jumps either way the window shows the slider as a whole repaint draws it.
    void reglerMaltNurDenWegDesGriffs() {
        aufbauen();
        abspielen();
        ticks(1);
        QVERIFY(bei(1));
        QApplication::processEvents();
        auto* regler = teil<QSlider>("bildRegler");
        Malbereiche bereiche(*regler);
        const auto wieGanz = [&] {
            QApplication::processEvents();
            const QPoint ort = regler->mapTo(fenster.get(), QPoint());
            const QImage gezeigt =
                fenster->windowHandle()
                    ->screen()
                    ->grabWindow(fenster->winId(), ort.x(), ort.y(), regler->width(), regler->height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            // A grab paints the whole slider, which is not the window's repaint.
            const std::size_t gemalt = bereiche.rechtecke.size();
            const QImage ganz = regler->grab().toImage().convertToFormat(QImage::Format_RGB32);
            bereiche.rechtecke.resize(gemalt);
            return gezeigt == ganz;
        };
        for (int bild = 2; bild <= 5; ++bild) {
            ticks(1);
            QVERIFY(bei(bild));
            QVERIFY(wieGanz());
        }
        QVERIFY(!bereiche.rechtecke.empty());
        for (const QRect& r : bereiche.rechtecke) {
            QVERIFY2(r.width() < regler->width() / 4, qPrintable(QString::number(r.width())));
        }
        teil<QToolButton>("spielen")->click();
        QVERIFY(haelt());
        for (const int bild : {60, 200, 20, 130}) {
            studio().bildSpringen(bild);
            QVERIFY(bei(bild));
            QVERIFY2(wieGanz(), qPrintable(QString::number(bild)));
        }
    }

    void ohneSchleifeEndeDerAufnahme() {
        aufbauen();
        abspielen();
        auto* schleife = teil<QCheckBox>("schleife");
        QVERIFY(schleife->isChecked());
        schleife->click();
        QVERIFY(!studio().schleife());
        teil<QSlider>("bildRegler")->setValue(240);
        ticks(20);
        QVERIFY(bei(249));
        QCOMPARE(studio().wiedergabe().art, Abspielzustand::Art::beendet);
        Zustandshinweis* hinweis = fenster->ansicht()->hinweis();
        QVERIFY(hinweis->isVisible());
        QCOMPARE(hinweis->text(), QString("Ende der Aufnahme"));
        QCOMPARE(gezeigt(), szenenRahmen(249));
        studio().verarbeiter()->zaehler();
        ticks(25);
        QCOMPARE(studio().verarbeiter()->zaehler(), 0);
        // Play starts over and the hint goes.
        teil<QToolButton>("spielen")->click();
        ticks(1);
        QVERIFY(bei(0));
        QVERIFY(!hinweis->isVisible());
    }

    // Space and the arrows work while the picture or the bar has the focus; a focused checkbox
    // keeps Space for itself, and elsewhere the keys do nothing to the playback.
    void tastenNurBeiBildUndLeiste() {
        aufbauen();
        abspielen();
        ticks(4);
        QVERIFY(bei(4));
        BildAnsicht* bild = fenster->ansicht()->bild();
        bild->setFocus();
        tippen(Qt::Key_Space);
        QVERIFY(haelt());
        const auto k = studio().wiedergabe().bild;
        tippen(Qt::Key_Right);
        QVERIFY(bei(k + 1));
        QCOMPARE(gezeigt(), szenenRahmen(static_cast<int>(k + 1)));
        tippen(Qt::Key_Left);
        QVERIFY(bei(k));
        QCOMPARE(gezeigt(), szenenRahmen(static_cast<int>(k)));

        // In the bar: the slider, then a button.
        teil<QSlider>("bildRegler")->setFocus();
        tippen(Qt::Key_Right);
        QVERIFY(bei(k + 1));
        teil<QToolButton>("spielen")->setFocus();
        tippen(Qt::Key_Space);
        QVERIFY(warteAuf([&] { return !studio().wiedergabe().haelt(); }));
        tippen(Qt::Key_Space);
        QVERIFY(haelt());

        // The loop switch and a sidebar switch keep Space; the arrows step nothing there.
        auto* schleife = teil<QCheckBox>("schleife");
        auto* roh = teil<QCheckBox>("roh");
        const auto stand = studio().wiedergabe();
        for (QCheckBox* kasten : {schleife, roh}) {
            kasten->setFocus();
            QVERIFY(kasten->hasFocus());
            const bool vorher = kasten->isChecked();
            tippen(Qt::Key_Space);
            QCOMPARE(kasten->isChecked(), !vorher);
            tippen(Qt::Key_Right);
            // A step asked for would have been reported by now.
            abwarten();
            QCoreApplication::processEvents();
            QCOMPARE(studio().wiedergabe(), stand);
        }
        QVERIFY(!studio().schleife());
    }

    // While paused a turn shows at once, and the stack takes no frame from it.
    void drehungImHaltOhneNeuesBild() {
        aufbauen();
        abspielen();
        studio().superresSetzen(true);
        ticks(5);
        QVERIFY(bei(5));
        teil<QToolButton>("spielen")->click();
        QVERIFY(haelt());
        QCoreApplication::processEvents();
        const auto stapel = studio().verarbeiter()->stapelBilder();
        QCOMPARE(stapel, 5);
        BildAnsicht* bild = fenster->ansicht()->bild();
        QVERIFY(bild->bildRechteck().width() > bild->bildRechteck().height());

        QAbstractButton* neunzig = nullptr;
        for (QAbstractButton* k : teil<QWidget>("drehen")->findChildren<QAbstractButton*>()) {
            if (k->text() == "90°") {
                neunzig = k;
            }
        }
        QVERIFY(neunzig);
        neunzig->click();
        QCoreApplication::processEvents();
        QVERIFY2(bild->bildRechteck().width() < bild->bildRechteck().height(),
                 "turned in one turn of the loop");
        QCOMPARE(studio().verarbeiter()->stapelBilder(), stapel);
        studio().zahlenAuffrischen();
        QCOMPARE(studio().werte().stapelBilder, stapel);
    }
};

QTEST_MAIN(WiedergabeleisteTest)
#include "WiedergabeleisteTest.moc"
