/*
 * Plays recordings through a Studio and checks which source is current, which message appears and
 * what the list of recent recordings holds. Each test creates its Einstellungsordner before the
 * first Aufbau, because the folder redirects the settings path that the studio's store then uses.
 * Messages and return values are checked directly after a call, while a change to a playing file
 * is awaited with warteAuf, which keeps the event loop running. The broken recordings come from
 * one helper that pairs each file with its expected message, so the running case and the start
 * case are held to the same texts.
 */
#include "StudioTestbett.h"
#include "output/QtUmgebung.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

using namespace glimmwarte;
using namespace glimmwarte::test;
namespace fs = std::filesystem;

namespace {

/// A recording that cannot be played and the message that must name it.
struct Unbrauchbar {
    std::string name;
    // The complete text, compared for equality with Studio::meldung(), so a change of wording in
    // the program has to be repeated here.
    QString meldung;
};

/// One broken recording of every kind in `ordner`.
std::vector<Unbrauchbar> unbrauchbareAnlegen(const fs::path& ordner) {
    // Opening the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream(ordner / "leer.yuyv");
    // One byte short of a whole frame, the largest file that still holds no complete picture.
    std::ofstream(ordner / "knapp.yuyv") << std::string(HikBild::rohBytes - 1, 'x');
    fs::create_directory(ordner / "ordner.yuyv");
    // Refused whoever runs the test, root included.
    fs::create_symlink("schleife.yuyv", ordner / "schleife.yuyv");
    // The link points to itself, so resolving it fails with ELOOP. The system's own text for that
    // error is fetched here because it can differ between systems and locales. fehlt.yuyv was
    // deliberately not created above.
    return {
        {"leer.yuyv", "leer.yuyv ist leer"},
        {"knapp.yuyv", "knapp.yuyv enthält kein ganzes Bild"},
        {"fehlt.yuyv", "fehlt.yuyv gibt es nicht"},
        {"schleife.yuyv", "schleife.yuyv ist nicht lesbar: " + QString::fromLocal8Bit(std::strerror(ELOOP))},
        {"ordner.yuyv", "ordner.yuyv ist nicht lesbar: keine gewöhnliche Datei"},
    };
}

} // namespace

// A refused switch must leave the old source in place and playing, not merely restore it
// afterwards.
TEST(StudioQuelle, UnbrauchbareAufnahmeLaesstDieLaufendeWeiterspielen) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    aufnahmeSchreiben(ordner / "gut.yuyv", 4, [](int n) { return szenenRahmen(n); });
    const auto faelle = unbrauchbareAnlegen(ordner.pfad());
    Aufbau a(Umgebung{{"GLIMMWARTE_QUELLE", qtext(ordner / "gut.yuyv")}, {"GLIMMWARTE_TEST", "1"}});
    Studio& s = *a.studio;
    s.starten();
    // An ASSERT, because the comparisons in the loop mean nothing unless gut.yuyv is really
    // playing.
    ASSERT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::datei("gut.yuyv"); }));
    // The same studio takes all cases in turn, so damage left by one refusal would also show in
    // the next round.
    for (const Unbrauchbar& fall : faelle) {
        // Compared by pointer below: a new source object for the same file would fail the test
        // too.
        const auto spielend = s.quelle();
        s.quelleWechseln(std::make_shared<DateiQuelle>(ordner / fall.name));
        EXPECT_EQ(s.meldung(), fall.meldung) << fall.name;
        EXPECT_EQ(s.quelle(), spielend) << fall.name;
        // Drops the count so far; the wait below is meant to see pictures that come after the
        // refused switch.
        s.verarbeiter()->zaehler();
        EXPECT_TRUE(warteAuf([&] { return s.verarbeiter()->zaehler() > 0; }))
            << "still playing: " << fall.name;
        EXPECT_EQ(s.zustand(), QuellenZustand::datei("gut.yuyv")) << fall.name;
        EXPECT_TRUE(s.ausDatei());
    }
    s.herunterfahren();
}

// The same broken files named by the variable at the start, where no earlier source exists to fall
// back on.
TEST(StudioQuelle, UnbrauchbareAufnahmeBeimStartLaesstDieKameraOderKeine) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    const auto faelle = unbrauchbareAnlegen(ordner.pfad());
    for (const Unbrauchbar& fall : faelle) {
        // The two modes differ in what follows the refusal: no source at all in test mode, the
        // camera otherwise.
        for (const bool testmodus : {true, false}) {
            Umgebung umgebung{{"GLIMMWARTE_QUELLE", qtext(ordner / fall.name)}};
            if (testmodus) {
                umgebung.emplace("GLIMMWARTE_TEST", "1");
            }
            Aufbau a(umgebung);
            Studio& s = *a.studio;
            s.starten();
            EXPECT_EQ(s.meldung(), fall.meldung) << fall.name;
            EXPECT_FALSE(s.ausDatei());
            if (testmodus) {
                // No wait is needed in test mode: without a source the state is already set when
                // starten() returns.
                EXPECT_EQ(s.quelle(), nullptr) << fall.name;
                EXPECT_EQ(s.zustand(), QuellenZustand::keineKamera()) << fall.name;
            } else {
                // The camera source of the test bench has no device nodes, so it reports the
                // missing camera itself, and only after a while. The message about the recording
                // must already stand by then.
                EXPECT_TRUE(std::dynamic_pointer_cast<KameraQuelle>(s.quelle())) << fall.name;
                EXPECT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::keineKamera(); }))
                    << "the camera's own report: " << fall.name;
            }
            s.herunterfahren();
        }
    }
}

