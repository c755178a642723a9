/*
 * Checks the texts a picture view lays over its picture: marker labels and the hint box, their
 * size and place, and when they give way to one another. The tests pass pictures to zeigen() and
 * compare the view's reported rectangles and overlay, or count and sample pixels of a grabbed
 * image. One test couples the view to a separate state hint widget, which suppresses the markers
 * for as long as it is shown. The language of the number format is shared state, so it is reset
 * after each test.
 */
#include "Bildhilfen.h"
#include "output/Zahlformat.h"
#include "ui/BildAnsicht.h"
#include "ui/Farben.h"
#include "ui/Zustandshinweis.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

// Needed for the Punkt columns of the label table; it has to stand outside any namespace.
Q_DECLARE_METATYPE(glimmwarte::Punkt)

namespace glimmwarte {

using namespace test;

// The marker labels and the hint over the picture: where they go and when they are left out.
class BildBeschriftungTest : public QObject {
    Q_OBJECT

private slots:
    void ebenen_data();
    void ebenen();
    void hinweisMaltKeineMarken();
    void hinweisFasstSeinenText();
    void etikettenUeberdeckenSichNicht_data();
    void etikettenUeberdeckenSichNicht();
    void zustandshinweisVerdecktDieMarken();
    void etikettenTragenKalibriertIhreTemperatur_data();
    void etikettenTragenKalibriertIhreTemperatur();
    // Qt Test calls this after each test and each table row, even a failed one. Without it, a row
    // that switches to English would leave decimal points for the rows and tests that follow.
    void cleanup() { Zahlformat::englischWaehlen(false); }
};

// Markers show only when they are switched on and the picture carries no hint. Line and crosshair
// depend on neither and stay visible under a hint.
void BildBeschriftungTest::ebenen_data() {
    QTest::addColumn<bool>("marken");
    QTest::addColumn<bool>("linie");
    QTest::addColumn<bool>("kreuz");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<bool>("markenSichtbar");

    const QString hinweis = QStringLiteral("Kalibrierung läuft");
    QTest::newRow("nichts") << false << false << false << QString() << false;
    QTest::newRow("Marken") << true << false << false << QString() << true;
    QTest::newRow("Linie und Kreuz") << true << true << true << QString() << true;
    QTest::newRow("Hinweis verdeckt Marken") << true << false << false << hinweis << false;
    QTest::newRow("Hinweis ohne Marken") << false << false << false << hinweis << false;
    QTest::newRow("Hinweis lässt Linie und Kreuz") << true << true << true << hinweis << false;
}

void BildBeschriftungTest::ebenen() {
    QFETCH(bool, marken);
    QFETCH(bool, linie);
    QFETCH(bool, kreuz);
    QFETCH(QString, hinweis);
    QFETCH(bool, markenSichtbar);

    BildAnsicht ansicht(nullptr);
    ansicht.resize(800, 300);
    Anzeigebild a = flach();
    if (linie) {
        a.linie = Linienzug({16, 96}, {239, 96});
    }
    if (kreuz) {
        a.fadenkreuz = Punkt(100, 100);
    }
    if (!hinweis.isEmpty()) {
        a.hinweis = hinweis.toStdString();
    }
    Darstellung d = darstellung();
    d.marken = marken;
    ansicht.zeigen(a, d);

    // Ring and label of a marker appear and vanish together, so each is checked for both markers.
    QCOMPARE(ansicht.ringMitte(true).has_value(), markenSichtbar);
    QCOMPARE(ansicht.ringMitte(false).has_value(), markenSichtbar);
    QCOMPARE(ansicht.etikett(true).has_value(), markenSichtbar);
    QCOMPARE(ansicht.etikett(false).has_value(), markenSichtbar);
    QCOMPARE(ansicht.linieSichtbar(), linie);
    QCOMPARE(ansicht.kreuzSichtbar(), kreuz);
    // The hint, 22 high, is centred on the picture's centre (400, 150).
    const std::optional<QRectF> h = ansicht.hinweisRechteck();
    QCOMPARE(h.has_value(), !hinweis.isEmpty());
    if (h) {
        QCOMPARE(h->center(), QPointF(400, 150));
        QCOMPARE(h->height(), 22.0);
    }
}

void BildBeschriftungTest::hinweisMaltKeineMarken() {
    BildAnsicht ansicht(nullptr);
    ansicht.resize(mausGroesse);
    Anzeigebild a = flach();
    a.hinweis = "Bitte warten";
    ansicht.zeigen(a, darstellung());
    const QImage bild = ansicht.grab().toImage();

    // The warm centre is at 50 + 2 · 50 + 1 = 151 and the cold one at 351. Both samples lie 13
    // pixels to the right, where the markers' ticks would otherwise be painted.
    QCOMPARE(pixel(bild, 164, 100), rgb(grundfarbe));
    QCOMPARE(pixel(bild, 364, 300), rgb(grundfarbe));
    // The hint's ground, centred on (306, 192).
    const std::optional<QRectF> h = ansicht.hinweisRechteck();
    QVERIFY(h);
    QCOMPARE(h->center(), QPointF(306, 192));
    // Two pixels in from the left edge lies the ground beside the text, which shows the picture at
    // 40 % of its brightness.
    const QColor grund = bild.pixelColor(static_cast<int>(h->left()) + 2, 192);
    QVERIFY(qAbs(grund.green() - grundfarbe.green() * 0.4) <= 2);
}

void BildBeschriftungTest::hinweisFasstSeinenText() {
    // The pill's font: the view's bold face at 13 pixels.
    QFont schrift;
    schrift.setPixelSize(13);
    schrift.setBold(true);
    const QString text = QStringLiteral("Bezug wird aufgenommen …");
    const double textBreite = QFontMetricsF(schrift).horizontalAdvance(text);

    BildAnsicht ansicht(nullptr);
    ansicht.resize(800, 300);
    Anzeigebild a = flach();
    a.hinweis = text.toStdString();
    ansicht.zeigen(a, darstellung());
    const std::optional<QRectF> kasten = ansicht.hinweisRechteck();
    QVERIFY(kasten);
    // The box has to leave at least 10 pixels on each side of the text, measured in the same font
    // the box uses.
    QVERIFY2(kasten->width() >= textBreite + 20, qPrintable(QString::number(kasten->width())));
    QCOMPARE(kasten->center(), QPointF(400, 150));

    // Drawn, the whole text lies inside the box with room on both sides: clipped, it would
    // reach the box's edges.
    const QImage bild = ansicht.grab().toImage();
    // Both start values are out of range on purpose: if no bright pixel is found, the width
    // computed below is negative and the first check fails.
    int links = bild.width();
    int rechts = -1;
    for (int y = static_cast<int>(kasten->top()); y < static_cast<int>(kasten->bottom()); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            // Anything brighter than 160 is taken for text. The scan covers the full width of the
            // view and not just the box, so picture and margins must be darker than that; the
            // markers are hidden by the hint and cannot disturb it.
            if (qGray(bild.pixel(x, y)) > 160) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
        }
    }
    // The advance width includes the blank space around the glyphs, so the painted text may be a
    // little narrower than measured.
    QVERIFY2(rechts - links + 1 >= textBreite - 3, qPrintable(QString::number(rechts - links + 1)));
    QVERIFY2(links >= kasten->left() + 6, qPrintable(QString::number(links - kasten->left())));
    QVERIFY2(rechts <= kasten->right() - 6, qPrintable(QString::number(kasten->right() - rechts)));
}

