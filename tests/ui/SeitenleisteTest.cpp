/*
 * Checks the sidebar against a studio in both directions: a test clicks or sets a widget and reads
 * the studio, or changes the studio and reads the widget. Widget tests build a Bett of their own,
 * whose sidebar comes into being at the first seite(), sichtbar() or TEIL, so whatever is set on
 * the studio earlier is the state the sidebar starts from. Frames are pushed by hand with
 * bilder(), and zahlenAuffrischen() follows before the numbers on screen are compared. Slots
 * ending in _data fill the rows for the slot of the same name, which runs once per row.
 */
#include "Seitenleistenbett.h"
#include "processing/Differenz.h"
#include "ui/Werkzeugbereich.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <memory>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

namespace {

// Holds a check box's object name with the studio's getter and setter as member pointers, so that
// one test body can drive each switch through (st.*f.lesen)() and (st.*f.setzen)(wert).
struct Schalter {
    const char* name;
    bool (Studio::*lesen)() const;
    void (Studio::*setzen)(bool);
};

// The name serves both as the object name for the lookup and as the row's label in the test
// output. A switch listed here must be enabled in a fresh Bett, because the test clicks it without
// preparing anything.
const Schalter schalterListe[] = {
    {"differenz", &Studio::differenz, &Studio::differenzSetzen},
    {"wasserfallSchalter", &Studio::wasserfall, &Studio::wasserfallSetzen},
    {"superres", &Studio::superres, &Studio::superresSetzen},
    {"ton", &Studio::ton, &Studio::tonSetzen},
    {"roh", &Studio::rohMitschreiben, &Studio::rohMitschreibenSetzen},
    {"strecken", &Studio::strecken, &Studio::streckenSetzen},
    {"glatt", &Studio::glatt, &Studio::glattSetzen},
    {"spiegeln", &Studio::spiegeln, &Studio::spiegelnSetzen},
    {"marken", &Studio::marken, &Studio::markenSetzen},
};

// These texts are compared whole, so a changed word in the sidebar has to be changed here too.
const QString erklaerungNormal =
    "Die Farben zeigen wärmer und kälter innerhalb des Bildes (0 % = kältester, 100 % = wärmster Punkt). "
    "Die Sensorwerte sind noch nicht in °C umgerechnet (Kalibrierung offen).";
const QString erklaerungDifferenz =
    "Im Differenzbild zeigen die Farben die Änderung seit dem Bezug: dunkel = "
    "gleich, rot = wärmer, blau = kälter. Werte in Sensorstufen, noch nicht in °C.";

} // namespace

