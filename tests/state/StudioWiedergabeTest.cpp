#include "StudioTestbett.h"
#include "output/Aufnahme.h"
#include "output/Aufnahmeuhr.h"
#include "output/QtUmgebung.h"
#include "sources/DateiQuelle.h"
#include "sources/ManuelleUhr.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

namespace {

using Art = Abspielzustand::Art;

/// A studio in test mode playing a recording of `bilder` scene frames on a manual clock, so that
/// frames come only when the test lets time pass.
struct Spieler {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    std::shared_ptr<ManuelleUhr> uhr = std::make_shared<ManuelleUhr>();
    std::unique_ptr<Aufbau> a;

    explicit Spieler(int bilder) {
        aufnahmeSchreiben(ordner / "quelle.yuyv", bilder, [](int n) { return szenenRahmen(n); });
        a = std::make_unique<Aufbau>(
            Umgebung{{"GLIMMWARTE_ORDNER", qtext(ordner / "ablage")}, {"GLIMMWARTE_TEST", "1"}});
        studio().starten();
        EXPECT_TRUE(studio().quelleWechseln(std::make_shared<DateiQuelle>(ordner / "quelle.yuyv", uhr)));
        uhr->vorstellen(0ms);
    }
    ~Spieler() { studio().herunterfahren(); }
    Studio& studio() { return *a->studio; }

    /// `n` more ticks.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            uhr->vorstellen(DateiQuelle::periode);
        }
    }
    /// Until the studio knows of this stand, and the frame reported has gone through the pipeline:
    /// the report comes before the frame.
    bool bei(std::int64_t bild, Art art) {
        const bool da =
            warteAuf([&] { return studio().wiedergabe().bild == bild && studio().wiedergabe().art == art; });
        static_cast<DateiQuelle&>(*studio().quelle()).warteschlange().sync([] {});
        return da;
    }
};

} // namespace

TEST(StudioWiedergabe, PauseHaeltDasBildUndSchritteGehenVorUndZurueck) {
    Spieler sp(10);
    Studio& s = sp.studio();
    EXPECT_EQ(s.wiedergabe(), (Wiedergabestand{0, 10, Art::spielt}));
    EXPECT_TRUE(s.schleife());
    sp.ticks(3);
    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(3, Art::pausiert));
    const auto gehalten = s.verarbeiter()->letztes()->roh();
    s.verarbeiter()->zaehler();
    sp.ticks(25);
    EXPECT_EQ(s.verarbeiter()->zaehler(), 0) << "no frame for a second";
    EXPECT_EQ(s.verarbeiter()->letztes()->roh(), gehalten);

    s.bildSchritt(1);
    ASSERT_TRUE(sp.bei(4, Art::pausiert));
    EXPECT_EQ(s.verarbeiter()->letztes()->roh(), szenenRahmen(4));
    s.bildSchritt(-1);
    ASSERT_TRUE(sp.bei(3, Art::pausiert));
    EXPECT_EQ(s.verarbeiter()->letztes()->roh(), szenenRahmen(3));
    s.bildSpringen(8);
    ASSERT_TRUE(sp.bei(8, Art::pausiert));
    EXPECT_EQ(s.verarbeiter()->letztes()->roh(), szenenRahmen(8));

    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(8, Art::spielt));
    sp.ticks(1);
    EXPECT_TRUE(sp.bei(9, Art::spielt));
    sp.ticks(1);
    EXPECT_TRUE(sp.bei(0, Art::spielt)) << "in a loop";
}

