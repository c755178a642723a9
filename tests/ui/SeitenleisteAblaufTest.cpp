/*
 * Checks that the sidebar's texts, symbols and switches follow the studio while it records, plays
 * a file or is refused a sound output. Each slot builds its own `Bett`, so no studio or widget
 * carries over; only the default locale is shared. `TEIL` fetches the widgets by name, the slot
 * then clicks them or calls the studio, and compares what the sidebar shows. Changes that come
 * through the event loop are awaited with `warteAuf`, and the running time is tested on a clock
 * the slot moves itself.
 */
#include "Seitenleistenbett.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"
#include "ui/Umbruchtext.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <memory>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

/// The sidebar's recording and source rows: the running recording, the source's state and its way
/// back to the camera, and the tone's line when there is no sound output.
class SeitenleisteAblaufTest : public QObject {
    Q_OBJECT

private slots:
    // Set before a `Bett` exists, so texts formatted with the default locale do not depend on the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void aufnahmeSperrtRohdatenUndZaehlt() {
        Bett b;
        Studio& st = b.studio();
        TEIL(QPushButton, video, b, "video");
        TEIL(QLabel, text, b, "videoText");
        TEIL(QLabel, zeit, b, "laufzeit");
        TEIL(QLabel, symbol, b, "videoSymbol");
        TEIL(QCheckBox, roh, b, "roh");
        TEIL(Umbruchtext, meldung, b, "meldung");
        TEIL(QTimer, takt, b, "laufzeitTakt");
        QCOMPARE(text->text(), "Video aufnehmen");
        QVERIFY(!b.sichtbar(zeit));
        QVERIFY(!takt->isActive());
        QVERIFY(roh->isEnabled());
        QCOMPARE(roh->toolTip(),
                 "Speichert zusätzlich alle Kamerabilder mit Kennzeile (.yuyv, etwa 150 MB je "
                 "Minute). Glimmwarte kann sie später wieder abspielen.");
        QVERIFY(!symbol->pixmap().isNull());

        b.bilder(1);
        // The spy sits on the shared action, not on the button: the click must go through the
        // command, and exactly once.
        QSignalSpy videos(b.befehle->video, &QAction::triggered);
        video->click();
        QCOMPARE(videos.count(), 1);
        QVERIFY2(st.aufnahmeSeit().isValid(), qPrintable(st.meldung()));
        QCOMPARE(meldung->text(), "Aufnahme läuft");
        QVERIFY(!roh->isEnabled());
        roh->click();
        QVERIFY2(!st.rohMitschreiben(), "the raw switch rests while recording");
        QCOMPARE(text->text(), "Stopp");
        QVERIFY(b.sichtbar(zeit));
        // The real clock runs here, so any second from 00:00 to 00:09 is accepted.
        QVERIFY2(QRegularExpression("^00:0[0-9]$").match(zeit->text()).hasMatch(), qPrintable(zeit->text()));
        // A changing time must not jitter: a fixed-pitch face, every character one width.
        const QFontMetricsF masse(zeit->font());
        // Digits often share one width in proportional faces too; the narrow `i` and the wide `M`
        // tell a fixed-pitch face apart.
        for (const QChar ziffer : QStringLiteral("0123456789:iM")) {
            QCOMPARE(masse.horizontalAdvance(ziffer), masse.horizontalAdvance(QLatin1Char('1')));
        }
        QVERIFY(takt->isActive());
        QVERIFY2(ganzRot(symbol->pixmap()), "the stop symbol is red");

