/*
 * Holds the program's own text drawing against Qt's, pixel by pixel, and then counts the work it
 * does. The first two cases draw the same text both ways into images and demand equality, which
 * needs identical font, colours, size and alignment on both sides. The other two keep a widget on
 * screen, change its text and watch two counters: how often text was shaped, and how often the
 * surrounding column was asked for a new layout.
 */
#include "ui/Textfeld.h"
#include "Hilfen.h"
#include "ui/Halter.h"
#include "ui/Textsatz.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace glimmwarte;
using namespace glimmwarte::test;

/// A Textfeld against the QLabel it stands in for: the same hints and the same pixels; and a
/// wrapped one held in a column, whose layout it asks for only when its lines change.
class TextfeldTest : public QObject {
    Q_OBJECT

    /// Both labels alike: text, alignment, wrapping, style sheet and a frame's indent.
    static void einrichten(QLabel& l, const QString& text, int ausrichtung, bool umbruch, const QString& stil,
                           int einzug) {
        // Without this QLabel would guess from the text whether it is rich text, and could take
        // another path for drawing it.
        l.setTextFormat(Qt::PlainText);
        // -1 is also QLabel's own default indent, so these rows leave frame and indent untouched.
        if (einzug != -1) {
            l.setFrameStyle(QFrame::Box);
            l.setIndent(einzug);
        }
        l.setAlignment(Qt::Alignment(ausrichtung));
        l.setWordWrap(umbruch);
        l.setStyleSheet(stil);
        l.setText(text);
        // Neither widget has been shown yet. Polishing applies the style sheet now, before hints
        // are read that depend on its font and padding.
        l.ensurePolished();
    }

