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
    QString meldung;
};

/// One broken recording of every kind in `ordner`.
std::vector<Unbrauchbar> unbrauchbareAnlegen(const fs::path& ordner) {
    std::ofstream(ordner / "leer.yuyv");
    std::ofstream(ordner / "knapp.yuyv") << std::string(HikBild::rohBytes - 1, 'x');
    fs::create_directory(ordner / "ordner.yuyv");
    // Refused whoever runs the test, root included.
    fs::create_symlink("schleife.yuyv", ordner / "schleife.yuyv");
    return {
        {"leer.yuyv", "leer.yuyv ist leer"},
        {"knapp.yuyv", "knapp.yuyv enthält kein ganzes Bild"},
        {"fehlt.yuyv", "fehlt.yuyv gibt es nicht"},
        {"schleife.yuyv", "schleife.yuyv ist nicht lesbar: " + QString::fromLocal8Bit(std::strerror(ELOOP))},
        {"ordner.yuyv", "ordner.yuyv ist nicht lesbar: keine gewöhnliche Datei"},
    };
}

} // namespace

TEST(StudioQuelle, UnbrauchbareAufnahmeLaesstDieLaufendeWeiterspielen) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    aufnahmeSchreiben(ordner / "gut.yuyv", 4, [](int n) { return szenenRahmen(n); });
    const auto faelle = unbrauchbareAnlegen(ordner.pfad());
    Aufbau a(Umgebung{{"GLIMMWARTE_QUELLE", qtext(ordner / "gut.yuyv")}, {"GLIMMWARTE_TEST", "1"}});
    Studio& s = *a.studio;
    s.starten();
    ASSERT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::datei("gut.yuyv"); }));
    for (const Unbrauchbar& fall : faelle) {
        const auto spielend = s.quelle();
        s.quelleWechseln(std::make_shared<DateiQuelle>(ordner / fall.name));
        EXPECT_EQ(s.meldung(), fall.meldung) << fall.name;
        EXPECT_EQ(s.quelle(), spielend) << fall.name;
        s.verarbeiter()->zaehler();
        EXPECT_TRUE(warteAuf([&] { return s.verarbeiter()->zaehler() > 0; }))
            << "still playing: " << fall.name;
        EXPECT_EQ(s.zustand(), QuellenZustand::datei("gut.yuyv")) << fall.name;
        EXPECT_TRUE(s.ausDatei());
    }
    s.herunterfahren();
}

TEST(StudioQuelle, UnbrauchbareAufnahmeBeimStartLaesstDieKameraOderKeine) {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    const auto faelle = unbrauchbareAnlegen(ordner.pfad());
    for (const Unbrauchbar& fall : faelle) {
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
                EXPECT_EQ(s.quelle(), nullptr) << fall.name;
                EXPECT_EQ(s.zustand(), QuellenZustand::keineKamera()) << fall.name;
            } else {
                EXPECT_TRUE(std::dynamic_pointer_cast<KameraQuelle>(s.quelle())) << fall.name;
                EXPECT_TRUE(warteAuf([&] { return s.zustand() == QuellenZustand::keineKamera(); }))
                    << "the camera's own report: " << fall.name;
            }
            s.herunterfahren();
        }
    }
}
