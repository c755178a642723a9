#include "ui/Farbskala.h"
#include "Bildhilfen.h"
#include "Hilfen.h"
#include "StudioTestbett.h"
#include "output/Zahlformat.h"
#include "processing/Verarbeiter.h"
#include "state/Studio.h"
#include "ui/Hauptansicht.h"
#include "ui/Hauptfenster.h"
#include "ui/Textfeld.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>

using namespace glimmwarte;
using namespace glimmwarte::test;

Q_DECLARE_METATYPE(glimmwarte::Anzeigebild)

namespace {

Anzeigebild bereich(float von, float bis, bool differenz, std::optional<Kalibrierung> k = std::nullopt) {
    Anzeigebild a;
    a.skalaVon = von;
    a.skalaBis = bis;
    a.differenz = differenz;
    a.kalibrierung = std::move(k);
    return a;
}

/// `wert` with one decimal and the decimal sign of the language, the way a reader writes it.
QString eineStelle(double wert, bool englisch) {
    QString text = QString::number(wert, 'f', 1);
    return englisch ? text : text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// The numbers of the colour scale: what they say, in both languages, and where they stand.
class FarbskalaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Einstellungsordner> einstellungen;
    std::unique_ptr<TempOrdner> ordner;
    std::unique_ptr<Aufbau> aufbau;

    Studio& studio() { return *aufbau->studio; }

private slots:
    void init() {
        einstellungen = std::make_unique<Einstellungsordner>();
        ordner = std::make_unique<TempOrdner>();
        aufbau = std::make_unique<Aufbau>(
            Umgebung{{"GLIMMWARTE_TEST", "1"}, {"GLIMMWARTE_ORDNER", qtext(*ordner / "ablage")}});
    }

    void cleanup() {
        studio().herunterfahren();
        aufbau.reset();
        ordner.reset();
        einstellungen.reset();
        Zahlformat::englischWaehlen(false);
    }

    void zahlen_data() {
        QTest::addColumn<bool>("englisch");
        QTest::addColumn<Anzeigebild>("anzeige");
        QTest::addColumn<QString>("oben");
        QTest::addColumn<QString>("mitte");
        QTest::addColumn<QString>("unten");

        // T = 0.01 v − 273.15: 29437 is 21.22 °C, 30286 is 29.71 °C; 81 steps are 0.81 K.
        const Kalibrierung k = kalibrierung(0.01, -273.15);
        for (const bool englisch : {false, true}) {
            const QByteArray sprache = englisch ? " englisch" : " deutsch";
            QTest::newRow("Schritte" + sprache) << englisch << bereich(29437, 30286, false) << "30286"
                                                << "29862"
                                                << "29437";
            QTest::newRow("Grad" + sprache)
                << englisch << bereich(29437, 30286, false, k) << eineStelle(29.71, englisch) + " °C"
                << eineStelle(25.47, englisch) + " °C" << eineStelle(21.22, englisch) + " °C";
            // The middle of the difference image is "gleich" on the gradient.
            QTest::newRow("Differenz in Schritten" + sprache) << englisch << bereich(-81, 81, true) << "+81"
                                                              << ""
                                                              << "-81";
            QTest::newRow("Differenz in K" + sprache)
                << englisch << bereich(-81, 81, true, k) << "+" + eineStelle(0.81, englisch) + " K"
                << ""
                << "-" + eineStelle(0.81, englisch) + " K";
            // The stack's range lies between whole steps.
            QTest::newRow("gestapelt" + sprache) << englisch << bereich(29437.4F, 30285.6F, false) << "30286"
                                                 << "29862"
                                                 << "29437";
        }
    }

    void zahlen() {
        QFETCH(bool, englisch);
        QFETCH(Anzeigebild, anzeige);
        Zahlformat::englischWaehlen(englisch);
        const Farbskala::Zahlen z = Farbskala::zahlen(anzeige);
        QTEST(z.oben, "oben");
        QTEST(z.mitte, "mitte");
        QTEST(z.unten, "unten");

        // Shown beside a scale of the same kind.
        studio().differenzSetzen(anzeige.differenz);
        Farbskala skala(studio());
        skala.bereichZeigen(anzeige);
        QTEST(skala.zahlOben().text(), "oben");
        QTEST(skala.zahlUnten().text(), "unten");
        QTEST(skala.zahlMitte().text(), "mitte");
        QCOMPARE(skala.zahlMitte().isVisibleTo(&skala), !z.mitte.isEmpty());
    }

    // The widest numbers fit the strip at the window's least height and at a tall one, and stay
    // clear of "warm"/"kalt"; the middle one sits on the gradient's middle.
    void zahlenPassenInDenStreifen_data() {
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<bool>("englisch");
        QTest::addColumn<bool>("differenz");
        QTest::addColumn<Anzeigebild>("anzeige");
        const Kalibrierung k = kalibrierung(1, -400);
        for (const int hoehe : {480, 1010}) {
            const QByteArray h = " " + QByteArray::number(hoehe);
            QTest::newRow("Grad" + h) << hoehe << false << false << bereich(126.9F, 499.9F, false, k);
            QTest::newRow("unter null" + h) << hoehe << true << false << bereich(-0.1F, 126.9F, false, k);
            QTest::newRow("Schritte" + h) << hoehe << false << false << bereich(0, 65535, false);
            QTest::newRow("Differenz in K" + h)
                << hoehe << false << true << bereich(-999.9F, 999.9F, true, k);
            QTest::newRow("Differenz" + h) << hoehe << false << true << bereich(-65535, 65535, true);
        }
    }

    void zahlenPassenInDenStreifen() {
        QFETCH(int, hoehe);
        QFETCH(bool, englisch);
        QFETCH(bool, differenz);
        QFETCH(Anzeigebild, anzeige);
        Zahlformat::englischWaehlen(englisch);
        studio().differenzSetzen(differenz);
        Farbskala skala(studio());
        skala.resize(62, hoehe);
        skala.show();
        QVERIFY(QTest::qWaitForWindowExposed(&skala));
        const QRect balkenVorher = skala.balken().geometry();
        skala.bereichZeigen(anzeige);
        QApplication::processEvents();
        // Numbers coming take no length from the gradient.
        QCOMPARE(skala.balken().geometry(), balkenVorher);

        const QRect streifen = skala.rect();
        for (const QLabel* zahl : {&skala.zahlOben(), &skala.zahlMitte(), &skala.zahlUnten()}) {
            if (zahl->isHidden()) {
                continue;
            }
            const QString text = zahl->text();
            QVERIFY2(!text.isEmpty(), "keine Zahl");
            QVERIFY2(streifen.contains(zahl->geometry()), qPrintable(text));
            QVERIFY2(zahl->fontMetrics().horizontalAdvance(text) <= zahl->contentsRect().width(),
                     qPrintable(text));
            for (const QLabel* wort : {&skala.beschriftungOben(), &skala.beschriftungUnten()}) {
                QVERIFY2(!zahl->geometry().intersects(wort->geometry()),
                         qPrintable(text + " / " + wort->text()));
            }
        }
        const QRect balken = skala.balken().geometry();
        QVERIFY(skala.zahlOben().geometry().bottom() < balken.top());
        QVERIFY(skala.zahlUnten().geometry().top() > balken.bottom());
        if (differenz) {
            return;
        }
        const auto mitteStimmt = [&] {
            const QRect mitte = skala.zahlMitte().geometry();
            const QRect b = skala.balken().geometry();
            // Drawn over the gradient, not under it.
            return std::abs(mitte.center().y() - b.center().y()) <= 1 && mitte.width() > b.width() &&
                   skala.childAt(mitte.center()) == &skala.zahlMitte();
        };
        QVERIFY(mitteStimmt());
        // It follows the gradient when the window changes its height.
        skala.resize(62, hoehe + 200);
        QApplication::processEvents();
        QVERIFY(skala.balken().geometry() != balken);
        QVERIFY(mitteStimmt());
    }

    // New numbers come with most frames: they are shown without laying out the strip anew, which
    // would lay out the window around it as well, and each is shaped once, for its hint and all
    // its paints; an unchanged one not again.
    void neueZahlenOhneLayout() {
        Farbskala skala(studio());
        skala.resize(Farbskala::breite, 480);
        skala.show();
        QVERIFY(QTest::qWaitForWindowExposed(&skala));
        skala.bereichZeigen(bereich(1000, 1200, false));
        QApplication::processEvents();
        skala.repaint();
        const auto* oben = dynamic_cast<const Textfeld*>(&skala.zahlOben());
        const auto* mitte = dynamic_cast<const Textfeld*>(&skala.zahlMitte());
        QVERIFY(oben && mitte);
        const int obenVorher = oben->vorbereitungen();
        const int mitteVorher = mitte->vorbereitungen();
        Ereigniszaehler layouts(skala, QEvent::LayoutRequest);
        skala.bereichZeigen(bereich(1001, 1203, false));
        QApplication::processEvents();
        skala.repaint();
        skala.bereichZeigen(bereich(1001, 1203, false));
        skala.repaint();
        QCOMPARE(skala.zahlOben().text(), QString("1203"));
        QCOMPARE(skala.zahlMitte().text(), QString("1102"));
        QCOMPARE(skala.zahlUnten().text(), QString("1001"));
        QCOMPARE(layouts.anzahl, 0);
        QCOMPARE(oben->vorbereitungen(), obenVorher + 1);
        QCOMPARE(mitte->vorbereitungen(), mitteVorher + 1);
    }

    // The numbers stand only beside a picture of the scale's kind: while the difference
    // reference is taken, the plain picture's steps would be read as changes.
    void zahlenNurZurArtDesBildes() {
        Farbskala skala(studio());
        skala.bereichZeigen(bereich(1000, 1200, false));
        QCOMPARE(skala.zahlOben().text(), QString("1200"));
        studio().differenzSetzen(true);
        QCOMPARE(skala.zahlOben().text(), QString());
        QCOMPARE(skala.zahlUnten().text(), QString());
        QVERIFY(skala.zahlMitte().isHidden());
        skala.bereichZeigen(bereich(1000, 1200, false));
        QCOMPARE(skala.zahlOben().text(), QString());
        skala.bereichZeigen(bereich(-30, 30, true));
        QCOMPARE(skala.zahlOben().text(), QString("+30"));
        QCOMPARE(skala.zahlUnten().text(), QString("-30"));
        studio().differenzSetzen(false);
        QCOMPARE(skala.zahlUnten().text(), QString());
    }

    // In the window, the scale follows each picture the pipeline publishes, calibrated or not.
    void imFensterFolgtSieDemVeroeffentlichtenBereich() {
        Hauptfenster fenster(studio());
        const Farbskala* skala = fenster.ansicht()->farbskala();
        const auto verarbeiter = studio().verarbeiter();

        verarbeiter->verarbeiten(szenenBild(0));
        std::optional<Anzeigebild> a = verarbeiter->anzeige();
        QVERIFY(a);
        const QString oben = QString::number(std::lround(a->skalaBis));
        QVERIFY(warteAuf([&] { return skala->zahlOben().text() == oben; }));
        QCOMPARE(skala->zahlUnten().text(), QString::number(std::lround(a->skalaVon)));

        const Kalibrierung k = kalibrierung(0.01, -273.15);
        verarbeiter->kalibrierung(k);
        verarbeiter->verarbeiten(szenenBild(1));
        a = verarbeiter->anzeige();
        QVERIFY(a && a->kalibrierung);
        const QString unten = eineStelle(k.grad(a->skalaVon), false) + " °C";
        QVERIFY(warteAuf([&] { return skala->zahlUnten().text() == unten; }));
        QCOMPARE(skala->zahlOben().text(), eineStelle(k.grad(a->skalaBis), false) + " °C");
    }
};

QTEST_MAIN(FarbskalaTest)
#include "FarbskalaTest.moc"
