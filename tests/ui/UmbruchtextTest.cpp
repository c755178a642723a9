/*
 * Checks that a label of limited width wraps ordinary text unchanged and shortens just the words
 * too wide for a line. Each data row pairs a text with whether it must be shortened. The test lays
 * it out 200 pixels wide, checks the shown words against the originals, then widens the label to
 * see the full text return.
 */
#include "ui/Umbruchtext.h"

#include <QStringList>
#include <QtTest>

using namespace glimmwarte;

class UmbruchtextTest : public QObject {
    Q_OBJECT

private slots:
    void umbruchtextKuerztNurZuLangeWoerter_data() {
        QTest::addColumn<QString>("voll");
        QTest::addColumn<bool>("gekuerzt");
        QTest::newRow("kurz") << "Aufnahme läuft" << false;
        QTest::newRow("Sätze brechen um") << "Die Farben zeigen wärmer und kälter innerhalb des Bildes, "
                                             "und die Zeile bricht zwischen den Wörtern um."
                                          << false;
        QTest::newRow("Videoname")
            << "Video gesichert: Glimmwarte_Video_2027-01-02_12-02-07_aus_der_Werkstatt.mp4 "
               "(250 Bilder)"
            << true;
        QTest::newRow("Pfad") << "Aufnahme nicht gestartet: /home/nutzer/Videos/Glimmwarte/unterordner/"
                                 "Glimmwarte_Video_2027-01-02_12-02-07.mp4 ist nicht schreibbar"
                              << true;
    }
    void umbruchtextKuerztNurZuLangeWoerter() {
        QFETCH(QString, voll);
        QFETCH(bool, gekuerzt);
        Umbruchtext text;
        text.setFixedWidth(200);
        text.textSetzen(voll);
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QCOMPARE(text.voll(), voll);
        // The shortening may not add or drop a space: equal word counts let the loop further down
        // compare word i with original word i.
        const QStringList woerter = text.text().split(' ');
        QCOMPARE(woerter.size(), voll.split(' ').size());
        for (const QString& wort : woerter) {
            // Word wrap breaks between words, so a word wider than the contents rectangle would be
            // cut off.
            QVERIFY2(text.fontMetrics().horizontalAdvance(wort) <= text.contentsRect().width(),
                     qPrintable(wort));
        }
        QCOMPARE(text.text().contains("…"), gekuerzt);
        QCOMPARE(text.toolTip(), gekuerzt ? voll : QString());
        // Shortened in the middle: the start and the end of every word stay.
        for (qsizetype i = 0; i < woerter.size(); ++i) {
            const QString original = voll.split(' ')[i];
            // For a word of up to three letters, such as "um", both ends are the whole word, so it
            // must be unchanged.
            QVERIFY(woerter[i].startsWith(original.left(3)) && woerter[i].endsWith(original.right(3)));
        }
        QVERIFY(text.wordWrap());
        // Wider, the whole text shows again.
        text.setFixedWidth(2000);
        // Lets the event loop handle what the resize left pending before the text is read.
        QTest::qWait(10);
        QCOMPARE(text.text(), voll);
        QCOMPARE(text.toolTip(), QString());
    }
};

QTEST_MAIN(UmbruchtextTest)
#include "UmbruchtextTest.moc"
