#include "Bildhilfen.h"
#include "Hilfen.h"
#include "output/Zeichner.h"
#include "ui/BildAnsicht.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace glimmwarte {
namespace {

using namespace test;

/// A picture with a different colour in every pixel, so that a misplaced layer shows.
Anzeigebild bunt(int drehungen) {
    const bool quer = drehungen % 2 == 0;
    Anzeigebild a = anzeige(bitmap(quer ? 256 : 192, quer ? 192 : 256, [](int x, int y) {
        return QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256);
    }));
    a.warmText = "wärmer";
    return a;
}

/// The view as a paint draws it into a picture at `verhaeltnis` device pixels per pixel.
QImage gemalt(BildAnsicht& ansicht, int verhaeltnis) {
    QImage bild(ansicht.size() * verhaeltnis, QImage::Format_RGB32);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(Qt::magenta);
    ansicht.render(&bild);
    return bild;
}

/// The same drawn directly, without a layer: black, the picture, the overlay over it.
QImage direkt(const BildAnsicht& ansicht, const Anzeigebild& a, const Darstellung& d, int verhaeltnis) {
    QImage bild(ansicht.size() * verhaeltnis, QImage::Format_RGB32);
    bild.setDevicePixelRatio(verhaeltnis);
    QPainter p(&bild);
    p.fillRect(ansicht.rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform, d.glatt);
    p.drawImage(ansicht.bildRechteck(), Zeichner::alsQImage(a.bild));
    ansicht.ueberlagerung().zeichnen(p);
    return bild;
}