// A path given to starten() wins over the variable, even when that path cannot be played.
TEST(StudioQuelle, DieGenannteAufnahmeGehtVorGlimmwarteQuelle) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    aufnahmeSchreiben(ordner / "umgebung.yuyv", 2, [](int n) { return szenenRahmen(n); });
    aufnahmeSchreiben(ordner / "genannt.yuyv", 2, [](int n) { return szenenRahmen(n); });
    const Umgebung umgebung{{"GLIMMWARTE_QUELLE", qtext(ordner / "umgebung.yuyv")}, {"GLIMMWARTE_TEST", "1"}};
    {
        Aufbau a(umgebung);
        a.studio->starten(qtext(ordner / "genannt.yuyv"));
        EXPECT_TRUE(warteAuf([&] { return a.studio->zustand() == QuellenZustand::datei("genannt.yuyv"); }));
        // Only the recording that was opened enters the list; the one from the variable was not
        // touched.
        EXPECT_EQ(a.studio->zuletzt(), QStringList{qtext(ordner / "genannt.yuyv")});
        a.studio->herunterfahren();
    }
    {
        // One that cannot be played does not fall back on the variable: the start goes on as without any.
        Aufbau a(umgebung);
        a.studio->starten(qtext(ordner / "fehlt.yuyv"));
        EXPECT_EQ(a.studio->meldung(), QString("fehlt.yuyv gibt es nicht"));
        EXPECT_EQ(a.studio->quelle(), nullptr);
        EXPECT_EQ(a.studio->zustand(), QuellenZustand::keineKamera());
        a.studio->herunterfahren();
    }
}

// Covers the order, the limit of five, the handling of repeated and vanished files, and the
// storing of the list across three studios in a row.
TEST(StudioQuelle, ZuletztGeoeffnetFuenfNeuesteZuerstUndGespeichert) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    QStringList pfade;
    // Six files, one more than the list holds, so that the oldest has to drop out.
    for (int i = 1; i <= 6; ++i) {
        pfade << qtext(ordner / ("aufnahme" + std::to_string(i) + ".yuyv"));
        aufnahmeSchreiben(pfade.back().toStdString(), 1, [](int n) { return szenenRahmen(n); });
    }
    // Outside test mode, whose store every start empties: the next launch reads the list.
    {
        Aufbau a;
        Studio& s = *a.studio;
        for (const QString& p : pfade) {
            EXPECT_TRUE(s.oeffnen(p)) << p.toStdString();
        }
        // Opened again it moves to the front instead of standing twice.
        EXPECT_TRUE(s.oeffnen(pfade[3]));
        // By index, the six openings leave 5, 4, 3, 2, 1, with 0 pushed out. Opening 3 again gives
        // 3, 5, 4, 2, 1.
        EXPECT_EQ(s.zuletzt(), (QStringList{pfade[3], pfade[5], pfade[4], pfade[2], pfade[1]}));
        // Broken but there: it keeps its place, as it may be readable again.
        std::filesystem::resize_file(pfade[2].toStdString(), 10);
        // Ten bytes are less than one frame, so opening fails although the file exists.
        EXPECT_FALSE(s.oeffnen(pfade[2]));
        EXPECT_EQ(s.zuletzt().size(), 5);
        s.herunterfahren();
    }
    {
        Aufbau a;
        Studio& s = *a.studio;
        EXPECT_EQ(s.zuletzt(), (QStringList{pfade[3], pfade[5], pfade[4], pfade[2], pfade[1]}));
        // A file that is gone leaves the list when chosen, with the studio's own message.
        std::filesystem::remove(pfade[5].toStdString());
        EXPECT_FALSE(s.oeffnen(pfade[5]));
        EXPECT_EQ(s.meldung(), QString("aufnahme6.yuyv gibt es nicht"));
        EXPECT_EQ(s.zuletzt(), (QStringList{pfade[3], pfade[4], pfade[2], pfade[1]}));
        s.herunterfahren();
    }
    // A third studio shows that the removal was stored as well, not only made in memory.
    Aufbau danach;
    EXPECT_EQ(danach.studio->zuletzt(), (QStringList{pfade[3], pfade[4], pfade[2], pfade[1]}));
}

// A recording handed over from outside (a second start) while a video is recorded is refused with
// a message: a double-click elsewhere must not change what the video shows.
TEST(StudioQuelle, VonAussenWirdWaehrendEinerAufnahmeNichtsGeoeffnet) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    aufnahmeSchreiben(ordner / "erste.yuyv", 2, [](int n) { return szenenRahmen(n); });
    aufnahmeSchreiben(ordner / "zweite.yuyv", 2, [](int n) { return szenenRahmen(n); });
    std::filesystem::create_directory(ordner / "ablage");
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ordner / "ablage")}, {"GLIMMWARTE_TEST", "1"}});
    Studio& s = *a.studio;
    s.starten(qtext(ordner / "erste.yuyv"));
    s.aufnahmeStarten();
    // Without a running video recording the refusal below would prove nothing.
    ASSERT_TRUE(s.aufnahmeSeit().isValid());
    EXPECT_FALSE(s.vonAussenOeffnen(qtext(ordner / "zweite.yuyv")));
    EXPECT_EQ(s.meldung(), QString("zweite.yuyv wird nicht geöffnet, solange ein Video aufgenommen wird."));
    EXPECT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::datei("erste.yuyv"); }));
    s.aufnahmeStoppen();
    // The same path is accepted once the video has stopped, so the refusal depended on the
    // recording and not on the file.
    EXPECT_TRUE(s.vonAussenOeffnen(qtext(ordner / "zweite.yuyv")));
    EXPECT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::datei("zweite.yuyv"); }));
    s.herunterfahren();
}