// In the first row the rings are 1.56 widget pixels apart, while each label is 60 wide and 18
// high. Placed independently, both would go to the right at almost the same spot, so one has to
// give way. The other rows add the picture's edges and corners, where there is less room to do so.
void BildBeschriftungTest::etikettenUeberdeckenSichNicht_data() {
    QTest::addColumn<Punkt>("warm");
    QTest::addColumn<Punkt>("kalt");
    QTest::addColumn<int>("drehungen");

    // The difference image's extremes often lie side by side.
    QTest::newRow("nebeneinander") << Punkt(100, 100) << Punkt(101, 100) << 0;
    QTest::newRow("übereinander") << Punkt(100, 100) << Punkt(100, 101) << 0;
    QTest::newRow("derselbe Punkt") << Punkt(60, 60) << Punkt(60, 60) << 0;
    QTest::newRow("am rechten Rand") << Punkt(254, 80) << Punkt(255, 81) << 0;
    QTest::newRow("unten rechts") << Punkt(255, 191) << Punkt(254, 190) << 0;
    QTest::newRow("oben links") << Punkt(0, 0) << Punkt(1, 1) << 0;
    QTest::newRow("unten links") << Punkt(2, 190) << Punkt(3, 189) << 0;
    // After a quarter turn (0, 3) appears at display pixel (188, 0) and (1, 4) at (187, 1), close
    // to the top right corner.
    QTest::newRow("gedreht am Rand") << Punkt(0, 3) << Punkt(1, 4) << 1;
}

