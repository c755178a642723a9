/*
 * Checks where the waterfall view places its rows, what it paints there and how long its receiver
 * lives. Most tests hand the view a striped bitmap directly and compare its layer rectangle or
 * grabbed pixels. The last one feeds frames through the processor instead: its results wait in a
 * mailbox until the test runs them, so the test decides whether the view still exists at that
 * moment.
 */
#include "ui/WasserfallAnsicht.h"
#include "Hilfen.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "processing/Wasserfallempfaenger.h"

#include <QImage>
#include <QTest>

#include <memory>
#include <optional>

namespace glimmwarte {
namespace {

const QColor rot{200, 30, 30};
const QColor gruen{30, 200, 30};

/// `zeilen` rows of four columns, red and green by turns.
Bitmap streifen(int zeilen) {
    return test::bitmap(4, zeilen, [](int x, int) { return x % 2 == 0 ? rot : gruen; });
}

QRgb pixel(const QImage& bild, int x, int y) {
    // Drops the alpha byte, so that opaque black, 0xFF000000, compares equal to 0.
    return bild.pixel(x, y) & 0xFFFFFFU;
}

bool ganzSchwarz(const QImage& bild) {
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (pixel(bild, x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class WasserfallAnsichtTest : public QObject {
    Q_OBJECT

private slots:
    void ebeneWaechstMitDenZeilen_data();
    void ebeneWaechstMitDenZeilen();
    void gemaltInDerEbeneOhneGlaetten();
    void groessenaenderungStrecktBisZumNaechstenBild();
    void ohneBitmapSchwarzUndRahmenBleibt();
    void empfaengerLaeuftMitDerAnsichtAb();
};

void WasserfallAnsichtTest::ebeneWaechstMitDenZeilen_data() {
    QTest::addColumn<int>("hoehe");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QRectF>("ebene");

    // The height is shared among 250 rows: 25 of them take 170 * 25 / 250 = 17 pixels.
    QTest::newRow("25 von 250") << 170 << 25 << QRectF(0, 0, 300, 17);
    QTest::newRow("voll") << 170 << 250 << QRectF(0, 0, 300, 170);
    // 170 / 250 = 0.68: the layer keeps fractions of a pixel, so a single row is not rounded up or
    // away.
    QTest::newRow("eine Zeile") << 170 << 1 << QRectF(0, 0, 300, 0.68);
    QTest::newRow("eine Zeile, 250 hoch") << 250 << 1 << QRectF(0, 0, 300, 1);
}

void WasserfallAnsichtTest::ebeneWaechstMitDenZeilen() {
    QFETCH(int, hoehe);
    QFETCH(int, zeilen);
    QFETCH(QRectF, ebene);

    WasserfallAnsicht ansicht(nullptr);
    ansicht.resize(300, hoehe);
    ansicht.zeigen(streifen(zeilen));
    QCOMPARE(ansicht.ebene(), ebene);
}

void WasserfallAnsichtTest::gemaltInDerEbeneOhneGlaetten() {
    WasserfallAnsicht ansicht(nullptr);
    ansicht.resize(300, 170);
    ansicht.zeigen(streifen(25));
    const QImage bild = ansicht.grab().toImage();

    // Four columns of 75 pixels over the top 17 rows; nearest neighbour keeps their borders sharp.
    QCOMPARE(pixel(bild, 0, 0), rot.rgb() & 0xFFFFFFU);
    // The last pixel of the first column, 300 / 4 - 1 = 74, in the last of the 17 painted rows; x
    // = 75 already belongs to the green column.
    QCOMPARE(pixel(bild, 74, 16), rot.rgb() & 0xFFFFFFU);
    QCOMPARE(pixel(bild, 75, 0), gruen.rgb() & 0xFFFFFFU);
    QCOMPARE(pixel(bild, 299, 8), gruen.rgb() & 0xFFFFFFU);
    // The first row below the layer stays black.
    QCOMPARE(pixel(bild, 10, 17), 0U);
    QCOMPARE(pixel(bild, 150, 169), 0U);
}

void WasserfallAnsichtTest::groessenaenderungStrecktBisZumNaechstenBild() {
    WasserfallAnsicht ansicht(nullptr);
    ansicht.resize(300, 170);
    // Qt holds back the resize event of a hidden widget, so the view has to be on screen for the
    // later resize to act at once.
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    ansicht.zeigen(streifen(25));
    QCOMPARE(ansicht.ebene(), QRectF(0, 0, 300, 17));

    ansicht.resize(200, 340);
    // Without a new bitmap the old 25 rows are stretched over the whole view, which is why y = 300
    // is red.
    QCOMPARE(ansicht.ebene(), QRectF(0, 0, 200, 340));
    QCOMPARE(pixel(ansicht.grab().toImage(), 10, 300), rot.rgb() & 0xFFFFFFU);

    ansicht.zeigen(streifen(25));
    // The next bitmap brings the usual share back: 340 * 25 / 250 = 34.
    QCOMPARE(ansicht.ebene(), QRectF(0, 0, 200, 34));
}

void WasserfallAnsichtTest::ohneBitmapSchwarzUndRahmenBleibt() {
    WasserfallAnsicht ansicht(nullptr);
    ansicht.resize(300, 170);
    QVERIFY(ganzSchwarz(ansicht.grab().toImage()));

    ansicht.zeigen(streifen(25));
    QVERIFY(!ganzSchwarz(ansicht.grab().toImage()));
    ansicht.zeigen(std::nullopt);
    // Taking the bitmap away leaves the layer's rectangle as it was; just the painting turns
    // black.
    QCOMPARE(ansicht.ebene(), QRectF(0, 0, 300, 17));
    QVERIFY(ganzSchwarz(ansicht.grab().toImage()));
}

void WasserfallAnsichtTest::empfaengerLaeuftMitDerAnsichtAb() {
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    Darstellung d;
    d.wasserfall = true;
    verarbeiter->darstellung(d);
    const HikBild bild = test::bildMitFlecken({200, 40}, {20, 150});
    // Declared outside the block to outlast the view, and weak so that the test itself does not
    // keep the receiver alive.
    std::weak_ptr<Wasserfallempfaenger> schwach;
    {
        WasserfallAnsicht ansicht(verarbeiter);
        ansicht.resize(300, 250);
        schwach = ansicht.empfaenger();
        QVERIFY(!schwach.expired());

        verarbeiter->verarbeiten(bild);
        verarbeiter->verarbeiten(bild);
        // One posted job per frame; the view gets its rows when these run here.
        QCOMPARE(post.abarbeiten(), 2U);
        QCOMPARE(verarbeiter->wasserfallZeilen(), 2);
        QCOMPARE(ansicht.ebene(), QRectF(0, 0, 300, 2));
        QVERIFY(!ganzSchwarz(ansicht.grab().toImage()));

        // Posted while the view lives, run after it is gone.
        verarbeiter->verarbeiten(bild);
    }
    // The processor still exists at this point, so it holds no owning reference to the receiver.
    QVERIFY(schwach.expired());
    // The job left over from the third frame still runs and is counted, though its receiver is
    // gone.
    QCOMPARE(post.abarbeiten(), 1U);
}

} // namespace glimmwarte

QTEST_MAIN(glimmwarte::WasserfallAnsichtTest)
#include "WasserfallAnsichtTest.moc"