/// The largest difference of any channel of any pixel.
int groessterUnterschied(const QImage& a, const QImage& b) {
    int groesster = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            groesster = std::max({groesster, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return groesster;
}

} // namespace

class UeberlagerungsEbeneTest : public QObject {
    Q_OBJECT

private slots:
    void gleichtDemDirektGezeichneten_data();
    void gleichtDemDirektGezeichneten();
    void nurNeueGeometrieZeichnetNeu();
};

void UeberlagerungsEbeneTest::gleichtDemDirektGezeichneten_data() {
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("drehungen");
    QTest::addColumn<bool>("marken");
    QTest::addColumn<bool>("linie");
    QTest::addColumn<bool>("kreuz");
    QTest::addColumn<bool>("hinweis");
    QTest::addColumn<Punkt>("warm");
    QTest::addColumn<int>("verhaeltnis");
    for (const int v : {1, 2}) {
        const QByteArray bei = " bei " + QByteArray::number(v);
        QTest::newRow("Marken" + bei)
            << mausGroesse << 0 << true << false << false << false << Punkt{50, 50} << v;
        // Fractional pixel sizes, labels held inside the picture at its corners.
        QTest::newRow("alles am Rand" + bei)
            << QSize(1000, 700) << 0 << true << true << true << false << Punkt{250, 3} << v;
        QTest::newRow("gedreht" + bei)
            << QSize(700, 900) << 1 << true << true << true << false << Punkt{120, 80} << v;
        QTest::newRow("Hinweis" + bei)
            << mausGroesse << 0 << true << true << false << true << Punkt{50, 50} << v;
        QTest::newRow("ohne Marken" + bei)
            << QSize(801, 533) << 2 << false << true << true << false << Punkt{50, 50} << v;
    }
}

void UeberlagerungsEbeneTest::gleichtDemDirektGezeichneten() {
    QFETCH(QSize, groesse);
    QFETCH(int, drehungen);
    QFETCH(bool, marken);
    QFETCH(bool, linie);
    QFETCH(bool, kreuz);
    QFETCH(bool, hinweis);
    QFETCH(Punkt, warm);
    QFETCH(int, verhaeltnis);
    Anzeigebild a = bunt(drehungen);
    a.warm = warm;
    a.kalt = {2, 190};
    if (linie) {
        a.linie = Linienzug({10, 100}, {200, 30});
    }
    if (kreuz) {
        a.fadenkreuz = Punkt(128, 96);
    }
    if (hinweis) {
        a.hinweis = "Kein Bild – Kamera prüfen";
    }
    Darstellung d = darstellung(drehungen, drehungen == 1);
    d.marken = marken;
    BildAnsicht ansicht(nullptr);
    ansicht.resize(groesse);
    ansicht.zeigen(a, d);

    const QImage ebene = gemalt(ansicht, verhaeltnis);
    const QImage erwartet = direkt(ansicht, a, d, verhaeltnis);
    QCOMPARE(ebene.size(), groesse * verhaeltnis);
    // A layer composed over the picture rounds an edge pixel's blend once more than strokes
    // drawn straight onto it: one step of 255 at most, and only there.
    QVERIFY2(groessterUnterschied(ebene, erwartet) <= 1,
             qPrintable(QString::number(groessterUnterschied(ebene, erwartet))));
}

void UeberlagerungsEbeneTest::nurNeueGeometrieZeichnetNeu() {
    BildAnsicht ansicht(nullptr);
    ansicht.resize(mausGroesse);
    Anzeigebild a = bunt(0);
    a.linie = Linienzug({10, 100}, {200, 30});
    const Darstellung d = darstellung();
    // Painted as shown now, and the same as the direct drawing.
    const auto stimmt = [&](int verhaeltnis = 1) {
        // First: painting delivers a resize still pending for the hidden view.
        const QImage bild = gemalt(ansicht, verhaeltnis);
        return groessterUnterschied(bild, direkt(ansicht, a, d, verhaeltnis)) <= 1;
    };
    ansicht.zeigen(a, d);
    QVERIFY(stimmt());
    QCOMPARE(ansicht.ebenenZeichnungen(), 1);

    // New frames with the overlay where it was: the picture changes, the layer stays.
    a.bild = flach().bild;
    ansicht.zeigen(a, d);
    ansicht.zeigen(a, d);
    QVERIFY(stimmt());
    QCOMPARE(ansicht.ebenenZeichnungen(), 1);

    int zeichnungen = 1;
    struct Aenderung {
        const char* was;
        std::function<void()> aendern;
        /// The pieces drawn anew; the others keep their pixels.
        int stuecke = 1;
    };
    const Aenderung aenderungen[] = {
        {"warm moved",
         [&] {
             a.warm = {60, 50};
         }},
        {"other text", [&] { a.kaltText = "kälter"; }},
        {"line moved",
         [&] {
             a.linie = Linienzug({10, 100}, {200, 31});
         }},
        {"crosshair", [&] { a.fadenkreuz = Punkt(3, 4); }},
        {"calibrated",
         [&] {
             a.warmWert = 3000;
             a.kalibrierung = kalibrierung(0.01, 6);
         },
         2},
        {"another temperature", [&] { a.warmWert = 3010; }},
        // A value that shows as the same temperature changes no label.
        {"the same temperature", [&] { a.warmWert = 3010.2F; }, 0},
        // The hint takes the markers' place.
        {"hint", [&] { a.hinweis = "Hinweis"; }},
    };
    int stuecke = ansicht.stueckZeichnungen();
    for (const auto& [was, aendern, neu] : aenderungen) {
        aendern();
        ansicht.zeigen(a, d);
        QVERIFY2(stimmt(), was);
        zeichnungen += neu > 0 ? 1 : 0;
        stuecke += neu;
        QVERIFY2(ansicht.ebenenZeichnungen() == zeichnungen, was);
        QVERIFY2(
            ansicht.stueckZeichnungen() == stuecke,
            qPrintable(QString("%1: %2 pieces").arg(was).arg(ansicht.stueckZeichnungen() - stuecke + neu)));
    }
    ansicht.resize(700, 500);
    QVERIFY(stimmt());
    QCOMPARE(ansicht.ebenenZeichnungen(), ++zeichnungen);
    // Twice the pixels: drawn anew at that ratio once, then kept.
    QVERIFY(stimmt(2));
    QCOMPARE(ansicht.ebenenZeichnungen(), ++zeichnungen);
    QVERIFY(stimmt(2));
    QCOMPARE(ansicht.ebenenZeichnungen(), zeichnungen);
}

} // namespace glimmwarte

QTEST_MAIN(glimmwarte::UeberlagerungsEbeneTest)
#include "UeberlagerungsEbeneTest.moc"