    /// Until the posted layout requests, which post those of the parents, are all handled.
    static void ruhen() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

private slots:
    void wieEinLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ausrichtung");
        QTest::addColumn<bool>("umbruch");
        QTest::addColumn<QString>("stil");
        QTest::addColumn<QSize>("groesse");
        // Anything but -1 draws a box around the label and indents its text so far.
        QTest::addColumn<int>("einzug");
        const int mitte = Qt::AlignCenter;
        const int rechts = Qt::AlignRight | Qt::AlignVCenter;
        const int links = Qt::AlignLeft | Qt::AlignVCenter;
        const QString tonText =
            "Je wärmer unter dem Fadenkreuz, desto höher der Ton (180–1440 Hz). Ohne Maus im "
            "Bild gilt die Bildmitte. Jetzt 523 Hz.";
        QTest::newRow("Zahl mittig") << "1203" << mitte << false << "color: white;" << QSize(62, 20) << -1;
        QTest::newRow("Grad mittig") << "-12,4 °C" << mitte << false << "" << QSize(61, 17) << -1;
        QTest::newRow("Zähler links") << "Bild 180 von 250" << links << false << "" << QSize(140, 23) << -1;
        QTest::newRow("Zeit rechts") << "00:07,2 / 00:10,0" << rechts << false << "" << QSize(151, 24) << -1;
        // Text larger than its label: the clipped part has to be cut at the same pixels.
        QTest::newRow("zu schmal") << "00:07,2 / 00:10,0" << mitte << false << "" << QSize(40, 9) << -1;
        QTest::newRow("leer") << "" << mitte << false << "" << QSize(30, 20) << -1;
        QTest::newRow("mit Polster")
            << "+30" << mitte << false
            << "color: white; background: rgba(0, 0, 0, 150); border-radius: 3px; padding: 0 2px;"
            << QSize(31, 19) << -1;
        QTest::newRow("Marke") << "vor 10 s" << links << false
                               << "color: white; background: rgba(0, 0, 0, 128); padding: 4px;"
                               << QSize(60, 25) << -1;
        // Margin and padding both narrow the lines: of 300 pixels, 2 · 24 go to the margin and 2 ·
        // 10 to the padding, which leaves 232 for the wrapped text.
        QTest::newRow("Meldung")
            << "Foto gesichert: Glimmwarte 2027-01-02 22-31-05.png" << mitte << true
            << "color: white; background: #cc202020; border-radius: 8px; padding: 6px 10px;"
               " margin: 0 24px 16px 24px;"
            << QSize(300, 90) << -1;
        QTest::newRow("umbrochen") << tonText << links << true << "" << QSize(230, 90) << -1;
        QTest::newRow("umbrochen oben")
            << tonText << int(Qt::AlignLeft | Qt::AlignTop) << true << "" << QSize(181, 130) << -1;
        QTest::newRow("umbrochen mittig") << tonText << mitte << true << "" << QSize(200, 101) << -1;
        // A negative indent other than -1 gives the box but leaves the distance to QLabel, which
        // takes half the width of an x once there is a frame. The 7 in the next row sets it
        // outright.
        QTest::newRow("gerahmt links") << "Bild 180 von 250" << links << false << "" << QSize(150, 30) << -2;
        QTest::newRow("gerahmt eingerückt rechts") << "1203" << rechts << false << "" << QSize(70, 30) << 7;
        QTest::newRow("gerahmt umbrochen")
            << tonText << int(Qt::AlignLeft | Qt::AlignTop) << true << "" << QSize(200, 120) << -2;
        // The line break in the text makes two lines even though wrapping is off.
        QTest::newRow("Zeilenwechsel") << "Stopp\n12:04" << mitte << false << "" << QSize(80, 50) << -1;
    }
    void wieEinLabel() {
        QFETCH(QString, text);
        QFETCH(int, ausrichtung);
        QFETCH(bool, umbruch);
        QFETCH(QString, stil);
        QFETCH(QSize, groesse);
        QFETCH(int, einzug);
        QLabel label;
        Textfeld feld;
        einrichten(label, text, ausrichtung, umbruch, stil, einzug);
        einrichten(feld, text, ausrichtung, umbruch, stil, einzug);
        // Heights are compared for widths the label does not have, 0 included, since a layout may
        // ask for any width before it settles on one.
        for (const int breite : {0, 60, 181, 270}) {
            QCOMPARE(feld.heightForWidth(breite), label.heightForWidth(breite));
        }
        QCOMPARE(feld.sizeHint(), label.sizeHint());
        QCOMPARE(feld.minimumSizeHint(), label.minimumSizeHint());
        label.resize(groesse);
        feld.resize(groesse);
        // `grab` renders a widget without showing it, so no window system takes part in the
        // comparison.
        const QImage erwartet = label.grab().toImage();
        QCOMPARE(feld.grab().toImage(), erwartet);
        // Drawn by its own steps, not handed to QLabel.
        QCOMPARE(feld.vorbereitungen() > 0, !text.isEmpty());
        // The same label, its text changed after its first paint.
        feld.setText(text + "9");
        feld.grab();
        feld.setText(text);
        QCOMPARE(feld.grab().toImage(), erwartet);
    }

    // A caption on a rectangle of fractional place and size, as the picture's markers have them:
    // the same pixels as QPainter::drawText, also where it does not fit.
    void satzWieDrawText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("feld");
        QTest::addColumn<int>("ausrichtung");
        QTest::newRow("Marke") << "34,5 °C" << QRectF(10.37, 7.81, 68.4, 18) << int(Qt::AlignCenter);
        QTest::newRow("Stufen") << "1203" << QRectF(3.5, 2.25, 44, 18) << int(Qt::AlignCenter);
        // The box is only 9.7 pixels high for 13 pixel type, so the text sticks out and its
        // placement by the centre has to agree beyond the edges.
        QTest::newRow("zu schmal") << "-12,4 °C" << QRectF(20.6, 4.4, 21.3, 9.7) << int(Qt::AlignCenter);
        QTest::newRow("rechts unten")
            << "Bild 180 von 250" << QRectF(1.7, 0.5, 150.2, 40.9) << int(Qt::AlignRight | Qt::AlignBottom);
    }
    void satzWieDrawText() {
        QFETCH(QString, text);
        QFETCH(QRectF, feld);
        QFETCH(int, ausrichtung);
        // Gives both ways of writing the same image, font and pen; only the function passed in
        // differs.
        const auto malen = [&](const std::function<void(QPainter&)>& schreiben) {
            QImage bild(180, 50, QImage::Format_ARGB32_Premultiplied);
            bild.fill(Qt::transparent);
            QPainter maler(&bild);
            QFont schrift;
            schrift.setPixelSize(13);
            schrift.setBold(true);
            maler.setFont(schrift);
            maler.setPen(QColor(230, 60, 40));
            schreiben(maler);
            // Drawn after the text with whatever state the painter has by then. A pen, brush or
            // offset left changed by the writing would show in this square.
            maler.drawRect(QRect(0, 0, 5, 5));
            return bild;
        };
        const QImage erwartet = malen([&](QPainter& p) { p.drawText(feld, ausrichtung, text); });
        const QImage gezeigt = malen([&](QPainter& p) {
            Textsatz satz(text, p.font());
            // The lines have to be laid out before drawing. Without a limit the text stays on one
            // line, as `drawText` leaves it when no wrapping flag is given.
            satz.umbrechen(Textsatz::unbegrenzt);
            satz.zeichnen(p, feld, ausrichtung);
        });
        QCOMPARE(gezeigt, erwartet);
    }

    // A number that stays shapes nothing at the next paint or hint; a new one shapes once.
    void einSatzJeText() {
        Textfeld feld;
        feld.setAlignment(Qt::AlignCenter);
        feld.resize(62, 20);
        feld.show();
        // A hidden widget does not paint on `repaint`, so without this wait the counts below would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&feld));
        feld.setText("1203");
        // Lets the paint caused by the new text happen first, so that `vorher` already includes
        // its shaping.
        QApplication::processEvents();
        const int vorher = feld.vorbereitungen();
        for (int i = 0; i < 5; ++i) {
            // `repaint` paints at once. Several calls of `update` could be merged into one paint
            // and hide repeated work.
            feld.repaint();
            feld.sizeHint();
            feld.minimumSizeHint();
        }
        QCOMPARE(feld.vorbereitungen(), vorher);
        feld.setText("1204");
        feld.sizeHint();
        feld.repaint();
        // The hint shapes the new text and the paint reuses the result: one more, not two.
        QCOMPARE(feld.vorbereitungen(), vorher + 1);
    }

    void gehaltenNurBeiNeuenZeilen() {
        QWidget spalte;
        // With the column's size fixed, a change of text can only alter how the height is shared
        // out, not the width the text wraps at.
        spalte.setFixedSize(200, 600);
        auto* anordnung = new QVBoxLayout(&spalte);
        auto* feld = new Textfeld;
        feld->setWordWrap(true);
        feld->setText("Jetzt 523 Hz.");
        anordnung->addWidget(new Halter(feld, &spalte));
        auto* darunter = new QLabel("darunter", &spalte);
        anordnung->addWidget(darunter);
        // The stretch takes up all spare height, so the labels keep their own heights and the
        // lower one moves exactly as far as the upper one grows.
        anordnung->addStretch(1);
        spalte.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spalte));
        const int eineZeile = feld->height();
        const int oben = darunter->y();
        // Counting starts after the first layout, so the requests made by building and showing the
        // column are left out.
        Ereigniszaehler layouts(spalte, QEvent::LayoutRequest);

        feld->setText("Jetzt 1440 Hz.");
        ruhen();
        // The new number is wider but still fits on one line, so the height stays and the column
        // must not hear of it at all.
        QCOMPARE(layouts.anzahl, 0);
        QCOMPARE(feld->height(), eineZeile);

        // Three lines: the column makes room for them, and gives it back for one.
        feld->setText("Je wärmer unter dem Fadenkreuz, desto höher der Ton. Ohne Maus im Bild gilt die "
                      "Bildmitte. Jetzt 1440 Hz.");
        ruhen();
        QVERIFY(layouts.anzahl > 0);
        QVERIFY(feld->height() >= 3 * eineZeile);
        QCOMPARE(feld->height(), feld->heightForWidth(feld->width()));
        // If one line were 16 pixels high and the text took 48, the lower label would have to move
        // down by 32.
        QCOMPARE(darunter->y(), oben + feld->height() - eineZeile);
        feld->setText("Jetzt 180 Hz.");
        ruhen();
        QCOMPARE(feld->height(), eineZeile);
        // Back at the exact starting place, so growing and shrinking leave no remainder behind.
        QCOMPARE(darunter->y(), oben);

        // Shown and hidden with its label.
        feld->hide();
        ruhen();
        // The hidden label gives up its row, so the one below moves up past its old place; showing
        // it again has to restore that place exactly.
        QVERIFY(darunter->y() < oben);
        feld->show();
        ruhen();
        QVERIFY(feld->isVisible());
        QCOMPARE(darunter->y(), oben);
    }
};

QTEST_MAIN(TextfeldTest)
#include "TextfeldTest.moc"
