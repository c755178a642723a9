/*
 * Checks where a picture view puts its markers, labels and mouse positions, what it paints, and
 * what becomes of its receiver when the view is destroyed. Apart from the last test, each one
 * hands a finished picture to zeigen() and then reads the geometry back, sends mouse events or
 * grabs the widget as an image. The last test takes the longer path through a Verarbeiter, whose
 * results wait in a Postfach until abarbeiten() runs them. Many expected numbers rest on two
 * layouts: 800 × 300, with the picture from x = 200 at scale 1.5625, and mausGroesse, with the
 * picture from x = 50 at scale 2.
 */
#include "ui/BildAnsicht.h"
#include "Bildhilfen.h"
#include "Hilfen.h"
#include "processing/Bildempfaenger.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "ui/Farben.h"

#include <QImage>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

// Lets a test table column hold a Punkt. The macro specialises a Qt template, so it has to stand
// outside any namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(glimmwarte::Punkt)

namespace glimmwarte {
namespace {

using namespace test;

// The centre of picture pixel `p` in a view of `mausGroesse`.
QPoint mitteVon(Punkt p) {
    // The picture starts 50 pixels from the left and each picture pixel covers 2 × 2 widget
    // pixels, so the added 1 reaches its middle: {64, 96} becomes (179, 193).
    return {50 + 2 * static_cast<int>(p.x) + 1, 2 * static_cast<int>(p.y) + 1};
}

/// Records what the view reports.
struct Mitschrift {
    // An empty entry means that the mouse is over no picture pixel. The order of the entries is
    // the order of the reports.
    std::vector<std::optional<Punkt>> maus;
    std::vector<Linienzug> linien;