// No member carries state from one slot to the next, so a slot can be run alone by its name.
class SeitenleisteTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test function.
    void initTestCase() {
        // No translation is installed, so the German source texts show; German number formatting
        // would give "1.234", which the plain numbers must not.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Turns the optional rows on before the sidebar is built, then checks the order of the
    // sections and, from coarse to fine, that the column, each visible child, each word and the
    // video button's row have enough room.
    void abschnitteInDerReihenfolgeUndSchmal() {
        Bett b;
        b.studio().differenzSetzen(true);
        b.studio().wasserfallSetzen(true);
        b.studio().tonSetzen(true);
        // The photo below needs a frame: without one the studio only answers "Noch kein Bild".
        b.bilder(1);
        b.studio().aufnahmeStarten();
        QVERIFY(b.studio().aufnahmeSeit().isValid());
        // The longest message: a file name that cannot wrap.
        QVERIFY(b.studio().foto());
        QVERIFY(fotosAbwarten(b.studio()));
        Seitenleiste& s = b.seite();
        QStringList titel;
        // Walks the layout instead of using findChildren because the order on screen is what
        // counts. For a spacer or nested layout widget() is null, the cast then gives null too,
        // and the item is skipped.
        for (int i = 0; i < s.layout()->count(); ++i) {
            if (auto* gruppe = qobject_cast<QGroupBox*>(s.layout()->itemAt(i)->widget())) {
                titel << gruppe->title();
            }
        }
        QCOMPARE(titel,
                 QStringList({"Wärme", "Werkzeuge", "Aufnahme", "Temperatur", "Darstellung", "Quelle"}));
        QCOMPARE(s.findChild<QGroupBox*>("werkzeuge")->title(), "Werkzeuge");
        s.show();
        // Positions and sizes are measured from here on, and they are settled only once the window
        // is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QCOMPARE(s.width(), 270);
        // With every optional row shown the content still fits the column.
        QVERIFY2(s.layout()->minimumSize().width() <= 270,
                 qPrintable(QString::number(s.layout()->minimumSize().width())));
        for (QWidget* w : s.findChildren<QWidget*>()) {
            if (w->isVisible()) {
                // The point at x = width() lies one past the child's last pixel, so 270 is still
                // inside: a child at 12 may be 258 wide, while 259 would give 271 and fail.
                QVERIFY2(w->mapTo(&s, QPoint(w->width(), 0)).x() <= 270, qPrintable(w->objectName()));
            }
        }
        // Wrapped texts break between words; no single word may be wider than its line.
        for (const QLabel* l : s.findChildren<QLabel*>()) {
            if (!l->isVisible() || !l->wordWrap()) {
                continue;
            }
            // Word wrap cannot help a piece without spaces, so one wider than the label's line
            // would run past its edge.
            for (const QString& wort : l->text().split(' ')) {
                QVERIFY2(l->fontMetrics().horizontalAdvance(wort) <= l->contentsRect().width(),
                         qPrintable(wort));
            }
        }
        // The video button's own row of symbol, word and time is not squeezed.
        for (const QPushButton* k : s.findChildren<QPushButton*>()) {
            // A push button derives its size hint from its own text and icon, not from a layout
            // placed inside it, so the height that layout needs has to be checked separately.
            if (k->layout()) {
                QVERIFY2(k->height() >= k->layout()->minimumSize().height(), qPrintable(k->objectName()));
            }
        }
    }

    void schalterSchreibenUndFolgen_data() {
        QTest::addColumn<int>("fall");
        // The row carries an index into schalterListe, and its label is the object name, so a
        // failure names the switch.
        for (int i = 0; i < int(std::size(schalterListe)); ++i) {
            QTest::newRow(schalterListe[i].name) << i;
        }
    }
    void schalterSchreibenUndFolgen() {
        QFETCH(int, fall);
        const Schalter& f = schalterListe[fall];
        Bett b;
        Studio& st = b.studio();
        // Builds the sidebar while the studio still has its starting values. If the child is
        // missing, the macro leaves the test here, so box is not null below.
        TEIL(QCheckBox, box, b, f.name);
        b.seite().show();
        // click() does nothing on a disabled box, so without this check the failure would show up
        // later as a value that did not change.
        QVERIFY(box->isEnabled());
        // The starting value is read, not assumed, so the test holds for switches that begin on as
        // well as off. Two clicks then cover both directions and end where they began.
        const bool vorher = (st.*f.lesen)();
        QCOMPARE(box->isChecked(), vorher);
        box->click();
        QCOMPARE((st.*f.lesen)(), !vorher);
        QCOMPARE(box->isChecked(), !vorher);
        box->click();
        QCOMPARE((st.*f.lesen)(), vorher);
        // The other way: the studio changes, the switch follows.
        (st.*f.setzen)(!vorher);
        // No event loop runs between the setter and this line, so the box has to follow at once,
        // not through a queued update.
        QCOMPARE(box->isChecked(), !vorher);
        (st.*f.setzen)(vorher);
        QCOMPARE(box->isChecked(), vorher);
    }

    void zeilenFolgenIhremSchalter_data() {
        QTest::addColumn<QString>("schalter");
        QTest::addColumn<QStringList>("zeilen");
        // The object names in the list are the rows that must appear with the switch and go away
        // with it.
        QTest::newRow("differenz") << "differenz"
                                   << QStringList{"bezugZeile", "bezugNeu", "differenzHinweis"};
        QTest::newRow("wasserfall") << "wasserfallSchalter" << QStringList{"wasserfallHinweis"};
        QTest::newRow("superres") << "superres" << QStringList{"stapelText"};
        QTest::newRow("ton") << "ton" << QStringList{"lautstaerkeZeile", "lautstaerke", "tonText"};
    }
    void zeilenFolgenIhremSchalter() {
        QFETCH(QString, schalter);
        QFETCH(QStringList, zeilen);
        Bett b;
        auto* box = b.seite().findChild<QCheckBox*>(schalter);
        QVERIFY(box);
        // Gives true only if each named row exists and has the expected state. alleSichtbar(false)
        // therefore means that none is shown, not just that one is hidden, and a misspelt name
        // fails for either value.
        const auto alleSichtbar = [&](bool erwartet) {
            for (const QString& name : zeilen) {
                auto* w = b.seite().findChild<QWidget*>(name);
                if (!w || b.sichtbar(w) != erwartet) {
                    return false;
                }
            }
            return true;
        };
        // The sidebar is not shown in this test. sichtbar() asks for visibility relative to it,
        // which depends on the rows' own hidden flags and not on an open window.
        QVERIFY(alleSichtbar(false));
        box->click();
        QVERIFY(alleSichtbar(true));
        box->click();
        QVERIFY(alleSichtbar(false));
    }

    // The stack stays switched on throughout. The difference image merely hides its row and greys
    // its switch, so ending the difference must bring both back without another click on superres.
    void differenzStelltDieWaermeUndWerkzeugeUm() {
        Bett b;
        TEIL(QLabel, titel, b, "sensorwertTitel");
        TEIL(QLabel, erklaerung, b, "erklaerung");
        TEIL(QCheckBox, differenz, b, "differenz");
        TEIL(QCheckBox, superres, b, "superres");
        TEIL(QLabel, stapel, b, "stapelText");
        TEIL(QLabel, hinweis, b, "differenzHinweis");
        TEIL(QPushButton, bezugNeu, b, "bezugNeu");
        QCOMPARE(titel->text(), "Sensorwert");
        QCOMPARE(erklaerung->text(), erklaerungNormal);
        // This click has to come before the difference is turned on, because the switch is
        // disabled from then on.
        superres->click();
        QVERIFY(b.sichtbar(stapel));

        differenz->click();
        QCOMPARE(titel->text(), "Abweichung vom Bezug");
        QCOMPARE(erklaerung->text(), erklaerungDifferenz);
        QCOMPARE(bezugNeu->text(), "Neuer Bezug");
        QCOMPARE(hinweis->text(),
                 "Zeigt nur, was seit dem Bezug wärmer (rot) oder kälter (blau) geworden ist. "
                 "Kamera dabei ruhig halten.");
        QVERIFY(!superres->isEnabled());
        // Greyed, it says why; the help event reaches a disabled switch as a pointer resting on it.
        QCOMPARE(superres->toolTip(), "Ruht, solange das Differenzbild an ist.");
        b.seite().show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.seite()));
        QHelpEvent frage(QEvent::ToolTip, superres->rect().center(),
                         superres->mapToGlobal(superres->rect().center()));
        QApplication::sendEvent(superres, &frage);
        QCOMPARE(QToolTip::text(), superres->toolTip());
        // The tip belongs to the application and not to this Bett, so it is taken down before the
        // test goes on.
        QToolTip::hideText();
        QVERIFY(superres->isChecked());
        QVERIFY(b.studio().superres());
        QVERIFY2(!b.sichtbar(stapel), "the difference image wins over the stack");
        superres->click();
        QVERIFY2(b.studio().superres(), "a disabled switch does not change");

        // Switched off through the studio and not with a click, so the way back also shows that
        // the sidebar follows a change made elsewhere.
        b.studio().differenzSetzen(false);
        QCOMPARE(superres->toolTip(), "");
        QCOMPARE(titel->text(), "Sensorwert");
        QCOMPARE(erklaerung->text(), erklaerungNormal);
        QVERIFY(superres->isEnabled());
        QVERIFY(b.sichtbar(stapel));
    }

    // Follows a reference from the first request through completion to a renewal. The pipeline's
    // differenzBereit() is asked next to the label, since the two change at different moments: the
    // pipeline with a frame, the label's text after zahlenAuffrischen().
    void neuerBezugFordertEinenNeuenAn() {
        Bett b;
        Verarbeiter& v = *b.studio().verarbeiter();
        TEIL(QLabel, status, b, "bezugStatus");
        TEIL(QPushButton, bezugNeu, b, "bezugNeu");
        b.studio().differenzSetzen(true);
        QCOMPARE(status->text(), "Bezug wird aufgenommen …");
        b.bilder(Differenz::bezugBilder);
        QVERIFY(v.differenzBereit());
        b.studio().zahlenAuffrischen();
        QCOMPARE(status->text(), "Bezug steht");

        bezugNeu->click();
        QVERIFY2(v.differenzBereit(), "the pipeline acts on the request with its next frame");
        b.bilder(1);
        QVERIFY(!v.differenzBereit());
        b.studio().zahlenAuffrischen();
        QCOMPARE(status->text(), "Bezug wird aufgenommen …");
        // The frame that dropped the old reference already counts as the first of the new one. If
        // bezugBilder were 10, this would make 1 + 8 = 9 frames, still one short, and the next
        // single frame would complete the ten.
        b.bilder(Differenz::bezugBilder - 2);
        QVERIFY(!v.differenzBereit());
        b.bilder(1);
        QVERIFY(v.differenzBereit());
    }

    void paletteListetAlleUndFolgt() {
        Bett b;
        TEIL(QComboBox, wahl, b, "palette");
        const auto alle = Palette::alle();
        QCOMPARE(wahl->count(), int(alle.size()));
        for (int i = 0; i < wahl->count(); ++i) {
            // translate() wants a null-terminated string, which a pointer with a size does not
            // promise. The QByteArray copy adds the terminator.
            const QByteArray titel(alle[i].titel().data(), qsizetype(alle[i].titel().size()));
            QCOMPARE(wahl->itemText(i), QCoreApplication::translate("Palette", titel.constData()));
        }
        QCOMPARE(alle[wahl->currentIndex()], b.studio().palette());
        // Each index is selected in turn and must arrive in the studio as the palette at the same
        // position, so the box's order has to stay that of Palette::alle().
        for (int i = int(alle.size()) - 1; i >= 0; --i) {
            wahl->setCurrentIndex(i);
            QCOMPARE(b.studio().palette(), alle[i]);
        }
        // The loop ended at index 0, so choosing the last palette is a real change for the box to
        // follow.
        b.studio().paletteSetzen(Palette::inferno);
        QCOMPARE(wahl->currentIndex(), int(alle.size()) - 1);
    }

    // German spelling on screen; what is stored keeps its plain id.
    void sichtbareTexteMitSz() {
        Bett b;
        TEIL(QComboBox, wahl, b, "palette");
        TEIL(QCheckBox, strecken, b, "strecken");
        TEIL(QCheckBox, marken, b, "marken");
        QStringList titel;
        for (int i = 0; i < wahl->count(); ++i) {
            titel << wahl->itemText(i);
        }
        QCOMPARE(titel, (QStringList{"Eisen", "Weiß heiß", "Schwarz heiß", "Regenbogen", "Inferno"}));
        QCOMPARE(strecken->text(), "Ausreißer abschneiden");
        QCOMPARE(marken->text(), "Heiß/Kalt markieren");
        // Index 1 is "Weiß heiß" and index 2 further down is "Schwarz heiß", the two titles whose
        // spelling differs from their stored ids.
        wahl->setCurrentIndex(1);
        b.studio().einstellungen().speicher().sync();
        QCOMPARE(b.studio().einstellungen().speicher().value("palette").toString(), "weissHeiss");
        wahl->setCurrentIndex(2);
        b.studio().einstellungen().speicher().sync();
        QCOMPARE(b.studio().einstellungen().speicher().value("palette").toString(), "schwarzHeiss");
    }

    void drehenInVierSegmenten() {
        Bett b;
        TEIL(QWidget, drehen, b, "drehen");
        // findChildren returns the buttons in the order they were added. The comparison of the
        // texts pins that order, so index i can stand for i quarter turns below.
        const QList<QToolButton*> segmente = drehen->findChildren<QToolButton*>();
        QStringList texte;
        for (const QToolButton* s : segmente) {
            texte << s->text();
            QVERIFY(s->isCheckable());
        }
        QCOMPARE(texte, QStringList({"0°", "90°", "180°", "270°"}));
        QVERIFY(segmente[0]->isChecked());
        // Segment 0 is checked at the start, so this order makes each click a change, the return
        // to 0 included.
        for (int i : {2, 3, 1, 0}) {
            segmente[i]->click();
            QCOMPARE(b.studio().drehung(), i);
            // Looks at all four segments, not just the clicked one, to show that the previous one
            // is released.
            for (int j = 0; j < 4; ++j) {
                QCOMPARE(segmente[j]->isChecked(), i == j);
            }
        }
        // Out-of-range values show reduced but stay as stored.
        b.studio().drehungSetzen(-1);
        // -1 has to land on 270°, index 3. The % of C++ alone would leave -1, so negative values
        // need folding upwards; 6 simply becomes 2.
        QVERIFY(segmente[3]->isChecked());
        b.studio().drehungSetzen(6);
        QVERIFY(segmente[2]->isChecked());
        QCOMPARE(b.studio().drehung(), 6);
    }

    void lautstaerkeStufenlos() {
        Bett b;
        TEIL(QSlider, schieber, b, "lautstaerke");
        QCOMPARE(schieber->orientation(), Qt::Horizontal);
        QCOMPARE(schieber->width(), 110);
        // From volume to slider the product is rounded to a whole position; from slider to volume
        // it is a plain division by the maximum. The loop below checks that second direction.
        QCOMPARE(schieber->value(), std::lround(b.studio().tonLautstaerke() * schieber->maximum()));
        b.studio().tonSetzen(true);
        // 333 is no round step, so a slider that snapped to coarse steps would fail here. The ends
        // check full volume and silence.
        for (const int position : {schieber->maximum() / 2, 333, schieber->maximum(), 0}) {
            schieber->setValue(position);
            QCOMPARE(b.studio().tonLautstaerke(), double(position) / schieber->maximum());
        }
        QVERIFY(schieber->maximum() >= 1000);
        b.studio().tonLautstaerkeSetzen(0.25);
        QCOMPARE(schieber->value(), std::lround(0.25 * schieber->maximum()));
    }

    // Out-of-range values are stored before the sidebar exists. The widgets may show them reduced,
    // but building and showing the sidebar must not write the reduced values back.
    void gespeicherteWerteBleibenUnverkuerzt() {
        Bett b;
        Studio& st = b.studio();
        st.drehungSetzen(5);
        st.tonLautstaerkeSetzen(1.7);
        st.tonSetzen(true);
        // The spies have to exist before the first seite(), or a write-back while the sidebar is
        // being built would go uncounted.
        QSignalSpy drehung(&st, &Studio::drehungGeaendert);
        QSignalSpy lautstaerke(&st, &Studio::tonLautstaerkeGeaendert);
        b.seite().show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.seite()));
        // Gives queued or delayed updates a chance to run, so that a late write-back is caught as
        // well.
        QCoreApplication::processEvents();
        TEIL(QSlider, schieber, b, "lautstaerke");
        TEIL(QWidget, drehen, b, "drehen");
        // The slider stops at its maximum for 1.7. Were that position passed on as a user's
        // change, the studio would end up with maximum / maximum = 1.0.
        QCOMPARE(schieber->value(), schieber->maximum());
        QVERIFY(drehen->findChildren<QToolButton*>()[1]->isChecked());
        QCOMPARE(st.drehung(), 5);
        QCOMPARE(st.tonLautstaerke(), 1.7);
        QCOMPARE(st.einstellungen().speicher().value("drehung").toInt(), 5);
        QCOMPARE(st.einstellungen().speicher().value("lautstaerke").toDouble(), 1.7);
        QCOMPARE(drehung.count(), 0);
        QCOMPARE(lautstaerke.count(), 0);
        // A change while shown is not clipped either.
        st.tonLautstaerkeSetzen(2.5);
        QCOMPARE(schieber->value(), schieber->maximum());
        QCOMPARE(st.tonLautstaerke(), 2.5);
    }

    void lesungenAusDenWerten() {
        Bett b;
        Studio& st = b.studio();
        TEIL(QLabel, stufe, b, "waermestufe");
        TEIL(QLabel, wert, b, "sensorwert");
        TEIL(QLabel, rate, b, "bilderProSekunde");
        QCOMPARE(stufe->text(), "–");
        QCOMPARE(wert->text(), "–");
        b.bilder(25);
        // Moves the manual clock by exactly one second, so that 25 frames give a rate of 25
        // however fast the test runs.
        b.uhr->vorstellen(1000ms);
        st.zahlenAuffrischen();
        // Frames alone give no reading: without a mouse point both fields keep their dash.
        QCOMPARE(stufe->text(), "–");
        QCOMPARE(wert->text(), "–");
        QCOMPARE(st.werte().bilderProSekunde, 25);
        QCOMPARE(rate->text(), "25");

        for (const Punkt p : {Punkt{40, 30}, Punkt{200, 150}, Punkt{128, 96}}) {
            // The point is set first and the numbers refreshed after it, because the labels are
            // compared with the values from that refresh.
            st.mausPunktSetzen(p);
            st.zahlenAuffrischen();
            const Werte& w = st.werte();
            // Both values are optional. The check leaves the test if one is empty, so the
            // dereferences below are valid.
            QVERIFY(w.maus && w.mausWert);
            QCOMPARE(stufe->text(), QString::number(std::llround(*w.maus * 100.0)) + " %");
            QCOMPARE(wert->text(), *w.mausWert);
        }
        st.mausPunktSetzen(std::nullopt);
        st.zahlenAuffrischen();
        QCOMPARE(stufe->text(), "–");
        QCOMPARE(wert->text(), "–");
    }

    void tonUndStapelNennenIhreZahlen() {
        Bett b;
        Studio& st = b.studio();
        TEIL(QLabel, ton, b, "tonText");
        TEIL(QLabel, stapel, b, "stapelText");
        st.tonSetzen(true);
        // There has been no frame yet, hence no frequency, and the text ends with the explanation.
        QVERIFY(ton->text().endsWith("Bildmitte."));
        st.superresSetzen(true);
        b.bilder(6);
        st.zahlenAuffrischen();
        const Werte& w = st.werte();
        QVERIFY(w.tonFrequenz);
        // The cast cuts the decimals off instead of rounding, as tonText() does: 523.9 reads 523.
        QVERIFY(ton->text().endsWith(" Jetzt " + QString::number(static_cast<long long>(*w.tonFrequenz)) +
                                     " Hz."));
        QVERIFY(w.stapelBilder > 0);
        QVERIFY(stapel->text().endsWith("Gestapelt: " + QString::number(w.stapelBilder)));
        // Once the sound is off the last frequency must not linger, so the text has to end as it
        // did before the first frame.
        st.tonSetzen(false);
        st.zahlenAuffrischen();
        QVERIFY(ton->text().endsWith("Bildmitte."));
    }

    // The frequency and the stack count change with the frames: the tools' column is laid out
    // anew only for a number that takes or gives back a line, and every line stays in view.
    void neueZahlenOhneLayout() {
        Bett b;
        Studio& st = b.studio();
        TEIL(QLabel, ton, b, "tonText");
        TEIL(QLabel, stapel, b, "stapelText");
        TEIL(QGroupBox, werkzeuge, b, "werkzeuge");
        st.tonSetzen(true);
        st.superresSetzen(true);
        // Tall as in its scroll area, where it never lacks the room for its lines.
        b.seite().resize(Seitenleiste::breite, 1600);
        b.seite().show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.seite()));
        // The first numbers and the layout they cause are dealt with before the counter starts, so
        // it sees only what later frames trigger.
        b.bilder(1);
        st.zahlenAuffrischen();
        QApplication::processEvents();
        Ereigniszaehler layouts(*werkzeuge, QEvent::LayoutRequest);
        // The height each text needs at its present width. With the width unchanged, a different
        // height means that a line was gained or lost.
        const auto hoehen = [&] {
            return std::pair(ton->heightForWidth(ton->width()), stapel->heightForWidth(stapel->width()));
        };
        int zeilenwechsel = 0;
        const int bilder = 12;
        for (int i = 0; i < bilder; ++i) {
            const auto vorher = hoehen();
            const QString stapelVorher = stapel->text();
            b.bilder(1);
            st.zahlenAuffrischen();
            // Layout requests are posted events. Delivering them here ties each to the frame that
            // caused it and lets the labels take their new height before it is measured.
            QApplication::processEvents();
            // Makes sure the frame really brought a new number; with an unchanged text the count
            // of layouts would prove nothing.
            QVERIFY(stapel->text() != stapelVorher);
            // Adds one even if both labels change their line count in the same frame, because Qt
            // merges pending layout requests for one widget.
            zeilenwechsel += hoehen() != vorher ? 1 : 0;
            // The given height must equal the needed one. A text that wrapped anew without a fresh
            // layout would be cut off here.
            QCOMPARE(ton->height(), ton->heightForWidth(ton->width()));
            QCOMPARE(stapel->height(), stapel->heightForWidth(stapel->width()));
        }
        // If the line count changed with each frame, a sidebar that laid itself out for every
        // number would pass the comparison below too.
        QVERIFY2(zeilenwechsel < bilder, "the case needs numbers that keep their lines");
        QCOMPARE(layouts.anzahl, zeilenwechsel);
    }

    void kennzeileWarnungNurBeiLiveKamera() {
        // The studio reports `laeuft` only from a camera; the rule is checked for every state, the
        // widget for those a test can reach.
        const QuellenZustand zustaende[] = {
            QuellenZustand::datei("a.yuyv"), QuellenZustand::sucht(),           QuellenZustand::keineKamera(),
            QuellenZustand::keineFreigabe(), QuellenZustand::kameraOhneModus(), QuellenZustand::laeuft()};
        for (const QuellenZustand& z : zustaende) {
            for (const bool ok : {false, true}) {
                Werte w;
                w.metadatenOK = ok;
                // Of the twelve combinations only one may warn: a running camera whose frames lack
                // valid metadata.
                QCOMPARE(kennzeileWarnen(z, w), z.art() == QuellenZustand::Art::laeuft && !ok);
            }
        }

        Bett b;
        TEIL(QLabel, warnung, b, "kennzeileWarnung");
        QCOMPARE(warnung->text(), "Die Bilder kommen ohne gültige Kennzeile an, die Bildausrichtung kann "
                                  "verschoben sein.");
        // The second argument leaves the Kennzeile out of the frame. The studio has not been
        // started yet, so the metadata is bad while the state is still searching.
        b.bilder(1, true);
        b.studio().zahlenAuffrischen();
        QVERIFY(!b.studio().werte().metadatenOK);
        QVERIFY2(!b.sichtbar(warnung), "while searching");
        // Starting finds no camera here, which gives a second reachable state in which the warning
        // has to stay hidden.
        b.studio().starten();
        QCOMPARE(b.studio().zustand(), QuellenZustand::keineKamera());
        QVERIFY2(!b.sichtbar(warnung), "without a camera");
    }

    void zustandsworte_data() {
        QTest::addColumn<QuellenZustand>("zustand");
        QTest::addColumn<QString>("wort");
        QTest::newRow("sucht") << QuellenZustand::sucht() << "sucht …";
        QTest::newRow("keineKamera") << QuellenZustand::keineKamera() << "keine Kamera";
        QTest::newRow("keineFreigabe") << QuellenZustand::keineFreigabe() << "kein Zugriff";
        QTest::newRow("kameraOhneModus") << QuellenZustand::kameraOhneModus() << "falscher Modus";
        QTest::newRow("laeuft") << QuellenZustand::laeuft() << "Kamera live";
        // A file source shows its name in place of a fixed phrase, without shortening it.
        QTest::newRow("datei") << QuellenZustand::datei("Glimmwarte_Video_2025-03-14_09-26-53.yuyv")
                               << "Glimmwarte_Video_2025-03-14_09-26-53.yuyv";
        QTest::newRow("datei mit Umlaut") << QuellenZustand::datei("Wärme.yuyv") << "Wärme.yuyv";
    }
    void zustandsworte() {
        QFETCH(QuellenZustand, zustand);
        QFETCH(QString, wort);
        QCOMPARE(zustandText(zustand), wort);
    }

    // The functions under test are called while the rows are being built; zahlentexte() then
    // merely compares two strings.
    void zahlentexte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("ohne Maus") << prozentText(std::nullopt) << "–";
        QTest::newRow("kältester") << prozentText(0.0) << "0 %";
        QTest::newRow("wärmster") << prozentText(1.0) << "100 %";
        // Halves go away from zero: 42.5 becomes 43 and 12.5 becomes 13. Rounding halves to the
        // even neighbour would give 42 and 12, so these two rows tell the rules apart.
        QTest::newRow("0.425 weg von null") << prozentText(0.425) << "43 %";
        QTest::newRow("0.125 weg von null") << prozentText(0.125) << "13 %";
        QTest::newRow("0.424") << prozentText(0.424) << "42 %";
        QTest::newRow("kein Messwert") << messwertText(std::nullopt) << "–";
        QTest::newRow("Messwert") << messwertText(QString("-1234")) << "-1234";
        QTest::newRow("Bezug steht") << bezugText(true) << "Bezug steht";
        QTest::newRow("Bezug fehlt") << bezugText(false) << "Bezug wird aufgenommen …";
        const QString stapel = "Stapelt die Bilder auf 512 × 384: weniger Rauschen, Ruhiges wird feiner. "
                               "Bewegtes übernimmt sofort den neuen Wert. Gestapelt: ";
        QTest::newRow("Stapel 0") << stapelText(0) << stapel + "0";
        // The number must appear without a thousands separator, although the default locale set in
        // initTestCase would write one.
        QTest::newRow("Stapel 1234") << stapelText(1234) << stapel + "1234";
        const QString ton = "Je wärmer unter dem Fadenkreuz, desto höher der Ton (180–1440 Hz). Ohne Maus "
                            "im Bild gilt die Bildmitte.";
        QTest::newRow("Ton ohne Frequenz") << tonText(std::nullopt) << ton;
        // Frequencies are cut off, not rounded as percentages are: 523.9 gives 523, and 180.99
        // below gives 180.
        QTest::newRow("Ton 523.9") << tonText(523.9f) << ton + " Jetzt 523 Hz.";
        QTest::newRow("Ton 1440") << tonText(1440.0f) << ton + " Jetzt 1440 Hz.";
        QTest::newRow("Ton 180.99") << tonText(180.99f) << ton + " Jetzt 180 Hz.";
        QTest::newRow("Zeit 0") << laufzeitText(0) << "00:00";
        QTest::newRow("Zeit 65 s") << laufzeitText(65) << "01:05";
        // The last second without an hour field. From 3600 on the hours appear unpadded, so 3725 =
        // 3600 + 2 × 60 + 5 reads 1:02:05, and they run past a day without wrapping.
        QTest::newRow("Zeit 59:59") << laufzeitText(3599) << "59:59";
        QTest::newRow("Zeit 1 h") << laufzeitText(3600) << "1:00:00";
        QTest::newRow("Zeit 1:02:05") << laufzeitText(3725) << "1:02:05";
        QTest::newRow("Zeit 27 h") << laufzeitText(27 * 3600 + 9) << "27:00:09";
        // A negative duration, as when the clock is set back, shows as zero and not with a minus
        // sign.
        QTest::newRow("Uhr zurückgestellt") << laufzeitText(-5) << "00:00";
    }
    void zahlentexte() {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(text, erwartet);
    }

    void knoepfeLoesenDieBefehleAus() {
        Bett b;
        QCOMPARE(b.befehle->foto->text(), "Foto");
        QCOMPARE(b.befehle->ablageZeigen->text(), "Ablage zeigen");
        // The buttons say what their commands say, in whatever words those have.
        b.befehle->foto->setText("Foto!");
        b.befehle->ablageZeigen->setText("Ablage!");
        TEIL(QPushButton, foto, b, "foto");
        TEIL(QPushButton, video, b, "video");
        TEIL(QPushButton, ablage, b, "ablageZeigen");
        TEIL(QLabel, videoText, b, "videoText");
        TEIL(QLabel, meldung, b, "meldung");
        b.seite().show();
        QCOMPARE(foto->text(), "Foto!");
        QCOMPARE(ablage->text(), "Ablage!");
        QCOMPARE(videoText->text(), b.befehle->video->text());
        for (const QAbstractButton* k :
             {static_cast<QAbstractButton*>(foto), static_cast<QAbstractButton*>(video),
              static_cast<QAbstractButton*>(ablage)}) {
            // An ampersand in its text is enough to give a button a shortcut of its own, so this
            // also guards the wording.
            QVERIFY2(k->shortcut().isEmpty(), "the command owns the keys");
        }
        QVERIFY(!b.sichtbar(meldung));

        QSignalSpy fotos(b.befehle->foto, &QAction::triggered);
        // With no frame so far, the click can be traced from the button through the command to the
        // studio, whose message then makes the hidden row appear.
        QTest::mouseClick(foto, Qt::LeftButton);
        QCOMPARE(fotos.count(), 1);
        QCOMPARE(b.studio().meldung(), "Noch kein Bild");
        QVERIFY(b.sichtbar(meldung));
        QCOMPARE(meldung->text(), "Noch kein Bild");

        // Only the command is watched here: opening a file manager is no part of a test.
        QObject::disconnect(b.befehle->ablageZeigen, nullptr, &b.studio(), nullptr);
        // The disconnect cuts only the connections that end at the studio, so this spy still sees
        // the trigger.
        QSignalSpy ablagen(b.befehle->ablageZeigen, &QAction::triggered);
        QTest::mouseClick(ablage, Qt::LeftButton);
        QCOMPARE(ablagen.count(), 1);
    }

    void tastenkuerzelSindEindeutig() {
        // The window carries the commands; their keys must reach them, so no button may claim the
        // same keys.
        Bett b;
        Seitenleiste& s = b.seite();
        // The sidebar stands in for the window here: a command's keys work only once it has been
        // added to a widget.
        s.addActions({b.befehle->foto, b.befehle->video});
        s.show();
        // Shortcuts go to the active window, so merely being exposed would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QSignalSpy fotos(b.befehle->foto, &QAction::triggered);
        QTest::keyClick(&s, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // If a button claimed the same keys, Qt would treat them as ambiguous and trigger neither,
        // leaving the count at 0.
        QCOMPARE(fotos.count(), 1);
        QCOMPARE(b.studio().meldung(), "Noch kein Bild");
    }
};

// Supplies a main() that creates the QApplication the widgets need and then runs the slots in the
// order of their declaration.
QTEST_MAIN(SeitenleisteTest)
#include "SeitenleisteTest.moc"