        b.bilder(5);
        video->click();
        QVERIFY(!st.aufnahmeSeit().isValid());
        QCOMPARE(text->text(), "Video aufnehmen");
        QVERIFY(!b.sichtbar(zeit));
        QVERIFY(!takt->isActive());
        QVERIFY(roh->isEnabled());
        QVERIFY(!ganzRot(symbol->pixmap()));
        // Saving ends after the click has returned. Waiting for any message other than the one
        // about the recording lets a failure end the wait too, and the next check then prints it.
        QVERIFY(warteAuf([&] { return !st.meldung().startsWith("Aufnahme"); }, 60));
        QVERIFY2(st.meldung().startsWith("Video gesichert: "), qPrintable(st.meldung()));
        QCOMPARE(meldung->voll(), st.meldung());
    }

    // The time shown is the whole seconds since the start, each from the moment it is reached:
    // every tick aims at the next whole second, however early or late the last one came.
    void laufzeitZaehltGanzeSekunden() {
        // The clock must outlive the `Bett`, whose function reads it by reference. It starts 300
        // ms past a whole second, so counting from the start and following the clock's own seconds
        // give different results.
        QDateTime jetzt(QDate(2027, 1, 2), QTime(12, 2, 7, 300));
        Bett b({{"GLIMMWARTE_TEST", "1"}}, [&jetzt] { return jetzt; });
        TEIL(QLabel, zeit, b, "laufzeit");
        TEIL(QTimer, takt, b, "laufzeitTakt");
        b.bilder(1);
        b.studio().aufnahmeStarten();
        const QDateTime start = b.studio().aufnahmeSeit();
        QCOMPARE(start, jetzt);
        QCOMPARE(zeit->text(), "00:00");
        // How late each tick comes after the moment it was set for; -1 is a tick a little early.
        const int verspaetungen[] = {0, 0, 300, 0, 999, -1, 0, 40, 0, 1, 0};
        // The last number shown. The ticks come 1000, 2000, 3300, 4000, 5999, 5999, 6000, 7040,
        // 8000, 9001 and 10000 ms after the start, so it runs 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10.
        qint64 gezeigt = 0;
        for (const int spaet : verspaetungen) {
            QVERIFY(takt->isActive());
            // When the next tick is due, counted from the start: after the one at 3300 the
            // interval must be 700, giving 4000. An interval of 0 would fire again at once, one
            // above 1000 would miss a second.
            const qint64 geplant = start.msecsTo(jetzt) + takt->interval();
            QVERIFY2(geplant % 1000 == 0 && takt->interval() > 0 && takt->interval() <= 1000,
                     qPrintable(QString("next tick at %1 ms").arg(geplant)));
            jetzt = jetzt.addMSecs(takt->interval() + spaet);
            // Raises the signal by hand, so the slot waits no real time; `QTimer::timeout` is a
            // private signal that other code cannot emit directly.
            QMetaObject::invokeMethod(takt, "timeout");
            const qint64 sekunden = start.msecsTo(jetzt) / 1000;
            QCOMPARE(zeit->text(), laufzeitText(sekunden));
            QVERIFY2(sekunden - gezeigt <= 1, "no number is skipped");
            gezeigt = sekunden;
        }
        QVERIFY(gezeigt >= 9);
        QCOMPARE(takt->timerType(), Qt::PreciseTimer);
        b.studio().aufnahmeStoppen();
        QVERIFY(!takt->isActive());
    }

    // A long recording name in the state row: shortened in the middle, whole in the tooltip, and
    // never over its label or out of the column.
    void langerNameImZustand() {
        // Declared before the `Bett` and therefore destroyed after it, as the source plays a file
        // from this folder.
        TempOrdner quelle;
        const std::string name = "Glimmwarte_Video_2027-01-02_12-02-07_aus_der_Werkstatt_am_Nordfenster.yuyv";
        aufnahmeSchreiben(quelle / name, 20, [](int n) { return szenenRahmen(n); });
        Bett b({{"GLIMMWARTE_TEST", "1"}, {"GLIMMWARTE_QUELLE", pfadText(quelle / name)}});
        TEIL(QLabel, zustand, b, "zustand");
        TEIL(QGroupBox, gruppe, b, "quelle");
        // The text is shortened to the label's real width, which is settled only once the page is
        // shown and laid out.
        b.seite().show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.seite()));
        b.studio().starten();
        QVERIFY(warteAuf([&] { return b.studio().zustand().art() == QuellenZustand::Art::datei; }));
        QTest::qWait(20);
        const QString voll = QString::fromStdString(name);
        QCOMPARE(zustand->toolTip(), voll);
        QVERIFY2(zustand->text().contains("…"), qPrintable(zustand->text()));
        QVERIFY2(zustand->text().startsWith("Glimmwarte_") && zustand->text().endsWith(".yuyv"),
                 qPrintable(zustand->text()));
        QVERIFY(zustand->fontMetrics().horizontalAdvance(zustand->text()) <= zustand->contentsRect().width());
        auto* form = qobject_cast<QFormLayout*>(gruppe->layout());
        QVERIFY(form);
        QWidget* titel = form->labelForField(zustand);
        QVERIFY(titel);
        // `right()` is the last pixel inside a rectangle, so a title ending at 79 beside a state
        // starting at 80 touches it without overlapping.
        QVERIFY(titel->geometry().right() < zustand->geometry().left());
        QVERIFY(zustand->geometry().right() <= gruppe->contentsRect().right());
    }

    void zurueckZurKameraNurOhneTestmodus() {
        TempOrdner quelle;
        aufnahmeSchreiben(quelle / "quelle.yuyv", 20, [](int n) { return szenenRahmen(n); });
        for (const bool testmodus : {true, false}) {
            Umgebung umgebung{{"GLIMMWARTE_QUELLE", pfadText(quelle / "quelle.yuyv")}};
            if (testmodus) {
                umgebung.emplace("GLIMMWARTE_TEST", "1");
            }
            Bett b(umgebung);
            QCOMPARE(b.studio().testmodus(), testmodus);
            TEIL(QPushButton, zurueck, b, "zurueckZurKamera");
            TEIL(QLabel, zustand, b, "zustand");
            QVERIFY(!b.sichtbar(zurueck));
            QCOMPARE(zustand->text(), "sucht …");
            b.studio().starten();
            QVERIFY(warteAuf([&] { return b.studio().zustand().art() == QuellenZustand::Art::datei; }));
            QCOMPARE(zustand->text(), "quelle.yuyv");
            QCOMPARE(zurueck->text(), "Zurück zur Kamera");
            QCOMPARE(b.sichtbar(zurueck), !testmodus);
            if (testmodus) {
                // Even a press that reaches it keeps the recording playing.
                const auto vorher = b.studio().quelle();
                // `click()` also works on a hidden button, so hiding it is not enough to keep the
                // source.
                zurueck->click();
                QCOMPARE(b.studio().quelle(), vorher);
            }
        }
    }

    void ohneTonausgangSchaltetSichDerTonAus() {
        Bett b(Umgebung{});
        TEIL(QCheckBox, ton, b, "ton");
        TEIL(QLabel, zeile, b, "tonText");
        Studio& st = b.studio();
        // Makes the tone output refuse with this text. The refusal may arrive later than the
        // click, hence the wait until the studio has switched the tone off again.
        b.a->ton->ablehnung = "Device unavailable";
        ton->click();
        QVERIFY(warteAuf([&] { return !st.ton(); }, 5));
        QVERIFY(!ton->isChecked());
        QVERIFY(b.sichtbar(zeile));
        QCOMPARE(zeile->text(), "Kein Tonausgang: Device unavailable");
        // The readouts, which carry no frequency now, leave the reason standing.
        b.bilder(1);
        st.zahlenAuffrischen();
        QCOMPARE(zeile->text(), "Kein Tonausgang: Device unavailable");

        // A new try that works shows the tone's own line again.
        b.a->ton->ablehnung.reset();
        ton->click();
        st.tonAbwarten();
        QCoreApplication::processEvents();
        QVERIFY(st.ton());
        QVERIFY(zeile->text().startsWith("Je wärmer"));
        ton->click();
        // Switched off by hand, the line goes, whereas after the refusal it stayed to give the
        // reason.
        QVERIFY(!b.sichtbar(zeile));
    }

    void zurueckZurKameraSolangeEineDateiSpielt() {
        TempOrdner quelle;
        aufnahmeSchreiben(quelle / "gut.yuyv", 4, [](int n) { return szenenRahmen(n); });
        // No test mode and no file in the environment: the camera is the source, and the way back
        // to it is not barred.
        Bett b(Umgebung{});
        TEIL(QPushButton, zurueck, b, "zurueckZurKamera");
        TEIL(QLabel, meldung, b, "meldung");
        Studio& st = b.studio();
        st.starten();
        QVERIFY(!b.sichtbar(zurueck));
        // Offered as soon as the file plays, before its state has come through the event loop.
        QVERIFY(st.quelleWechseln(std::make_shared<DateiQuelle>(quelle / "gut.yuyv")));
        // The slot has run no event loop since the change, so the button cannot depend on the
        // state awaited next.
        QVERIFY(b.sichtbar(zurueck));
        QVERIFY(warteAuf([&] { return st.zustand() == QuellenZustand::datei("gut.yuyv"); }));
        QVERIFY(b.sichtbar(zurueck));
        // A file that cannot play changes nothing but the message.
        QVERIFY(!st.quelleWechseln(std::make_shared<DateiQuelle>(quelle / "fehlt.yuyv")));
        QCOMPARE(meldung->text(), "fehlt.yuyv gibt es nicht");
        QVERIFY(b.sichtbar(zurueck));
        zurueck->click();
        QVERIFY(std::dynamic_pointer_cast<KameraQuelle>(st.quelle()));
        QVERIFY(!b.sichtbar(zurueck));
    }
};

QTEST_MAIN(SeitenleisteAblaufTest)
#include "SeitenleisteAblaufTest.moc"
