/*
 * Checks temperature calibration as it is used in the sidebar: reading typed degrees, picking
 * reference points by clicks in the picture, and the wording of readout, fit and explanation in
 * both languages. The ramp frames have a raw value of 3000 + 10 · x in column x, so the expected
 * numbers can be worked out by hand. Translator and number format are set for the whole process,
 * so the case that changes them does so before building its widgets and resets them after these
 * are gone.
 */
#include "ui/Temperaturbereich.h"
#include "Seitenleistenbett.h"
#include "output/Zahlformat.h"
#include "ui/BildAnsicht.h"
#include "ui/Hauptansicht.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace glimmwarte;
using namespace glimmwarte::test;

class TemperaturbereichTest : public QObject {
    Q_OBJECT

private slots:
    void gradLesenNimmtKommaUndPunkt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<double>("wert");
        QTest::newRow("komma") << "36,4" << true << 36.4;
        QTest::newRow("punkt") << "36.4" << true << 36.4;
        QTest::newRow("einheit") << " -5,5 °C " << true << -5.5;
        // The minus sign the fit beside the field shows.
        QTest::newRow("minuszeichen") << QStringLiteral("\u22125,5") << true << -5.5;
        QTest::newRow("ganz") << "100" << true << 100.0;
        // For refused texts the last column is only a filler; the value is compared for valid rows
        // alone.
        QTest::newRow("leer") << "" << false << 0.0;
        QTest::newRow("wort") << "warm" << false << 0.0;
        // Beyond the range of a double, so reading it would give infinity, which must not pass as
        // a temperature.
        QTest::newRow("unendlich") << "1e999" << false << 0.0;
        QTest::newRow("zwei Kommas") << "1,2,3" << false << 0.0;
    }
    void gradLesenNimmtKommaUndPunkt() {
        QFETCH(QString, text);
        QFETCH(bool, gueltig);
        QFETCH(double, wert);
        const auto gelesen = gradLesen(text);
        // Comparing `has_value` first ends the case on a mismatch, so the optional is dereferenced
        // only when it holds a number.
        QCOMPARE(gelesen.has_value(), gueltig);
        if (gueltig) {
            QCOMPARE(*gelesen, wert);
        }
    }

    void einKlickImBildFragtNachDerTemperatur() {
        Bett b;
        Studio& st = b.studio();
        st.verarbeiter()->verarbeiten(rampenBild());
        Hauptansicht ansicht(st, *b.befehle);
        ansicht.resize(1100, 640);
        ansicht.show();
        // Only a shown window has its final layout, and `isVisible` is false for every child of a
        // hidden one, which would make the checks on the field below meaningless.
        QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
        auto* bereich = ansicht.seitenleiste()->temperaturbereich();
        auto* kalibrieren = bereich->findChild<QPushButton*>("kalibrieren");
        auto* grad = bereich->findChild<QLineEdit*>("grad");
        auto* punkte = bereich->findChild<QListWidget*>("punkte");
        QVERIFY(kalibrieren && grad && punkte);
        QVERIFY(!grad->isVisible());
        BildAnsicht* bild = ansicht.bild();
        // The view needs a picture before `bildRechteck` has an area to click in.
        bild->zeigen(*st.verarbeiter()->anzeige(), st.verarbeiter()->darstellung());
        const QRectF r = bild->bildRechteck();
        QVERIFY(!r.isEmpty());
        // Without the mode a click picks nothing.
        QTest::mouseClick(bild, Qt::LeftButton, {}, r.center().toPoint());
        QVERIFY(!grad->isVisible());

        kalibrieren->click();
        QVERIFY(bild->klickmodus);
        // Clicks at a fraction of the picture's width, halfway down, and returns the picture point
        // under that same spot. The result is taken from the rounded widget position, so it
        // matches what the click itself could hit.
        const auto klick = [&](double fx) {
            const QPoint ort(static_cast<int>(r.left() + r.width() * fx), static_cast<int>(r.center().y()));
            QTest::mouseClick(bild, Qt::LeftButton, {}, ort);
            return bild->bildpunkt(ort, false);
        };
        // The two picks lie far apart, at a tenth and at eight tenths of the width, so their raw
        // values differ clearly and a line can be fitted through them.
        const auto erster = klick(0.1);
        QVERIFY(erster && grad->isVisible());
        QTest::keyClicks(grad, "20,0");
        QTest::keyClick(grad, Qt::Key_Return);
        QCOMPARE(st.bezugspunkte().size(), std::size_t(1));
        QCOMPARE(st.bezugspunkte()[0].ort, *erster);
        QVERIFY(!grad->isVisible());

        const auto zweiter = klick(0.8);
        QVERIFY(zweiter);
        QTest::keyClicks(grad, "warm");
        QTest::keyClick(grad, Qt::Key_Return);
        // The refused text adds no point, and the pick stays open: the corrected number below goes
        // to the same place without a new click.
        QCOMPARE(st.bezugspunkte().size(), std::size_t(1));
        QVERIFY(st.meldung().startsWith("„warm“ ist keine Temperatur."));
        // Replaces the refused text, where typing would have appended to it.
        grad->setText("40.5");
        QTest::keyClick(grad, Qt::Key_Return);
        // Two points are enough to fix a line, so the calibration exists from here on.
        QVERIFY(st.kalibrierung());
        QCOMPARE(punkte->count(), 2);
        QCOMPARE(punkte->item(1)->text(),
                 QStringLiteral("2. Rohwert %1,0 → 40,5 °C").arg(3000 + 10 * zweiter->x));

        // Off again, a press starts no pick.
        kalibrieren->click();
        QVERIFY(!bild->klickmodus);
    }

    void ablesungUndErklaerungDeutschUndEnglisch_data() {
        QTest::addColumn<bool>("englisch");
        QTest::addColumn<QString>("temperatur");
        QTest::addColumn<QString>("grundlage");
        QTest::addColumn<QString>("anpassung");
        QTest::newRow("deutsch") << false << "30,7 °C"
                                 << "aus 3 Bezugspunkten, größte Abweichung 0,3 K; gilt für Oberflächen "
                                    "mit ähnlichem Emissionsgrad"
                                 << "T = 0,0205 · Rohwert − 45,77 °C; größte Abweichung 0,3 K";
        QTest::newRow("englisch") << true << "30.7 °C"
                                  << "from 3 reference points, largest deviation 0.3 K; valid for surfaces "
                                     "of similar emissivity"
                                  << "T = 0.0205 · raw value − 45.77 °C; largest deviation 0.3 K";
    }
    void ablesungUndErklaerungDeutschUndEnglisch() {
        QFETCH(bool, englisch);
        QFETCH(QString, temperatur);
        QFETCH(QString, grundlage);
        QFETCH(QString, anpassung);
        QTranslator uebersetzung;
        if (englisch) {
            // Loaded and installed before the widgets exist, so that their first texts are already
            // English.
            QVERIFY(uebersetzung.load(QStringLiteral(":/i18n/glimmwarte_en.qm")));
            QCoreApplication::installTranslator(&uebersetzung);
        }
        // As the start chooses the language: texts and numbers together.
        Zahlformat::englischWaehlen(englisch);
        {
            // Lives in a block of its own, so the widgets are gone before the translator is
            // removed.
            Bett b;
            Studio& st = b.studio();
            TEIL(QLabel, wert, b, "temperaturwert");
            TEIL(QLabel, erklaerung, b, "erklaerung");
            TEIL(QLabel, fit, b, "anpassung");
            // Kept to check at the end that starting over brings back the very text shown before
            // any calibration.
            const QString vorher = erklaerung->text();
            QVERIFY(!b.sichtbar(wert));
            st.verarbeiter()->verarbeiten(rampenBild());
            // The columns give raw 3200, 4200 and 5200. The fitted slope is (61 − 20) / 2000 =
            // 0.0205, and the line through the means 4200 and 40.33 has the offset −45.77. It
            // yields 19.83, 40.33 and 60.83 °C, so the middle point is furthest off, by 0.33 K,
            // shown as 0.3 K.
            st.bezugspunktHinzufuegen({20, 50}, 20.0);
            st.bezugspunktHinzufuegen({120, 50}, 40.0);
            st.bezugspunktHinzufuegen({220, 50}, 61.0);
            st.verarbeiter()->verarbeiten(rampenBild());
            // Raw 3730 at x 73: 0.0205 · 3730 − 45.77 = 30.7 °C.
            st.mausPunktSetzen(Punkt{73, 20});
            st.zahlenAuffrischen();
            QVERIFY(b.sichtbar(wert));
            QCOMPARE(wert->text(), temperatur);
            QVERIFY2(erklaerung->text().contains(grundlage), qPrintable(erklaerung->text()));
            QCOMPARE(fit->text(), anpassung);

            // In the difference image the readout is a difference in K.
            st.differenzSetzen(true);
            // Stops after 40 frames at the latest, so a reference that never stands fails the
            // check below instead of hanging.
            for (int n = 0; n < 40 && !st.verarbeiter()->differenzBereit(); ++n) {
                st.verarbeiter()->verarbeiten(rampenBild());
            }
            st.verarbeiter()->verarbeiten(rampenBild());
            st.zahlenAuffrischen();
            QVERIFY(st.werte().mausDifferenz);
            // The frame equals those of the reference, so the difference is zero. The offset of
            // the fit cancels out in a difference, which is why the unit is K and not °C.
            QCOMPARE(wert->text(), englisch ? QStringLiteral("0.0 K") : QStringLiteral("0,0 K"));
            st.differenzSetzen(false);

            st.kalibrierungNeuBeginnen();
            QVERIFY(!b.sichtbar(wert));
            QCOMPARE(erklaerung->text(), vorher);
        }
        QCoreApplication::removeTranslator(&uebersetzung);
        Zahlformat::englischWaehlen(false);
    }
};

QTEST_MAIN(TemperaturbereichTest)
#include "TemperaturbereichTest.moc"