    // The callbacks capture this object's address, so it must neither move nor die while the view
    // can still report. The tests therefore declare it before the view, which is then destroyed
    // first.
    void verbinden(BildAnsicht& ansicht) {
        ansicht.maus = [this](std::optional<Punkt> p) { maus.push_back(p); };
        ansicht.linieGezogen = [this](Linienzug l) { linien.push_back(l); };
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Column names and types must match the
// QFETCH lines exactly, as they are only compared at run time.
class BildAnsichtTest : public QObject {
    Q_OBJECT

private slots:
    void markenSitzenAmBildpunkt_data();
    void markenSitzenAmBildpunkt();
    void groessenaenderungRechnetNeu();
    void bildpunkt_data();
    void bildpunkt();
    void mausMeldetBildpunkte_data();
    void mausMeldetBildpunkte();
    void verlassenMeldetNichts();
    void linieFolgtDerVierPixelRegel();
    void rechteTasteStoertDasZiehenNicht();
    void ziehenOhneLinienstart_data();
    void ziehenOhneLinienstart();
    void glattWaehltDieVergroesserung_data();
    void glattWaehltDieVergroesserung();
    void gemaltWirdWasGezeigtIst();
    void empfaengerLaeuftMitDerAnsichtAb();
};

// The ring sits on the middle of its picture pixel: 200 + 0.5 · 1.5625 = 200.78125. The label
// starts 20.7 to the right of that, is 18 high and is centred on the ring's row, but keeps 2
// pixels away from the picture's top and bottom.
void BildAnsichtTest::markenSitzenAmBildpunkt_data() {
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("drehungen");
    QTest::addColumn<bool>("spiegeln");
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<bool>("warm");
    QTest::addColumn<Punkt>("punkt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("bild");
    QTest::addColumn<QPointF>("ring");
    QTest::addColumn<QRectF>("etikett");

    // 800 × 300: the picture is (200, 0, 400, 300), 1.5625 widget pixels to a picture pixel.
    const QSize breit(800, 300);
    const QRectF mitte(200, 0, 400, 300);
    QTest::newRow("oben links") << breit << 0 << false << QSize(256, 192) << true << Punkt(0, 0) << "warm"
                                << mitte << QPointF(200.78125, 0.78125) << QRectF(221.48125, 2, 44, 18);
    // To the right there is no room, so the label's right edge lies 20.7 left of the ring:
    // 599.21875 − 20.7 − 44 = 534.51875. Centred on the ring it would stick out below, so its top
    // is held at 300 − 2 − 18 = 280.
    QTest::newRow("unten rechts, Etikett links")
        << breit << 0 << false << QSize(256, 192) << true << Punkt(255, 191) << "warm" << mitte
        << QPointF(599.21875, 299.21875) << QRectF(534.51875, 280, 44, 18);
    // A label is 8 wide per character plus 12. The six characters here give 60; counting the UTF-8
    // bytes of the ä separately would give 68.
    QTest::newRow("kälter zählt Zeichen")
        << breit << 0 << false << QSize(256, 192) << false << Punkt(100, 100) << "kälter" << mitte
        << QPointF(357.03125, 157.03125) << QRectF(377.73125, 148.03125, 60, 18);
    // The bitmap has twice the resolution, but markers are still given on the 256 × 192 grid, so
    // the expected geometry equals that of the first row.
    QTest::newRow("Stapelbild auf dem Raster 256 × 192")
        << breit << 0 << false << QSize(512, 384) << true << Punkt(0, 0) << "warm" << mitte
        << QPointF(200.78125, 0.78125) << QRectF(221.48125, 2, 44, 18);
    QTest::newRow("gespiegelt") << breit << 0 << true << QSize(256, 192) << true << Punkt(0, 0) << "warm"
                                << mitte << QPointF(599.21875, 0.78125) << QRectF(534.51875, 2, 44, 18);
    // One quarter turn: picture (0, 0) is the top-right display pixel (191, 0).
    QTest::newRow("Vierteldrehung") << QSize(300, 400) << 1 << false << QSize(192, 256) << true << Punkt(0, 0)
                                    << "warm" << QRectF(0, 0, 300, 400) << QPointF(299.21875, 0.78125)
                                    << QRectF(234.51875, 2, 44, 18);
}

// Only the marker under test gets its point and text, chosen by `warm`; the same flag then selects
// which ring and label are read back.
void BildAnsichtTest::markenSitzenAmBildpunkt() {
    QFETCH(QSize, groesse);
    QFETCH(int, drehungen);
    QFETCH(bool, spiegeln);
    QFETCH(QSize, bitmap);
    QFETCH(bool, warm);
    QFETCH(Punkt, punkt);
    QFETCH(QString, text);
    QFETCH(QRectF, bild);
    QFETCH(QPointF, ring);
    QFETCH(QRectF, etikett);

    BildAnsicht ansicht(nullptr);
    ansicht.resize(groesse);
    Anzeigebild a = anzeige(einfarbig(bitmap.width(), bitmap.height(), grundfarbe));
    (warm ? a.warm : a.kalt) = punkt;
    (warm ? a.warmText : a.kaltText) = text.toStdString();
    ansicht.zeigen(a, darstellung(drehungen, spiegeln));

    QCOMPARE(ansicht.bildRechteck(), bild);
    QCOMPARE(ansicht.ringMitte(warm), std::optional(ring));
    QCOMPARE(ansicht.etikett(warm), std::optional(etikett));
}

// The picture is passed in only once, so the new positions after the second resize must come from
// the view's own reaction to it.
void BildAnsichtTest::groessenaenderungRechnetNeu() {
    BildAnsicht ansicht(nullptr);
    ansicht.resize(800, 300);
    ansicht.show();
    // Qt holds back the resize events of a hidden widget until it is shown. With the window
    // exposed, the later resize() reaches the view at once.
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    Anzeigebild a = flach();
    a.warm = {0, 0};
    ansicht.zeigen(a, darstellung());
    QCOMPARE(ansicht.ringMitte(true), std::optional(QPointF(200.78125, 0.78125)));

    // The scale stays 300 / 192 = 1.5625 and only the side margins vanish, so ring and label move
    // left by exactly 200.
    ansicht.resize(400, 300);
    QCOMPARE(ansicht.bildRechteck(), QRectF(0, 0, 400, 300));
    QCOMPARE(ansicht.ringMitte(true), std::optional(QPointF(0.78125, 0.78125)));
    QCOMPARE(ansicht.etikett(true), std::optional(QRectF(21.48125, 2, 44, 18)));
}

// The inverse of the marker placement: from a widget position back to the picture pixel, undoing
// margin, scale, mirroring and rotation. Without `klemmen` a position outside the picture gives
// nothing; with it, the nearest picture pixel.
void BildAnsichtTest::bildpunkt_data() {
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("drehungen");
    QTest::addColumn<bool>("spiegeln");
    QTest::addColumn<QPointF>("wo");
    QTest::addColumn<bool>("klemmen");
    QTest::addColumn<std::optional<Punkt>>("erwartet");

    const QSize breit(800, 300);
    const QSize hoch(300, 400);
    QTest::newRow("Vierteldrehung, oben links")
        << hoch << 1 << false << QPointF(0, 0) << false << std::optional(Punkt(0, 191));
    QTest::newRow("Vierteldrehung, unten rechts")
        << hoch << 1 << false << QPointF(299.5, 399.5) << false << std::optional(Punkt(255, 0));
    QTest::newRow("oben links") << breit << 0 << false << QPointF(200, 0) << false
                                << std::optional(Punkt(0, 0));
    // 1.5625 / 1.5625 is exactly 1, so a border position belongs to the pixel that begins there.
    // In the next row 1.5 / 1.5625 = 0.96 still rounds down to 0.
    QTest::newRow("Pixelgrenze gehört zum nächsten")
        << breit << 0 << false << QPointF(201.5625, 1.5625) << false << std::optional(Punkt(1, 1));
    QTest::newRow("knapp davor") << breit << 0 << false << QPointF(201.5, 1.5) << false
                                 << std::optional(Punkt(0, 0));
    // (600 − 200) / 1.5625 = 256 is one past the last column. The far edges still count as inside,
    // so the result has to be limited to 255 and 191 even without clamping.
    QTest::newRow("rechte untere Kante zählt noch")
        << breit << 0 << false << QPointF(600, 300) << false << std::optional(Punkt(255, 191));
    QTest::newRow("gespiegelt") << breit << 0 << true << QPointF(200, 0) << false
                                << std::optional(Punkt(255, 0));
    QTest::newRow("halbe Drehung") << breit << 2 << false << QPointF(200, 0) << false
                                   << std::optional(Punkt(255, 191));
    QTest::newRow("Rand") << breit << 0 << false << QPointF(100, 150) << false << std::optional<Punkt>();
    QTest::newRow("knapp rechts daneben")
        << breit << 0 << false << QPointF(600.01, 150) << false << std::optional<Punkt>();
    QTest::newRow("Rand geklemmt") << breit << 0 << false << QPointF(100, 150) << true
                                   << std::optional(Punkt(0, 96));
    // The column is held at 255 while the row is still computed as usual: 10 / 1.5625 = 6.4, which
    // gives row 6.
    QTest::newRow("rechts geklemmt") << breit << 0 << false << QPointF(700, 10) << true
                                     << std::optional(Punkt(255, 6));
    QTest::newRow("über der Ansicht geklemmt")
        << breit << 0 << false << QPointF(300, -20) << true << std::optional(Punkt(64, 0));
    // Such values do not fit into an int, and converting them unclamped would be undefined
    // behaviour. The limit has to be applied while the position is still a floating-point number.
    QTest::newRow("weit draußen geklemmt")
        << breit << 0 << false << QPointF(-1e30, 1e30) << true << std::optional(Punkt(0, 191));
    // A view without width has no picture pixel to clamp to, so the answer stays empty even with
    // clamping.
    QTest::newRow("ohne Fläche") << QSize(0, 100) << 0 << false << QPointF(0, 50) << true
                                 << std::optional<Punkt>();
}

void BildAnsichtTest::bildpunkt() {
    QFETCH(QSize, groesse);
    QFETCH(int, drehungen);
    QFETCH(bool, spiegeln);
    QFETCH(QPointF, wo);
    QFETCH(bool, klemmen);
    QFETCH(std::optional<Punkt>, erwartet);

    BildAnsicht ansicht(nullptr);
    ansicht.resize(groesse);
    ansicht.zeigen(flach(), darstellung(drehungen, spiegeln));
    QCOMPARE(ansicht.bildpunkt(wo, klemmen), erwartet);
}

// A free mouse over the margin reports an empty position, while a drag into the margin or beyond
// the view reports the nearest edge pixel. For (301, 500) that is column (301 − 50) / 2 = 125 and
// the last row, 191.
void BildAnsichtTest::mausMeldetBildpunkte_data() {
    QTest::addColumn<bool>("gezogen");
    QTest::addColumn<QPoint>("wo");
    QTest::addColumn<std::optional<Punkt>>("erwartet");

    QTest::newRow("im Bild") << false << mitteVon({64, 96}) << std::optional(Punkt(64, 96));
    QTest::newRow("im Rand links") << false << QPoint(20, 150) << std::optional<Punkt>();
    QTest::newRow("im Rand rechts") << false << QPoint(590, 10) << std::optional<Punkt>();
    QTest::newRow("gezogen im Bild") << true << mitteVon({3, 7}) << std::optional(Punkt(3, 7));
    QTest::newRow("gezogen in den Rand links") << true << QPoint(20, 151) << std::optional(Punkt(0, 75));
    QTest::newRow("gezogen in den Rand rechts") << true << QPoint(590, 11) << std::optional(Punkt(255, 5));
    QTest::newRow("gezogen unter die Ansicht") << true << QPoint(301, 500) << std::optional(Punkt(125, 191));
}

void BildAnsichtTest::mausMeldetBildpunkte() {
    QFETCH(bool, gezogen);
    QFETCH(QPoint, wo);
    QFETCH(std::optional<Punkt>, erwartet);

    Mitschrift mitschrift;
    BildAnsicht ansicht(nullptr);
    mitschrift.verbinden(ansicht);
    ansicht.resize(mausGroesse);
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    ansicht.zeigen(flach(), darstellung());

    if (gezogen) {
        // A move event names no button of its own; the button held during the move is passed last.
        // That held button makes the view clamp the position.
        mausEreignis(ansicht, QEvent::MouseMove, wo, Qt::NoButton, Qt::LeftButton);
    } else {
        QTest::mouseMove(&ansicht, wo);
    }
    // Calling back() on an empty vector is undefined, so a missing report has to stop the test
    // here.
    QVERIFY(!mitschrift.maus.empty());
    QCOMPARE(mitschrift.maus.back(), erwartet);
    QVERIFY(mitschrift.linien.empty());
}

void BildAnsichtTest::verlassenMeldetNichts() {
    Mitschrift mitschrift;
    BildAnsicht ansicht(nullptr);
    mitschrift.verbinden(ansicht);
    ansicht.resize(mausGroesse);
    ansicht.zeigen(flach(), darstellung());
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({5, 5}), Qt::NoButton, Qt::NoButton);
    QCOMPARE(mitschrift.maus, (std::vector<std::optional<Punkt>>{Punkt(5, 5)}));

    // Leaving the view must produce one empty report after the last position, so that a listener
    // can drop the value it shows for the mouse.
    QEvent verlassen(QEvent::Leave);
    QApplication::sendEvent(&ansicht, &verlassen);
    QCOMPARE(mitschrift.maus, (std::vector<std::optional<Punkt>>{Punkt(5, 5), std::nullopt}));

    // Without callbacks nothing is reported, and nothing breaks.
    ansicht.maus = nullptr;
    ansicht.linieGezogen = nullptr;
    QApplication::sendEvent(&ansicht, &verlassen);
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({6, 6}), Qt::NoButton, Qt::NoButton);
    QCOMPARE(mitschrift.maus.size(), 2U);
}

// A line is reported only once the mouse is at least four picture pixels from the press in x or in
// y. The larger of the two distances counts, not the length: (7, 7) is about 4.24 from (10, 10),
// yet only 3 on each axis, and gives no line, whereas (14, 12) does.
void BildAnsichtTest::linieFolgtDerVierPixelRegel() {
    Mitschrift mitschrift;
    BildAnsicht ansicht(nullptr);
    mitschrift.verbinden(ansicht);
    ansicht.resize(mausGroesse);
    Anzeigebild a = flach();
    // The shown picture must already carry a line, or dragging reports none;
    // ziehenOhneLinienstart() covers the case without it.
    a.linie = Linienzug({16, 96}, {239, 96});
    ansicht.zeigen(a, darstellung());

    QTest::mousePress(&ansicht, Qt::LeftButton, {}, mitteVon({10, 10}));
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({13, 12}), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(mitschrift.maus.back(), std::optional(Punkt(13, 12)));
    QVERIFY(mitschrift.linien.empty());
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({7, 7}), Qt::NoButton, Qt::LeftButton);
    QVERIFY(mitschrift.linien.empty());

    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({14, 12}), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(mitschrift.linien, (std::vector<Linienzug>{Linienzug({10, 10}, {14, 12})}));
    // Each further move reports a complete line from the original press point, not from the
    // previous end.
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({10, 14}), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(mitschrift.linien.size(), 2U);
    QCOMPARE(mitschrift.linien.back(), Linienzug({10, 10}, {10, 14}));
    // Dragged out of the picture the line ends on its edge.
    mausEreignis(ansicht, QEvent::MouseMove, QPoint(5, 21), Qt::NoButton, Qt::LeftButton);
    // (5, 21) lies left of the picture, so the column is clamped to 0, and the row is 21 / 2 = 10.
    QCOMPARE(mitschrift.linien.back(), Linienzug({10, 10}, {0, 10}));

