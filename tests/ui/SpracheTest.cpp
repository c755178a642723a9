/*
 * Checks which language the program comes up in and whether its English is complete, from three
 * sides: fixed expected texts for lists of preferred languages, the lookups a running window and
 * studio make, and the messages in the translation source. Translators belong to the application
 * object and so outlive a case; every case therefore starts and ends by taking them out. A
 * language has to be loaded before the window is built, so that texts looked up during
 * construction are already covered.
 */
#include "Fensterbett.h"
#include "StudioTestbett.h"
#include "processing/Palette.h"
#include "state/Studio.h"
#include "ui/Befehle.h"
#include "ui/Farbskala.h"
#include "ui/Hauptfenster.h"
#include "ui/Seitenleiste.h"
#include "ui/Start.h"
#include "ui/Werkzeugbereich.h"
#include "ui/Zustandshinweis.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

using Eintrag = std::pair<QString, QString>; // context, source

/// Notes every lookup and answers none, so that the next translator in line gives the text.
class Mithoerer : public QTranslator {
public:
    // Qt goes on to the next translator only for a null string, which is what the empty braces
    // give. The lookup is const in the base class, hence the mutable members, and it takes the
    // lock because translations may be asked for from several threads. The disambiguation and the
    // plural number are dropped: two lookups that differ only in those count as one entry.
    QString translate(const char* kontext, const char* quelle, const char*, int) const override {
        const QMutexLocker halten(&_sperre);
        _gefragt.insert({QString::fromUtf8(kontext), QString::fromUtf8(quelle)});
        return {};
    }
    // A QTranslator that has loaded no file calls itself empty, and installing an empty one
    // reports failure. This one works without a file, so it has to deny it.
    bool isEmpty() const override { return false; }

    // Hands out a copy made under the lock, so a caller can walk through it while further lookups
    // still add to the set.
    QSet<Eintrag> gefragt() const {
        const QMutexLocker halten(&_sperre);
        return _gefragt;
    }

private:
    mutable QMutex _sperre;
    mutable QSet<Eintrag> _gefragt;
};

