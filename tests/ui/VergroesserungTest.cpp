#include "Bildhilfen.h"
#include "Hilfen.h"
#include "output/Zeichner.h"
#include "ui/BildAnsicht.h"
#include "ui/WasserfallAnsicht.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace glimmwarte {
namespace {

using namespace test;

/// A different colour in every pixel, so that a pixel taken from the wrong row or column shows.
Bitmap bunt(int breite, int hoehe, int versatz) {
    return bitmap(breite, hoehe, [versatz](int x, int y) {
        return QColor((x * 7 + versatz) % 256, (y * 5) % 256, (x + 3 * y) % 256);
    });
}

QImage leer(QSize groesse, qreal verhaeltnis) {
    QImage bild((QSizeF(groesse) * verhaeltnis).toSize() + QSize(9, 5), QImage::Format_RGB32);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(Qt::magenta);
    return bild;
}

/// The view painted at `versatz` into a picture, as a window paints it into its backing store.
QImage gemalt(BildAnsicht& ansicht, qreal verhaeltnis, QPoint versatz) {
    QImage bild = leer(ansicht.size(), verhaeltnis);
    ansicht.render(&bild, versatz);
    return bild;
}

/// The same as the painter draws it: black, the picture enlarged into its rectangle.
QImage direkt(const BildAnsicht& ansicht, const Anzeigebild& a, bool glatt, qreal verhaeltnis,
              QPoint versatz) {
    QImage bild = leer(ansicht.size(), verhaeltnis);
    QPainter p(&bild);
    p.translate(versatz);
    p.fillRect(ansicht.rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform, glatt);
    p.drawImage(ansicht.bildRechteck(), Zeichner::alsQImage(a.bild));
    return bild;
}

int abweichendePixel(const QImage& a, const QImage& b) {
    int anzahl = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            anzahl += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return anzahl;
}

} // namespace

class VergroesserungTest : public QObject {
    Q_OBJECT

private slots:
    void gleichtDemMaler_data();
    void gleichtDemMaler();
    void teilweiseGemalt();
    void wasserfallGleichtDemMaler();
};

void VergroesserungTest::gleichtDemMaler_data() {
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<int>("drehungen");
    QTest::addColumn<bool>("glatt");
    QTest::addColumn<qreal>("verhaeltnis");
    QTest::addColumn<QPoint>("versatz");
    QTest::addColumn<bool>("gespreizt");
    QTest::addColumn<bool>("zuAcht");
    // Whole and fractional scales, the window's two usual sizes, a stacked picture, a turned one,
    // offsets as in a window, other pixel ratios; a smoothed picture stays with the painter.
    QTest::newRow("zweifach") << mausGroesse << QSize(256, 192) << 0 << false << 1.0 << QPoint() << true
                              << true;
    QTest::newRow("klein") << QSize(767, 590) << QSize(256, 192) << 0 << false << 1.0 << QPoint(0, 25) << true
                           << true;
    QTest::newRow("gross") << QSize(1267, 951) << QSize(256, 192) << 0 << false << 1.0 << QPoint(0, 25)
                           << true << true;
    QTest::newRow("schmal") << QSize(801, 533) << QSize(256, 192) << 0 << false << 1.0 << QPoint(3, 7) << true
                            << true;
    QTest::newRow("gestapelt") << QSize(1000, 700) << QSize(512, 384) << 0 << false << 1.0 << QPoint() << true
                               << true;
    QTest::newRow("verkleinert") << QSize(300, 200) << QSize(512, 384) << 0 << false << 1.0 << QPoint()
                                 << true << false;
    QTest::newRow("gedreht") << QSize(700, 900) << QSize(192, 256) << 1 << false << 1.0 << QPoint(11, 0)
                             << true << true;
    QTest::newRow("bei 2") << QSize(801, 533) << QSize(256, 192) << 0 << false << 2.0 << QPoint(0, 25) << true
                           << true;
    QTest::newRow("bei 1,5") << QSize(801, 533) << QSize(256, 192) << 0 << false << 1.5 << QPoint(0, 25)
                             << true << true;
    QTest::newRow("geglättet") << QSize(801, 533) << QSize(256, 192) << 0 << true << 1.0 << QPoint() << false
                               << false;
}