void BildBeschriftungTest::etikettenUeberdeckenSichNicht() {
    QFETCH(Punkt, warm);
    QFETCH(Punkt, kalt);
    QFETCH(int, drehungen);

    BildAnsicht ansicht(nullptr);
    ansicht.resize(drehungen % 2 == 0 ? QSize(800, 300) : QSize(300, 400));
    Anzeigebild a = flach();
    a.warm = warm;
    a.kalt = kalt;
    a.warmText = "wärmer";
    a.kaltText = "kälter";
    ansicht.zeigen(a, darstellung(drehungen));

    const std::optional<QRectF> w = ansicht.etikett(true);
    const std::optional<QRectF> k = ansicht.etikett(false);
    QVERIFY(w && k);
    // QRectF::intersects() is false for rectangles that merely share an edge, so labels may touch
    // but not overlap.
    QVERIFY2(
        !w->intersects(*k),
        qPrintable(QStringLiteral("(%1, %2) und (%3, %4)").arg(w->x()).arg(w->y()).arg(k->x()).arg(k->y())));
    // Both stay inside the picture.
    QVERIFY(ansicht.bildRechteck().contains(*w));
    QVERIFY(ansicht.bildRechteck().contains(*k));
}

void BildBeschriftungTest::zustandshinweisVerdecktDieMarken() {
    // As in the window: the state hint lies over the view in the same area.
    QWidget bereich;
    bereich.resize(mausGroesse);
    // The area owns both child widgets and deletes them at the end of the test.
    auto* ansicht = new BildAnsicht(nullptr, &bereich);
    ansicht->resize(mausGroesse);
    auto* hinweis = new Zustandshinweis(&bereich);
    ansicht->verdecktVon(hinweis);
    Anzeigebild a = flach(); // warm at (50, 50), cold at (150, 150)
    a.linie = Linienzug({10, 100}, {40, 100});
    ansicht->zeigen(a, darstellung());
    QVERIFY(ansicht->ringMitte(true));

    // grab() renders only the view itself, not the hint beside it in the same area. A count of 0
    // therefore means that the markers are not painted, not that the hint covers them. Only pixels
    // of exactly the marker red count, without blended edges.
    const auto rotImBild = [&] {
        const QImage bild = ansicht->grab().toImage();
        int rot = 0;
        for (int y = 0; y < bild.height(); ++y) {
            for (int x = 0; x < bild.width(); ++x) {
                rot += pixel(bild, x, y) == rgb(Farben::rot) ? 1 : 0;
            }
        }
        return rot;
    };
    QVERIFY(rotImBild() > 20);

    // The markers must go as soon as the hint appears, without a new picture. The area is never
    // shown, so isVisible() would be false for the hint even now and cannot serve as the test for
    // it.
    hinweis->zeigen(QuellenZustand::keineKamera());
    QVERIFY(!ansicht->ringMitte(true));
    QVERIFY(!ansicht->ringMitte(false));
    QVERIFY(!ansicht->etikett(true));
    QCOMPARE(rotImBild(), 0);
    // The next frame does not bring them back while the hint is shown; the line stays.
    ansicht->zeigen(a, darstellung());
    QVERIFY(!ansicht->ringMitte(true));
    QVERIFY(ansicht->linieSichtbar());

    // Once the hint is gone, the markers return from the picture last passed in, again without a
    // new one.
    hinweis->zeigen(QuellenZustand::laeuft());
    QVERIFY(ansicht->ringMitte(true));
    QVERIFY(rotImBild() > 20);
}