// While a frame is held a change of the display runs it again at once: the picture and a photo
// show the change, and the stack takes no frame from it. A jump starts the stack anew.
TEST(StudioWiedergabe, ImHaltZeigtEineAenderungSofortUndDerStapelWaechstNicht) {
    Spieler sp(10);
    Studio& s = sp.studio();
    s.superresSetzen(true);
    sp.ticks(3);
    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(3, Art::pausiert));
    const auto stapel = s.verarbeiter()->stapelBilder();
    ASSERT_EQ(stapel, 3) << "frames 1 to 3; 0 came before the switch";
    s.verarbeiter()->zaehler();

    const auto breite = [&] { return s.verarbeiter()->anzeige()->bild.breite(); };
    EXPECT_EQ(breite(), 512);
    s.drehungSetzen(1);
    EXPECT_EQ(breite(), 384) << "turned without a new frame";
    s.spiegelnSetzen(true);
    s.paletteSetzen(Palette::regenbogen);
    s.markenSetzen(!s.marken());
    EXPECT_EQ(s.verarbeiter()->stapelBilder(), stapel);
    EXPECT_EQ(s.verarbeiter()->zaehler(), 0) << "re-runs are not counted";

    const auto png = s.foto();
    ASSERT_TRUE(png);
    ASSERT_TRUE(fotosAbwarten(s));
    QFile json(QString(*png).replace(".png", ".json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject j = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(j["vierteldrehungen"].toInt(), 1);
    EXPECT_TRUE(j["gespiegelt"].toBool());

    // A step on feeds the stack; a step back is a jump and starts it anew.
    s.bildSchritt(1);
    ASSERT_TRUE(sp.bei(4, Art::pausiert));
    EXPECT_EQ(s.verarbeiter()->stapelBilder(), stapel + 1);
    s.bildSchritt(-2);
    ASSERT_TRUE(sp.bei(2, Art::pausiert));
    EXPECT_EQ(s.verarbeiter()->stapelBilder(), 1);
}

// A recording started while paused takes nothing until playback resumes, and its clock stands
// meanwhile, so that the video goes on without a gap.
TEST(StudioWiedergabe, AufnahmeInDerPauseNimmtNichtsAuf) {
    Spieler sp(10);
    Studio& s = sp.studio();
    sp.ticks(1);
    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(1, Art::pausiert));
    EXPECT_TRUE(s.aufnahmeuhr().angehalten());
    s.aufnahmeStarten();
    EXPECT_EQ(s.meldung(), "Aufnahme läuft. In einer Pause der Wiedergabe wird nichts aufgenommen, danach "
                           "geht das Video ohne Lücke weiter.");
    const auto aufnahme = std::dynamic_pointer_cast<Aufnahme>(s.verarbeiter()->aufnahme());
    ASSERT_TRUE(aufnahme);
    sp.ticks(25);
    s.drehungSetzen(2);
    EXPECT_EQ(aufnahme->bilder(), 0);
    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(1, Art::spielt));
    EXPECT_FALSE(s.aufnahmeuhr().angehalten());
    sp.ticks(1);
    EXPECT_TRUE(warteAuf([&] { return aufnahme->bilder() == 1; }));
    s.aufnahmeStoppen();
}

TEST(StudioWiedergabe, OhneSchleifeEndetSieAufDemLetztenBild) {
    Spieler sp(5);
    Studio& s = sp.studio();
    s.schleifeSetzen(false);
    sp.ticks(10);
    ASSERT_TRUE(sp.bei(4, Art::beendet));
    EXPECT_EQ(s.verarbeiter()->letztes()->roh(), szenenRahmen(4));
    EXPECT_TRUE(s.aufnahmeuhr().angehalten());
    // Play starts over.
    s.wiedergabeUmschalten();
    sp.ticks(1);
    EXPECT_TRUE(sp.bei(0, Art::spielt));
}

TEST(StudioWiedergabe, EineAndereQuelleBringtIhrenEigenenStand) {
    Spieler sp(5);
    Studio& s = sp.studio();
    s.wiedergabeUmschalten();
    ASSERT_TRUE(sp.bei(0, Art::pausiert));
    aufnahmeSchreiben(sp.ordner / "zweite.yuyv", 7, [](int n) { return szenenRahmen(n); });
    ASSERT_TRUE(s.quelleWechseln(std::make_shared<DateiQuelle>(sp.ordner / "zweite.yuyv")));
    EXPECT_EQ(s.wiedergabe(), (Wiedergabestand{0, 7, Art::spielt}));
    EXPECT_FALSE(s.aufnahmeuhr().angehalten());
    // Reports of the stopped recording that were still on their way change nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.wiedergabe().bilder, 7);
}