void VergroesserungTest::gleichtDemMaler() {
    QFETCH(QSize, groesse);
    QFETCH(QSize, bitmap);
    QFETCH(int, drehungen);
    QFETCH(bool, glatt);
    QFETCH(qreal, verhaeltnis);
    QFETCH(QPoint, versatz);
    QFETCH(bool, gespreizt);
    QFETCH(bool, zuAcht);
    Darstellung d = darstellung(drehungen);
    d.marken = false;
    d.glatt = glatt;
    // Eight pixels at once where the processor can, and the way every processor has.
    for (const bool achter : {true, false}) {
        Vergroesserung::achterErlauben(achter);
        BildAnsicht ansicht(nullptr);
        ansicht.resize(groesse);
        // Two frames one after the other, and the second painted twice: each as the painter draws
        // it. A new geometry is measured at its second paint; the first goes through the painter.
        bool erstes = true;
        for (const int bild : {0, 1, 1}) {
            const Anzeigebild a = anzeige(bunt(bitmap.width(), bitmap.height(), bild * 40));
            ansicht.zeigen(a, d);
            const QImage ist = gemalt(ansicht, verhaeltnis, versatz);
            const QImage soll = direkt(ansicht, a, glatt, verhaeltnis, versatz);
            QCOMPARE(ist.size(), soll.size());
            QCOMPARE(abweichendePixel(ist, soll), 0);
            // Otherwise the comparison would only test the painter against itself.
            QCOMPARE(ansicht.zuletztGespreizt(), gespreizt && !erstes);
            QCOMPARE(ansicht.zuletztZuAcht(),
                     zuAcht && achter && !erstes && Vergroesserung::achterMoeglich());
            erstes = false;
        }
    }
    Vergroesserung::achterErlauben(true);
}

// A paint of part of the view, such as a window does when only that part needs it: the rows go
// through a kept picture then, as the painter clips it.
void VergroesserungTest::teilweiseGemalt() {
    Darstellung d = darstellung();
    d.marken = false;
    BildAnsicht ansicht(nullptr);
    ansicht.resize(801, 533);
    const Anzeigebild a = anzeige(bunt(256, 192, 0));
    ansicht.zeigen(a, d);
    const QRegion teil = QRegion(100, 80, 300, 200) + QRegion(500, 300, 40, 40);
    const QPoint versatz(150, 125);
    for (int mal = 0; mal < 2; ++mal) {
        QImage ist = leer(ansicht.size(), 1);
        ansicht.render(&ist, versatz, teil);
        QImage soll = leer(ansicht.size(), 1);
        QPainter p(&soll);
        // The part's corner lands at the offset.
        const QPoint verschiebung = versatz - teil.boundingRect().topLeft();
        p.setClipRegion(teil.translated(verschiebung));
        p.translate(verschiebung);
        p.fillRect(ansicht.rect(), Qt::black);
        p.drawImage(ansicht.bildRechteck(), Zeichner::alsQImage(a.bild));
        p.end();
        QCOMPARE(abweichendePixel(ist, soll), 0);
    }
    QVERIFY(ansicht.zuletztGespreizt());
}

// The waterfall growing by a row and then full, each painted twice.
void VergroesserungTest::wasserfallGleichtDemMaler() {
    WasserfallAnsicht ansicht(nullptr);
    ansicht.resize(1267, 170);
    for (const int zeilen : {249, 250, 250}) {
        const Bitmap b = bunt(256, zeilen, zeilen);
        ansicht.zeigen(b);
        for (int mal = 0; mal < 2; ++mal) {
            QImage ist = leer(ansicht.size(), 1);
            ansicht.render(&ist, QPoint(0, 25));
            QImage soll = leer(ansicht.size(), 1);
            QPainter p(&soll);
            p.translate(0, 25);
            p.fillRect(ansicht.rect(), Qt::black);
            p.drawImage(ansicht.ebene(), Zeichner::alsQImage(b));
            p.end();
            QCOMPARE(abweichendePixel(ist, soll), 0);
        }
    }
}

} // namespace glimmwarte

QTEST_MAIN(glimmwarte::VergroesserungTest)
#include "VergroesserungTest.moc"