    // Released, the start is gone: a move with the button held again draws nothing.
    QTest::mouseRelease(&ansicht, Qt::LeftButton, {}, mitteVon({0, 10}));
    // The number of lines is noted after the release, so whatever the release itself may report
    // does not matter here.
    const std::size_t bisher = mitschrift.linien.size();
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({40, 40}), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(mitschrift.linien.size(), bisher);
    QCOMPARE(mitschrift.maus.back(), std::optional(Punkt(40, 40)));
}

void BildAnsichtTest::rechteTasteStoertDasZiehenNicht() {
    Mitschrift mitschrift;
    BildAnsicht ansicht(nullptr);
    mitschrift.verbinden(ansicht);
    ansicht.resize(mausGroesse);
    Anzeigebild a = flach();
    a.linie = Linienzug({16, 96}, {239, 96});
    ansicht.zeigen(a, darstellung());

    // The right button pressed and let go during a drag neither moves its start nor ends it.
    QTest::mousePress(&ansicht, Qt::LeftButton, {}, mitteVon({10, 10}));
    // Had this press replaced the start, the lines below would begin at (30, 30) instead of (10,
    // 10).
    QTest::mousePress(&ansicht, Qt::RightButton, {}, mitteVon({30, 30}));
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({14, 12}), Qt::NoButton,
                 Qt::LeftButton | Qt::RightButton);
    QTest::mouseRelease(&ansicht, Qt::RightButton, {}, mitteVon({14, 12}));
    mausEreignis(ansicht, QEvent::MouseMove, mitteVon({10, 20}), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(&ansicht, Qt::LeftButton, {}, mitteVon({10, 20}));
    QCOMPARE(mitschrift.linien,
             (std::vector<Linienzug>{Linienzug({10, 10}, {14, 12}), Linienzug({10, 10}, {10, 20})}));
}

// Three drags that must not yield a line: the picture carries none, the wrong button is used, or
// the press falls in the margin. In the last case the start is not clamped into the picture,
// unlike the end of a drag.
void BildAnsichtTest::ziehenOhneLinienstart_data() {
    QTest::addColumn<bool>("linie");
    QTest::addColumn<int>("taste");
    QTest::addColumn<QPoint>("druck");

    QTest::newRow("ohne Wasserfall") << false << int(Qt::LeftButton) << mitteVon({10, 10});
    QTest::newRow("rechte Taste") << true << int(Qt::RightButton) << mitteVon({10, 10});
    QTest::newRow("Druck im Rand") << true << int(Qt::LeftButton) << QPoint(20, 21);
}

void BildAnsichtTest::ziehenOhneLinienstart() {
    QFETCH(bool, linie);
    QFETCH(int, taste);
    QFETCH(QPoint, druck);
    const auto t = static_cast<Qt::MouseButton>(taste);

    Mitschrift mitschrift;
    BildAnsicht ansicht(nullptr);
    mitschrift.verbinden(ansicht);
    ansicht.resize(mausGroesse);
    Anzeigebild a = flach();
    if (linie) {
        a.linie = Linienzug({16, 96}, {239, 96});
    }
    ansicht.zeigen(a, darstellung());

    QTest::mousePress(&ansicht, t, {}, druck);
    // Both targets are ten or more picture pixels from (10, 10) in x, so the four-pixel rule
    // cannot be the reason that no line appears. The position must still be reported for each
    // move.
    for (const Punkt ziel : {Punkt(20, 20), Punkt(60, 10)}) {
        mausEreignis(ansicht, QEvent::MouseMove, mitteVon(ziel), Qt::NoButton, t);
        QCOMPARE(mitschrift.maus.back(), std::optional(ziel));
    }
    QTest::mouseRelease(&ansicht, t, {}, mitteVon({60, 10}));
    QVERIFY(mitschrift.linien.empty());
}

void BildAnsichtTest::glattWaehltDieVergroesserung_data() {
    QTest::addColumn<bool>("glatt");
    QTest::newRow("nächster Nachbar") << false;
    QTest::newRow("linear") << true;
}

void BildAnsichtTest::glattWaehltDieVergroesserung() {
    QFETCH(bool, glatt);

    // A 4 × 3 chessboard in a 400 × 300 view: every field is 100 × 100 widget pixels.
    BildAnsicht ansicht(nullptr);
    ansicht.resize(400, 300);
    Darstellung d = darstellung();
    // Markers would paint over the picture, and the pixels measured here must come from the
    // chessboard alone.
    d.marken = false;
    d.glatt = glatt;
    ansicht.zeigen(
        anzeige(test::bitmap(4, 3, [](int x, int y) { return (x + y) % 2 == 0 ? Qt::black : Qt::white; })),
        d);
    const QImage bild = ansicht.grab().toImage();

    // The field's middle is its own colour either way; the pixels at the border between two
    // fields are mixed only when scaled linearly.
    QVERIFY(qGray(bild.pixel(50, 50)) <= 5);
    QVERIFY(qGray(bild.pixel(150, 50)) >= 250);
    int gemischt = 0;
    // The black and the white field meet at x = 100, so these four columns lie on both sides of
    // the border. A grey between 10 and 245 counts as mixed, which leaves room for small rounding
    // errors in black and white.
    for (const int x : {98, 99, 100, 101}) {
        const int grau = qGray(bild.pixel(x, 50));
        if (grau > 10 && grau < 245) {
            ++gemischt;
        }
    }
    if (glatt) {
        QVERIFY(gemischt >= 2);
    } else {
        QCOMPARE(gemischt, 0);
        QCOMPARE(pixel(bild, 99, 50), rgb(Qt::black));
        QCOMPARE(pixel(bild, 100, 50), rgb(Qt::white));
    }
}

// With scale 2 and a margin of 50, marker points map to odd widget coordinates: warm (50, 50) to
// (151, 101), cold (150, 150) to (351, 301) and the crosshair (150, 50) to (351, 101). The sampled
// pixels follow from these centres.
void BildAnsichtTest::gemaltWirdWasGezeigtIst() {
    BildAnsicht ansicht(nullptr);
    ansicht.resize(mausGroesse);
    Anzeigebild a = flach(); // warm at (50, 50), cold at (150, 150)
    a.linie = Linienzug({10, 100}, {40, 100});
    a.fadenkreuz = Punkt(150, 50);
    ansicht.zeigen(a, darstellung());
    const QImage bild = ansicht.grab().toImage();
    QCOMPARE(bild.size(), mausGroesse);

    // The first two samples lie in the black margins to the left and right, the next two on bare
    // picture, one of them just inside its top left corner.
    QCOMPARE(pixel(bild, 10, 200), rgb(Qt::black));
    QCOMPARE(pixel(bild, 601, 10), rgb(Qt::black));
    QCOMPARE(pixel(bild, 300, 250), rgb(grundfarbe));
    QCOMPARE(pixel(bild, 52, 2), rgb(grundfarbe));

    // The right-hand ticks: from 9 to 18 pixels right of the centre, 2 wide on its row. The warm
    // centre is at (151, 101), the cold one at (351, 301).
    QCOMPARE(pixel(bild, 164, 100), rgb(Farben::rot));
    QCOMPARE(pixel(bild, 164, 101), rgb(Farben::rot));
    QCOMPARE(pixel(bild, 138, 100), rgb(Farben::rot));
    QCOMPARE(pixel(bild, 364, 300), rgb(Farben::blau));
    // Right above the tick lies the halo, dark over the picture.
    QVERIFY(qGray(bild.pixel(164, 99)) < qGray(rgb(grundfarbe)) / 2);

    // The label's ground darkens the picture to 40 %.
    const std::optional<QRectF> etikett = ansicht.etikett(true);
    QVERIFY(etikett);
    const QColor unterEtikett =
        bild.pixelColor(static_cast<int>(etikett->left()) + 2, static_cast<int>(etikett->center().y()));
    // The sample, two pixels in from the label's left edge, is meant to hit the ground beside the
    // text. The tolerance of 2 absorbs rounding when the colours are blended.
    QVERIFY(qAbs(unterEtikett.green() - grundfarbe.green() * 0.4) <= 2);
    QVERIFY(qAbs(unterEtikett.red() - grundfarbe.red() * 0.4) <= 2);

    // The line runs along row 201 from x = 71: dashes of 6 pixels with gaps of 3.
    QCOMPARE(pixel(bild, 82, 200), rgb(Farben::gelb));
    // From x = 71 the first dash ends at 77 and the second runs from 80 to 86. So 82 is yellow, 78
    // falls in the gap, and 91 lies in the third dash, from 89 to 95.
    QCOMPARE(pixel(bild, 78, 200), rgb(grundfarbe));
    QCOMPARE(pixel(bild, 91, 201), rgb(Farben::gelb));

    // The crosshair's right arm, 1.5 wide about row 101 from x = 354: mostly white.
    QVERIFY(qGray(bild.pixel(358, 100)) > 180);
    // An arm 1.5 wide about 351 spans 350.25 to 351.75 and covers three quarters of this pixel
    // column. That is why the check asks for a light grey and not for pure white.
    QVERIFY(qGray(bild.pixel(351, 94)) > 180);
    // Its centre stays free.
    QCOMPARE(pixel(bild, 351, 101), rgb(grundfarbe));
}

// The view owns its receiver, and results reach it later through the post box. A result that is
// still waiting when the view dies must be run without touching the destroyed view.
void BildAnsichtTest::empfaengerLaeuftMitDerAnsichtAb() {
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    std::weak_ptr<Bildempfaenger> schwach;
    {
        BildAnsicht ansicht(verarbeiter);
        ansicht.resize(mausGroesse);
        // Only a weak pointer is kept, since a shared one would itself keep the receiver alive and
        // spoil the check for its end.
        schwach = ansicht.empfaenger();
        QVERIFY(!schwach.expired());

        verarbeiter->verarbeiten(test::bildMitFlecken({200, 40}, {20, 150}));
        // The processor only posts its result; the view is updated when the post box is worked
        // off. The number returned is the count of jobs run.
        QCOMPARE(post.abarbeiten(), 1U);
        // (200, 40) maps to 50 + 2 · 200 + 1 = 451 and 2 · 40 + 1 = 81. The red tick sampled below
        // lies 13 pixels to the right of that centre.
        QCOMPARE(ansicht.ringMitte(true), std::optional(QPointF(451, 81)));
        QCOMPARE(ansicht.ringMitte(false), std::optional(QPointF(91, 301)));
        const QImage bild = ansicht.grab().toImage();
        QCOMPARE(pixel(bild, 464, 80), rgb(Farben::rot));

        // Posted while the view lives, run after it is gone.
        verarbeiter->verarbeiten(test::bildMitFlecken({100, 40}, {20, 150}));
    }
    QVERIFY(schwach.expired());
    // The waiting job still counts and runs although its receiver is gone; it just has nobody to
    // deliver to. The processor also has to go on working for the picture after it.
    QCOMPARE(post.abarbeiten(), 1U);
    verarbeiter->verarbeiten(test::bildMitFlecken({100, 40}, {20, 150}));
    QCOMPARE(post.abarbeiten(), 1U);
}

} // namespace glimmwarte

QTEST_MAIN(glimmwarte::BildAnsichtTest)
#include "BildAnsichtTest.moc"