void BildBeschriftungTest::etikettenTragenKalibriertIhreTemperatur_data() {
    QTest::addColumn<bool>("englisch");
    QTest::addColumn<bool>("differenz");
    QTest::addColumn<bool>("kalibriert");
    QTest::addColumn<QString>("warm");
    QTest::addColumn<QString>("kalt");

    // T = 0.01 v − 273.15: 30964 is 36.49 °C, 26996 is −3.19 °C; 61 and −4 steps of change are
    // +0.61 K and −0.04 K.
    QTest::newRow("deutsch") << false << false << true << "warm 36,5 °C"
                             << "kalt -3,2 °C";
    QTest::newRow("englisch") << true << false << true << "warm 36.5 °C"
                              << "kalt -3.2 °C";
    // A difference uses only the factor, since the offset cancels out: 0.01 · 61 = 0.61 K. A rise
    // gets a plus sign, while −0.04 rounds to zero and is shown without any sign.
    QTest::newRow("Differenz deutsch") << false << true << true << "wärmer +0,6 K"
                                       << "kälter 0,0 K";
    QTest::newRow("Differenz englisch") << true << true << true << "wärmer +0.6 K"
                                        << "kälter 0.0 K";
    // Without a calibration the raw values cannot be turned into a temperature, so the label keeps
    // just its word.
    QTest::newRow("ohne Kalibrierung") << false << false << false << "warm"
                                       << "kalt";
    QTest::newRow("Differenz ohne Kalibrierung") << true << true << false << "wärmer"
                                                 << "kälter";
}

void BildBeschriftungTest::etikettenTragenKalibriertIhreTemperatur() {
    QFETCH(bool, englisch);
    QFETCH(bool, differenz);
    QFETCH(bool, kalibriert);
    QFETCH(QString, warm);
    QFETCH(QString, kalt);
    Zahlformat::englischWaehlen(englisch);

    Anzeigebild a = flach();
    // The ring is at x = 200 + 200.5 · 1.5625 = 513.28. The twelve characters of "warm 36,5 °C"
    // make a label 108 wide, which placed on the right would end near 642, beyond the picture's
    // edge at 600.
    a.warm = {200, 40}; // its label goes left of the ring
    a.warmText = differenz ? "wärmer" : "warm";
    a.kaltText = differenz ? "kälter" : "kalt";
    a.differenz = differenz;
    a.warmWert = differenz ? 61 : 30964;
    a.kaltWert = differenz ? -4 : 26996;
    if (kalibriert) {
        a.kalibrierung = kalibrierung(0.01, -273.15);
    }
    BildAnsicht ansicht(nullptr);
    ansicht.resize(800, 300);
    ansicht.zeigen(a, darstellung());

    const auto& u = ansicht.ueberlagerung();
    QVERIFY(u.warm && u.kalt);
    QCOMPARE(u.warm->etikett.text, warm);
    QCOMPARE(u.kalt->etikett.text, kalt);
    // The checks below concern the longer texts; a bare "warm" is only 44 wide and still fits to
    // the right of this ring.
    if (!kalibriert) {
        return;
    }
    const QFontMetricsF mass(Ueberlagerung::pillenSchrift());
    for (const Ueberlagerung::Marke* m : {&*u.warm, &*u.kalt}) {
        const Ueberlagerung::Pille& p = m->etikett;
        // 8 per character and 12, with room for the whole text in the labels' font.
        QCOMPARE(p.rechteck.width(), 8.0 * static_cast<double>(p.text.toUcs4().size()) + 12);
        // The fixed width per character is only an estimate, so the real width in the label's font
        // is measured against it, with 4 pixels to spare.
        QVERIFY2(mass.horizontalAdvance(p.text) + 4 <= p.rechteck.width(), qPrintable(p.text));
        QVERIFY(ansicht.bildRechteck().contains(p.rechteck));
    }
    // The longer label goes left of a ring near the right edge, clear of it.
    QVERIFY(u.warm->etikett.rechteck.right() < u.warm->mitte.x() - 9);
}

} // namespace glimmwarte

QTEST_MAIN(glimmwarte::BildBeschriftungTest)
#include "BildBeschriftungTest.moc"