/// The translators `sprachenLaden` gave the application; each case starts without any.
void uebersetzungenEntfernen() {
    // `findChildren` returns a list of its own, so deleting children while walking it is fine.
    // Only direct children of the application are taken: `mithoerer` has no parent and must be
    // removed separately.
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The numbers of the place markers in a text, without order or repetition: "%2 of %L1" gives {"1",
// "2"}. The L for localised digits is not captured, so "%L1" and "%1" count as the same marker,
// and a translation may reorder them freely.
QSet<QString> platzhalter(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("%L?(\\d{1,2})"));
    QSet<QString> nummern;
    for (const QRegularExpressionMatch& m : muster.globalMatch(text)) {
        nummern.insert(m.captured(1));
    }
    return nummern;
}

// One message of the translation source. `tsLesen` appends it with its context alone and fills in
// the rest as the child elements arrive.
struct Nachricht {
    QString kontext;
    QString quelle;
    QString uebersetzung;
    QString art; // the translation's type attribute: empty once finished
};

/// Every message of the translation source, in file order.
std::vector<Nachricht> tsLesen(QString& fehler) {
    QFile datei(QStringLiteral(GLIMMWARTE_TS_DATEI));
    // An unreadable file gives an empty list and a text in `fehler`. Callers have to look at
    // `fehler` first, because a file that breaks off midway also returns the messages read up to
    // there.
    if (!datei.open(QIODevice::ReadOnly)) {
        fehler = datei.errorString();
        return {};
    }
    std::vector<Nachricht> alle;
    QXmlStreamReader xml(&datei);
    QString kontext;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // A context names itself before its messages, so the last name read holds for each message
        // until the next one.
        if (xml.name() == QLatin1String("name")) {
            kontext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Opens a new entry; the source and translation elements that follow always fill the
            // last one. The `empty` checks below keep a stray element before the first message
            // from touching an empty vector.
            alle.push_back({kontext, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source") && !alle.empty()) {
            alle.back().quelle = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !alle.empty()) {
            // The attributes belong to the start element and must be read before `readElementText`
            // moves the reader past it.
            alle.back().art = xml.attributes().value(QLatin1String("type")).toString();
            // A translation may contain child elements, for instance plural forms. Their text is
            // joined in here, whereas the default mode would raise an error.
            alle.back().uebersetzung = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // `atEnd` is also true after a parse error, so only this check tells a complete file from a
    // broken one.
    if (xml.hasError()) {
        fehler = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    }
    return alle;
}

} // namespace

// QObject has to be the first base for moc. The recording translator is a member and lives for the
// whole run, unlike the window and the studio, which are built and torn down per case.
class SpracheTest : public QObject, Fensterbett {
    Q_OBJECT

    Mithoerer mithoerer;

    void aufbauen() {
        // The window is made from the studio, so the rig has to stand first. Its storage folder
        // lies inside the case's own folder, which keeps photos of one case away from the next.
        aufbau = std::make_unique<Aufbau>(
            Umgebung{{"GLIMMWARTE_TEST", "1"},
                     {"GLIMMWARTE_ORDNER", QString::fromStdString((*ordner / "ablage").string())}});
        fenster = std::make_unique<Hauptfenster>(studio());
    }

    /// Frames until the difference reference stands, then one more that is shown against it.
    bool differenzBildZeigen() {
        studio().differenzSetzen(true);
        // The bound turns a reference that never stands into a plain false instead of an endless
        // loop. If it stands after frame 39, frame 40 is the first one compared with it.
        for (int n = 0; n < 200; ++n) {
            studio().verarbeiter()->verarbeiten(szenenBild(n));
            if (studio().verarbeiter()->differenzBereit()) {
                studio().verarbeiter()->verarbeiten(szenenBild(n + 1));
                return true;
            }
        }
        return false;
    }

private slots:
    void init() {
        uebersetzungenEntfernen();
        ordnerAnlegen();
    }

    void cleanup() {
        // Must come out by hand, or it would go on recording in the next case. Where it was never
        // installed, the call does nothing.
        QCoreApplication::removeTranslator(&mithoerer);
        allesAbbauen();
        uebersetzungenEntfernen();
    }

    // Only the first language counts; every other one, "C" included, gets German with Qt's own
    // German key names.
    void fensterInDerErstenSprache_data() {
        QTest::addColumn<QStringList>("sprachen");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("menues");
        QTest::addColumn<QString>("fotoTipp");
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("werkzeug");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("zustand");
        QTest::addColumn<QString>("kaltImBild");
        QTest::addColumn<QString>("bezugImBild");
        QTest::addColumn<QString>("waermerAmRand");
        QTest::addColumn<QString>("fotoMeldung");

        const QStringList englischeMenues{"File", "Recording", "Help"};
        const QStringList deutscheMenues{"Datei", "Aufnahme", "Hilfe"};
        // The two helpers tie all expected texts of a language together, so a row differs from its
        // neighbours only in its name and its list of languages.
        const auto englisch = [&](const char* name, const QStringList& sprachen) {
            QTest::newRow(name) << sprachen << "en" << englischeMenues << "Save Photo (Ctrl+Shift+F)"
                                << "Ctrl+Shift+F"
                                << "Difference Image"
                                << "Iron"
                                << "searching…"
                                << "cold"
                                << "Taking reference…"
                                << "warmer"
                                << "Photo saved: ";
        };
        const auto deutsch = [&](const char* name, const QStringList& sprachen) {
            QTest::newRow(name) << sprachen << "de" << deutscheMenues << "Foto sichern (Strg+Umschalt+F)"
                                << "Strg+Umschalt+F"
                                << "Differenzbild"
                                << "Eisen"
                                << "sucht …"
                                << "kalt"
                                << "Bezug wird aufgenommen …"
                                << "wärmer"
                                << "Foto gesichert: ";
        };
        englisch("en-US", {"en-US"});
        englisch("en alone", {"en"});
        englisch("en-GB before German", {"en-GB", "de-DE"});
        deutsch("de-DE", {"de-DE"});
        deutsch("C", {"C"});
        // English in second place changes nothing: the French entry before it already decides for
        // German.
        deutsch("fr-FR before English", {"fr-FR", "en-US"});
        deutsch("none", {});
    }

    void fensterInDerErstenSprache() {
        QFETCH(QStringList, sprachen);
        QFETCH(QString, sprache);
        QCOMPARE(Start::sprachenLaden(*qApp, sprachen), sprache);
        aufbauen();

        QStringList menues;
        for (QAction* a : fenster->menuBar()->actions()) {
            menues << a->text();
        }
        QTEST(menues, "menues");
        QTEST(fenster->befehle().foto->toolTip(), "fotoTipp");
        // Native key names come from Qt's own translation, not the program's. "Strg+Umschalt+F"
        // therefore shows that Qt's German texts were loaded as well.
        QTEST(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F).toString(QKeySequence::NativeText), "tasten");
        auto* differenz = fenster->findChild<QCheckBox*>("differenz");
        QVERIFY(differenz);
        QTEST(differenz->text(), "werkzeug");
        auto* palette = fenster->findChild<QComboBox*>("palette");
        QVERIFY(palette);
        const auto alle = Palette::alle();
        // The position in `Palette::alle()` serves as the row in the combo box, so both must keep
        // the same order. A missing palette would give an index past the end, whose item text is
        // empty and fails the comparison.
        const auto eisen = std::find(alle.begin(), alle.end(), Palette(Palette::eisen)) - alle.begin();
        QTEST(palette->itemText(int(eisen)), "palette");
        QTEST(zustandText(QuellenZustand::sucht()), "zustand");

        // The pipeline's words over the picture go through the studio's hook.
        Kalibrierung k;
        k.a = 0.01;
        k.b = -273.15;
        studio().verarbeiter()->kalibrierung(k);
        studio().verarbeiter()->verarbeiten(szenenBild(0));
        auto anzeige = studio().verarbeiter()->anzeige();
        QVERIFY(anzeige);
        QTEST(QString::fromStdString(anzeige->kaltText), "kaltImBild");
        // Numbers take the language's decimal sign.
        QString grad = QString::number(k.grad(anzeige->skalaVon), 'f', 1) + " °C";
        // `QString::number` always writes a point, so the German expectation needs the swap: "21.3
        // °C" becomes "21,3 °C".
        if (sprache == "de") {
            grad.replace('.', ',');
        }
        const Farbskala* skala = fenster->findChild<Farbskala*>("farbskala");
        QVERIFY(skala);
        // The label is waited for, since it need not change within the call that processed the
        // frame.
        QVERIFY2(warteAuf([&] { return skala->zahlUnten().text() == grad; }), qPrintable(grad));
        studio().verarbeiter()->kalibrierung(std::nullopt);
        studio().differenzSetzen(true);
        // The first frame after switching to the difference image comes before the reference
        // stands, which is when the hint about taking it is shown.
        studio().verarbeiter()->verarbeiten(szenenBild(1));
        anzeige = studio().verarbeiter()->anzeige();
        QVERIFY(anzeige && anzeige->hinweis);
        QTEST(QString::fromStdString(*anzeige->hinweis), "bezugImBild");
        QTEST(skala->obenText(), "waermerAmRand");

        QFETCH(QString, fotoMeldung);
        QVERIFY(studio().foto());
        QVERIFY(fotosAbwarten(studio()));
        // Only the beginning is compared, as the rest of the message differs from photo to photo.
        QVERIFY2(studio().meldung().startsWith(fotoMeldung), qPrintable(studio().meldung()));
    }

    // Whatever the window, the pipeline and the sidebar's helpers look up in every state they
    // are driven through has an English text: a new word in the code without one fails here.
    void jedesGefragteWortHatEnglisch() {
        QCOMPARE(Start::sprachenLaden(*qApp, {"en-US"}), QString("en"));
        // A second copy of the English file that is never installed. Asked directly, it returns
        // null for a missing text, whereas the application would fall back to the source text and
        // hide the gap.
        QTranslator englisch;
        QVERIFY(englisch.load(QStringLiteral(":/i18n/glimmwarte_en.qm")));
        // The translator installed last is asked first, so this one sees a lookup before the
        // English texts answer it. It goes in before the window is built to catch the lookups of
        // construction too.
        QCoreApplication::installTranslator(&mithoerer);

        aufbauen();
        studio().verarbeiter()->verarbeiten(szenenBild(0));
        QVERIFY(differenzBildZeigen());
        studio().differenzSetzen(false);
        studio().superresSetzen(true);
        studio().tonSetzen(true);
        studio().mausPunktSetzen(Punkt{128, 96});
        studio().zahlenAuffrischen();
        using Z = QuellenZustand;
        for (const Z& z :
             {Z::sucht(), Z::keineKamera(), Z::keineFreigabe(), Z::kameraOhneModus(), Z::laeuft()}) {
            // The returned texts are dropped here and below: the calls matter only for the lookups
            // they cause, which is why both branches of `bezugText` are run.
            zustandText(z);
            hinweisFuer(z);
        }
        prozentText(0.5);
        bezugText(true);
        bezugText(false);
        stapelText(3);
        tonText(440.0f);
        studio().foto();
        QVERIFY(fotosAbwarten(studio()));

        const QSet<Eintrag> gefragt = mithoerer.gefragt();
        QSet<QString> kontexte;
        for (const auto& [kontext, quelle] : gefragt) {
            // Qt's own texts belong to Qt's translations.
            if (kontext.startsWith(QLatin1Char('Q'))) {
                continue;
            }
            kontexte.insert(kontext);
            QVERIFY2(!englisch.translate(kontext.toUtf8(), quelle.toUtf8()).isNull(),
                     qPrintable(kontext + QStringLiteral(": ") + quelle));
        }
        // The check saw the contexts that lupdate cannot find, so it did not pass on nothing.
        for (const char* k :
             {"Palette", "Verarbeiter", "glimmwarte::Seitenleiste", "glimmwarte::Werkzeugbereich",
              "glimmwarte::Studio", "glimmwarte::Hauptfenster"}) {
            QVERIFY2(kontexte.contains(QLatin1String(k)), k);
        }
    }

    // Every message is translated, keeps its placeholders, comes once, and reaches the program
    // unchanged through the compiled file.
    void jedeNachrichtFertig() {
        QString fehler;
        const std::vector<Nachricht> alle = tsLesen(fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QVERIFY(!alle.empty());
        QCOMPARE(Start::sprachenLaden(*qApp, {"en-US"}), QString("en"));

        QSet<Eintrag> gesehen;
        for (const Nachricht& n : alle) {
            // Names the message in the output of a failed check.
            const QByteArray wo = (n.kontext + QStringLiteral(": ") + n.quelle).toUtf8();
            QVERIFY2(!n.quelle.isEmpty(), wo.constData());
            QVERIFY2(n.art.isEmpty(), (wo + " is " + n.art.toUtf8()).constData());
            QVERIFY2(!n.uebersetzung.trimmed().isEmpty(), wo.constData());
            // "%1 of %2" may become "%2: %1", but a translation that loses or invents a number
            // fails.
            QVERIFY2(platzhalter(n.quelle) == platzhalter(n.uebersetzung), wo.constData());
            QVERIFY2(!gesehen.contains({n.kontext, n.quelle}), (wo + " twice").constData());
            gesehen.insert({n.kontext, n.quelle});
            // Goes through the application and thus the compiled file. A message missing there
            // comes back as its source text and differs from the translation read above.
            QCOMPARE(QCoreApplication::translate(n.kontext.toUtf8(), n.quelle.toUtf8()), n.uebersetzung);
        }
        // One context per class: a widget's texts are not split between "X" and "glimmwarte::X".
        QSet<QString> kontexte;
        for (const Nachricht& n : alle) {
            kontexte.insert(n.kontext);
        }
        for (const QString& k : kontexte) {
            // With both "Studio" and "glimmwarte::Studio" in the set, the shorter name finds the
            // longer one and fails. "Palette" alone passes.
            QVERIFY2(!kontexte.contains(QStringLiteral("glimmwarte::") + k), qPrintable(k));
        }
    }
};

QTEST_MAIN(SpracheTest)
#include "SpracheTest.moc"
