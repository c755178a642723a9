/*
 * Checks the studio's settings, sound, test mode, photos and folder display. Settings are followed
 * through up to three places: the studio's own value, the Darstellung handed to the pipeline and
 * the stored value, which may differ on purpose when a value is reduced or clamped. Sound and
 * photo work finishes after the call that starts it, so tonAbwarten() or fotosAbwarten() has to
 * come before a check of the result. Tests that build a studio create an Einstellungsordner first,
 * which keeps their stores in a folder of their own.
 */
#include "StudioTestbett.h"
#include "output/QtUmgebung.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

/// Sets a variable of this process for one test and puts the old state back, also when the test
/// stops early.
class Umgebungswert {
public:
    // The old state is read in the initialiser list, before qputenv overwrites it. Whether the
    // variable was set is kept apart from its value, because an unset variable and an empty one
    // both read as empty.
    Umgebungswert(const char* name, const std::string& wert)
        : _name(name), _war(qEnvironmentVariableIsSet(name)), _alt(qgetenv(name)) {
        qputenv(name, QByteArray::fromStdString(wert));
    }
    ~Umgebungswert() {
        if (_war) {
            qputenv(_name, _alt);
        } else {
            qunsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    bool _war;
    QByteArray _alt;
};

} // namespace

TEST(Testumgebung, NurGenauEinsSchaltetDenTestmodusEin) {
    struct Fall {
        // Without a value the variable is left out altogether, which is a different case from the
        // empty text.
        std::optional<QString> wert;
        bool aktiv;
    };
    // Only the exact text "1" counts: it is not trimmed (" 1"), not read as a number ("1.0") and
    // not taken as a word ("true").
    const Fall faelle[] = {{"1", true}, {"true", false}, {"0", false},         {"1.0", false},
                           {"", false}, {" 1", false},   {std::nullopt, false}};
    for (const Fall& f : faelle) {
        Umgebung u{{"HOME", "/home/x"}};
        if (f.wert) {
            u.emplace("GLIMMWARTE_TEST", *f.wert);
        }
        EXPECT_EQ(Testumgebung::aktiv(u), f.aktiv) << (f.wert ? f.wert->toStdString() : "(fehlt)");
    }
}

// Fixes the defaults, and that building a studio without starting it leaves the state at searching
// with no message.
TEST(StudioEinstellungen, LeererSpeicherGibtDieVorgaben) {
    Einstellungsordner ordner;
    Aufbau a;
    const Darstellung d = a.studio->verarbeiter()->darstellung();
    EXPECT_EQ(d.palette, Palette::eisen);
    EXPECT_EQ(d.tabelle, Palette(Palette::eisen).tabelle());
    EXPECT_TRUE(d.strecken);
    EXPECT_FALSE(d.glatt);
    EXPECT_EQ(d.ausrichtung, Ausrichtung(0, false));
    EXPECT_TRUE(d.marken);
    EXPECT_FALSE(d.differenz || d.superres || d.wasserfall || d.ton);
    EXPECT_FALSE(a.studio->rohMitschreiben());
    // 0.25 is exact in binary, so the double here and the float below can be compared for
    // equality.
    EXPECT_EQ(a.studio->tonLautstaerke(), 0.25);
    EXPECT_EQ(a.studio->tonerzeuger()->lautstaerke(), 0.25f);
    EXPECT_EQ(a.studio->zustand(), QuellenZustand::sucht());
    EXPECT_EQ(a.studio->werte(), Werte{});
    EXPECT_TRUE(a.studio->meldung().isNull());
}

// Reads a store the program did not write, with values that are valid, out of range or of the
// wrong form.
TEST(StudioEinstellungen, VonHandGeschriebenerSpeicherWirdGelesen) {
    Einstellungsordner ordner;
    ordner.schreiben("[General]\npalette=inferno\ndrehung=5\nspiegeln=true\nlautstaerke=0.6\n"
                     "strecken=ja\nglatt=true\n");
    Aufbau a;
    // The first settings the pipeline received, before any assignment.
    const Darstellung d = a.studio->verarbeiter()->darstellung();
    EXPECT_EQ(d.palette, Palette::inferno);
    EXPECT_EQ(d.tabelle, Palette(Palette::inferno).tabelle());
    // The stored rotation 5 becomes 5 - 4 = 1 quarter turn in the pipeline, while the studio
    // itself still reports 5 below.
    EXPECT_EQ(d.ausrichtung, Ausrichtung(1, true));
    EXPECT_TRUE(d.strecken) << "\"ja\" is no boolean: the default";
    EXPECT_TRUE(d.glatt);
    EXPECT_EQ(a.studio->drehung(), 5);
    EXPECT_FLOAT_EQ(a.studio->tonerzeuger()->lautstaerke(), 0.6f);
}

// A value of the wrong form must give the default of its own setting and leave the others alone.
TEST(StudioEinstellungen, FalscheFormenGebenDieVorgabe) {
    Einstellungsordner ordner;
    ordner.schreiben("[General]\nmarken=1\ndrehung=zwei\nlautstaerke=nan\nroh=TRUE\npalette=blau\n");
    Aufbau a;
    EXPECT_TRUE(a.studio->marken());
    EXPECT_EQ(a.studio->drehung(), 0);
    EXPECT_EQ(a.studio->tonLautstaerke(), 0.25) << "NaN must never reach the tone";
    // TRUE in capitals is not accepted and gives the default false, while the lower-case true for
    // glatt is accepted in the test above.
    EXPECT_FALSE(a.studio->rohMitschreiben());
    EXPECT_EQ(a.studio->palette(), Palette::eisen);
    // The unknown palette stays in the store until the palette is changed.
    EXPECT_EQ(a.studio->einstellungen().speicher().value("palette").toString(), "blau");
    // eisen is already in force as the default, so this call changes nothing and writes nothing.
    // Only regenbogen, a real change, replaces the unknown name.
    a.studio->paletteSetzen(Palette::eisen);
    EXPECT_EQ(a.studio->einstellungen().speicher().value("palette").toString(), "blau");
    a.studio->paletteSetzen(Palette::regenbogen);
    EXPECT_EQ(a.studio->einstellungen().speicher().value("palette").toString(), "regenbogen");
}

// Setting a value that is already in force must neither rebuild the pipeline's settings, nor store
// anything, nor send a signal.
TEST(StudioEinstellungen, UnveraendertesNeuGewaehltBautNichtNeuUndSpeichertNicht) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    s.paletteSetzen(Palette::weissHeiss);
    // Removed behind the studio's back, so that a needless write would make the key appear again.
    s.einstellungen().speicher().remove("palette");
    // A marker in the pipeline: a rebuild would overwrite it.
    Darstellung merkmal = s.verarbeiter()->darstellung();
    // The studio's own value is still true, so a rebuild from its settings would turn this back to
    // true.
    merkmal.marken = false;
    s.verarbeiter()->darstellung(merkmal);
    QSignalSpy gemeldet(&s, &Studio::paletteGeaendert);

    s.paletteSetzen(Palette::weissHeiss);
    // Both values equal the defaults and were never stored, so their keys must stay absent.
    s.streckenSetzen(true);
    s.drehungSetzen(0);
    EXPECT_FALSE(s.verarbeiter()->darstellung().marken);
    EXPECT_FALSE(s.einstellungen().speicher().contains("palette"));
    EXPECT_FALSE(s.einstellungen().speicher().contains("strecken"));
    EXPECT_EQ(gemeldet.count(), 0);

    // A real change rebuilds the whole Darstellung, so the marker is overwritten along with the
    // palette.
    s.paletteSetzen(Palette::schwarzHeiss);
    EXPECT_TRUE(s.verarbeiter()->darstellung().marken);
    EXPECT_EQ(s.verarbeiter()->darstellung().palette, Palette::schwarzHeiss);
    EXPECT_EQ(gemeldet.count(), 1);
}

TEST(StudioEinstellungen, DrehungWirdErstInDerDarstellungReduziert) {
    Einstellungsordner ordner;
    Aufbau a;
    // Each pair is the chosen rotation and the quarter turns expected from it. In C++ -1 % 4 is
    // -1, so the step from -1 to 3 needs more than a plain remainder.
    const std::pair<int, int> faelle[] = {{5, 1}, {-1, 3}, {2, 2}, {4, 0}};
    for (const auto& [drehung, viertel] : faelle) {
        a.studio->drehungSetzen(drehung);
        EXPECT_EQ(a.studio->verarbeiter()->darstellung().ausrichtung.vierteldrehungen(), viertel) << drehung;
        // The store keeps the number as chosen, for example 5 and not 1.
        EXPECT_EQ(a.studio->einstellungen().speicher().value("drehung").toInt(), drehung);
    }
}

// The difference picture switches super-resolution off only in the pipeline. The studio's own
// setting survives and takes effect again without being set anew.
TEST(StudioEinstellungen, DifferenzUnterdruecktSuperaufloesung) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    s.superresSetzen(true);
    EXPECT_TRUE(s.verarbeiter()->darstellung().superres);
    s.differenzSetzen(true);
    EXPECT_FALSE(s.verarbeiter()->darstellung().superres);
    EXPECT_TRUE(s.verarbeiter()->darstellung().differenz);
    EXPECT_TRUE(s.superres());
    s.differenzSetzen(false);
    EXPECT_TRUE(s.verarbeiter()->darstellung().superres);
}

// The generator gets the volume clamped to 0 to 1, while the store keeps 1.7 and -0.5 as they were
// set.
TEST(StudioEinstellungen, LautstaerkeWirdGeklemmtUndUngeklemmtGespeichert) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    s.tonLautstaerkeSetzen(1.7);
    s.tonSetzen(true);
    s.tonAbwarten();
    // The peaks below are measured through this callback, so the output must have started.
    ASSERT_TRUE(a.ton->rueckruf);
    // Two seconds are enough for the loudness to glide to its target.
    EXPECT_NEAR(a.ton->spitze(96000), 1.0f, 0.001f);
    // At the same rate 4800 samples are a tenth of a second; after the glide the peak must not go
    // beyond full scale.
    EXPECT_LE(a.ton->spitze(4800), 1.0f);
    EXPECT_EQ(s.einstellungen().speicher().value("lautstaerke").toDouble(), 1.7);
    s.tonLautstaerkeSetzen(-0.5);
    EXPECT_EQ(s.tonerzeuger()->lautstaerke(), 0.0f);
    EXPECT_EQ(s.einstellungen().speicher().value("lautstaerke").toDouble(), -0.5);
}

// A real second process shows what is in the file, which a second studio in this process could not
// prove, as QSettings objects for the same store share their values in memory.
TEST(StudioEinstellungen, EinAndererProzessLiestDieWerteUnreduziert) {
    Einstellungsordner ordner;
    {
        Aufbau a;
        a.studio->drehungSetzen(5);
        a.studio->tonLautstaerkeSetzen(1.7);
        a.studio->tonSetzen(true);
        // QSettings writes with a delay, so the file is brought up to date before the child reads
        // it.
        a.studio->einstellungen().speicher().sync();
    }
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // The redirected settings path holds only inside this process; the child has to find the
    // folder through its environment.
    umgebung.insert("XDG_CONFIG_HOME", qtext(ordner.pfad()));
    // Inherited test mode would make the child read the test store instead of the normal one.
    umgebung.remove("GLIMMWARTE_TEST");
    kind.setProcessEnvironment(umgebung);
    kind.start(STUDIO_EINSTELLUNGEN_LESEN, {});
    ASSERT_TRUE(kind.waitForFinished(30000));
    EXPECT_EQ(kind.exitCode(), 0) << kind.readAllStandardError().toStdString();
    EXPECT_EQ(kind.readAllStandardOutput().trimmed().toStdString(), "drehung=5 lautstaerke=1.7");
}

// Counts starts and stops at the output, because repeated calls with the same value must not reach
// it.
TEST(StudioTon, ZweimalEinStartetDieAusgabeEinmal) {
    Einstellungsordner ordner;
    Aufbau a;
    a.studio->tonSetzen(true);
    a.studio->tonSetzen(true);
    a.studio->tonAbwarten();
    EXPECT_EQ(a.ton->starts, 1);
    EXPECT_TRUE(a.studio->tonerzeuger()->laeuft());
    a.studio->tonSetzen(false);
    a.studio->tonSetzen(false);
    a.studio->tonAbwarten();
    EXPECT_EQ(a.ton->stopps, 1);
    EXPECT_FALSE(a.studio->tonerzeuger()->laeuft());
    EXPECT_FALSE(a.studio->verarbeiter()->darstellung().ton);
}

// A refusal arrives later through the event loop, so it may only switch off the attempt it belongs
// to.
TEST(StudioTon, AbgelehnterStartSchaltetNurDenLetztenVersuchAus) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    a.ton->ablehnung = "Device unavailable";
    // Refused, then switched off and on again before the refusal arrived: the newer start stands.
    s.tonSetzen(true);
    // The start has been refused by now, but no events were processed, so the studio has not yet
    // heard of it.
    s.tonAbwarten();
    s.tonSetzen(false);
    a.ton->ablehnung.reset();
    s.tonSetzen(true);
    s.tonAbwarten();
    // Delivers the late refusal of the first attempt, which the second, successful one must
    // survive.
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.ton());
    EXPECT_TRUE(s.tonFehler().isNull());
    EXPECT_TRUE(a.ton->rueckruf);

    s.tonSetzen(false);
    a.ton->ablehnung = "Device busy";
    s.tonSetzen(true);
    s.tonAbwarten();
    // This time no newer attempt follows, so the refusal does switch the sound off once the event
    // loop has run.
    ASSERT_TRUE(warteAuf([&] { return !s.ton(); }, 5));
    EXPECT_EQ(s.tonFehler(), "Device busy");
    EXPECT_FALSE(s.verarbeiter()->darstellung().ton);
    s.tonAbwarten();
    EXPECT_FALSE(s.tonerzeuger()->laeuft());
}

// Test mode has to work without camera, sound or the user's files, and start from an empty store
// each time.
TEST(StudioTestmodus, OhneQuelleKeineKameraStummUndEigenerOrdner) {
    Einstellungsordner ordner;
    TempOrdner tmp;
    // Set before the studio is built, because its folder in test mode is created below the
    // temporary directory.
    const Umgebungswert tmpdir("TMPDIR", tmp.pfad().string());
    {
        // A test store left over from an earlier run is emptied.
        QSettings alt(GLIMMWARTE_APP_ID ".test");
        // If this value survived, the palette checked below would be inferno instead of the
        // default.
        alt.setValue("palette", "inferno");
        alt.sync();
    }
    Aufbau a(Umgebung{{"GLIMMWARTE_TEST", "1"}});
    Studio& s = *a.studio;
    EXPECT_TRUE(s.testmodus());
    EXPECT_TRUE(s.tonerzeuger()->stumm());
    EXPECT_EQ(s.palette(), Palette::eisen);
    s.starten();
    EXPECT_EQ(s.zustand(), QuellenZustand::keineKamera());
    EXPECT_EQ(s.quelle(), nullptr);
    s.tonSetzen(true);
    s.tonAbwarten();
    EXPECT_EQ(a.ton->starts, 0) << "a muted generator never touches its output";
    EXPECT_EQ(s.ordner(), qtext(tmp / "glimmwarte-test"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "glimmwarte-test"));
    // The user's store is not touched.
    s.paletteSetzen(Palette::regenbogen);
    s.einstellungen().speicher().sync();
    // The changed palette was synced to disk, yet the normal store's file was never created.
    EXPECT_FALSE(std::filesystem::exists(ordner.normaleDatei()));
}

// When the test store cannot be opened, falling back to the real one would overwrite the user's
// settings.
TEST(StudioTestmodus, UnbrauchbarerTestspeicherFuehrtNieZumEchten) {
    Einstellungsordner ordner;
    // The real store differs from the default, so reading it by mistake would show as inferno.
    ordner.schreiben("[General]\npalette=inferno\n");
    // A folder where the test store's file belongs: it cannot be opened.
    std::filesystem::create_directory(ordner.pfad() / GLIMMWARTE_APP_ID ".test.conf");
    {
        Aufbau a(Umgebung{{"GLIMMWARTE_TEST", "1"}});
        EXPECT_EQ(a.studio->palette(), Palette::eisen);
        a.studio->paletteSetzen(Palette::regenbogen);
        a.studio->drehungSetzen(2);
        a.studio->einstellungen().speicher().sync();
        // The value is still kept in memory although it cannot reach a file.
        EXPECT_EQ(a.studio->einstellungen().speicher().value("palette").toString(), "regenbogen");
    }
    // Compared as whole text, so any rewriting of the file would be noticed, even one with equal
    // values.
    EXPECT_EQ(dateiLesen(ordner.normaleDatei()), "[General]\npalette=inferno\n");
}

TEST(StudioOrdner, FehlenderOrdnerWirdMitElternAngelegt) {
    Einstellungsordner einstellungen;
    TempOrdner tmp;
    // None of the three levels exists yet, and the studio's constructor has to create them all.
    const auto ziel = tmp / "a" / "b" / "c";
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ziel)}});
    EXPECT_EQ(a.studio->ordner(), qtext(ziel));
    EXPECT_TRUE(std::filesystem::is_directory(ziel));
}

// Without a picture a photo gives no path, no file and only a message. Afterwards each photo gets
// its own base name.
TEST(StudioFoto, VorDemErstenBildNichtsUndDanachJeFotoEigeneDateien) {
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    // A fixed wall clock makes the file names predictable and puts both photos into the same
    // second.
    const QDateTime fest(QDate(2025, 3, 14), QTime(9, 26, 53));
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}}, systemUhr(), [fest] { return fest; });
    Studio& s = *a.studio;

    EXPECT_EQ(s.foto(), std::nullopt);
    EXPECT_EQ(s.meldung(), "Noch kein Bild");
    EXPECT_TRUE(std::filesystem::is_empty(ablage.pfad()));
    EXPECT_TRUE(s.letzteDatei().isEmpty());

    s.verarbeiter()->verarbeiten(szenenBild(0));
    // The second in the same second, before the first one's files were written.
    const auto erstes = s.foto();
    // The name has to avoid the first photo's even though its files may not exist yet, hence the
    // suffix _2.
    const auto zweites = s.foto();
    ASSERT_TRUE(erstes && zweites);
    EXPECT_EQ(QFileInfo(*erstes).fileName(), "Glimmwarte_Foto_2025-03-14_09-26-53.png");
    EXPECT_EQ(QFileInfo(*zweites).fileName(), "Glimmwarte_Foto_2025-03-14_09-26-53_2.png");
    ASSERT_TRUE(fotosAbwarten(s));
    // The last message belongs to the second photo, so the results are reported in the order the
    // photos were taken.
    EXPECT_EQ(s.meldung(), "Foto gesichert: Glimmwarte_Foto_2025-03-14_09-26-53_2.png");
    EXPECT_EQ(s.letzteDatei(), *zweites);
    for (const char* endung : {".png", ".json", ".yuyv"}) {
        EXPECT_TRUE(
            std::filesystem::exists(ablage / (std::string("Glimmwarte_Foto_2025-03-14_09-26-53") + endung)));
        EXPECT_TRUE(std::filesystem::exists(ablage /
                                            (std::string("Glimmwarte_Foto_2025-03-14_09-26-53_2") + endung)));
    }
    // A video of the same second takes its own base name; only files of its own kind count.
    EXPECT_EQ(s.ablage().freierName(s.ordner(), "Video", {"mp4", "yuyv"}),
              "Glimmwarte_Video_2025-03-14_09-26-53");
}

// A photo describes the picture that is shown, with the orientation it was processed in, and not
// settings changed since.
TEST(StudioFoto, NachEinerDrehungOhneNeueBilderGiltDerLaufDerDasBildMachte) {
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}});
    Studio& s = *a.studio;
    s.verarbeiter()->verarbeiten(szenenBild(0));
    const Anzeigebild gezeigt = *s.verarbeiter()->anzeige();
    // No frame is processed after these two changes, so the shown picture is still unrotated and
    // unmirrored.
    s.drehungSetzen(1);
    s.spiegelnSetzen(true);

    const auto png = s.foto();
    ASSERT_TRUE(png);
    ASSERT_TRUE(fotosAbwarten(s));
    const QImage bild(*png);
    // Both sides are enlarged four times: 4 · 256 = 1024 and 4 · 192 = 768.
    EXPECT_EQ(bild.size(), QSize(1024, 768)) << "the 256 × 192 picture, not stretched into 768 × 1024";
    QFile datei(QString(*png).replace(".png", ".json"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(datei.readAll()).object();
    // The side file must agree with the picture, so it records 0 quarter turns although the studio
    // is set to 1.
    EXPECT_EQ(json["vierteldrehungen"].toInt(), 0);
    EXPECT_FALSE(json["gespiegelt"].toBool());
    EXPECT_EQ(gezeigt.bild.breite(), 256);
}

TEST(StudioFoto, FehlschlagWirdGemeldet) {
    Einstellungsordner einstellungen;
    TempOrdner tmp;
    // A file where the folder should be: nothing can be written into it.
    std::ofstream(tmp / "belegt") << "x";
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(tmp / "belegt")}});
    a.studio->verarbeiter()->verarbeiten(szenenBild(0));
    // Known only once the writing thread tried.
    ASSERT_TRUE(a.studio->foto());
    ASSERT_TRUE(fotosAbwarten(*a.studio));
    // Only the beginning is fixed; whatever follows it in the message is left open.
    EXPECT_TRUE(
        a.studio->meldung().startsWith("Foto nicht gesichert: Die Datei konnte nicht gesichert werden"))
        << a.studio->meldung().toStdString();
    EXPECT_TRUE(a.studio->letzteDatei().isEmpty());
}

// foto() returns the path before the files are finished, so only the message tells that they can
// be used.
TEST(StudioFoto, DieMeldungKommtErstWennDieDateienGanzSind) {
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}});
    Studio& s = *a.studio;
    s.verarbeiter()->verarbeiten(szenenBild(0));
    const auto png = s.foto();
    ASSERT_TRUE(png);
    // Fifteen characters are exactly the length of "Foto gesichert:", so success must not have
    // been announced yet.
    EXPECT_NE(s.meldung().left(15), "Foto gesichert:");
    // Each file as the message finds it: the PNG decodes, the side file parses, the frame is whole.
    QStringList befund;
    // Without a receiver object the lambda runs directly inside the signal, so it sees the files
    // as they are at the moment of the message.
    QObject::connect(&s, &Studio::meldungGeaendert, [&] {
        const QString basis = QString(*png).chopped(4);
        QFile json(basis + ".json");
        befund << s.meldung() << QString::number(QImage(*png).width())
               << QString::number(json.open(QIODevice::ReadOnly) &&
                                  QJsonDocument::fromJson(json.readAll()).isObject())
               << QString::number(QFileInfo(basis + ".yuyv").size());
    });
    ASSERT_TRUE(fotosAbwarten(s));
    // Comparing the whole list also proves that the message changed exactly once, since each
    // change adds four entries.
    EXPECT_EQ(befund, QStringList({"Foto gesichert: " + QFileInfo(*png).fileName(), "1024", "1",
                                   QString::number(szenenRahmen(0).size())}));
    EXPECT_EQ(s.letzteDatei(), *png);
}

TEST(StudioOrdnerZeigen, OhneSitzungsbusOeffnetEsDenOrdner) {
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    // No session bus: the fallback opens the folder.
    const Umgebungswert bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimmwarte-bus");
    Linkfaenger oeffner;
    // Takes over links to local files, so the folder is recorded here instead of being opened on
    // the desktop.
    QDesktopServices::setUrlHandler("file", &oeffner, "oeffnen");
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ablage / "neu")}});
    a.studio->ordnerZeigen();
    // Stops before the index below would reach into an empty list.
    ASSERT_EQ(oeffner.urls.size(), 1u);
    EXPECT_EQ(oeffner.urls[0], QUrl::fromLocalFile(qtext(ablage / "neu")));
    EXPECT_TRUE(std::filesystem::is_directory(ablage / "neu"));

    a.studio->verarbeiter()->verarbeiten(szenenBild(0));
    ASSERT_TRUE(a.studio->foto());
    ASSERT_TRUE(fotosAbwarten(*a.studio));
    // Even with a photo as the last file, the fallback opens the folder and not the file itself.
    a.studio->ordnerZeigen();
    ASSERT_EQ(oeffner.urls.size(), 2u);
    EXPECT_EQ(oeffner.urls[1], QUrl::fromLocalFile(qtext(ablage / "neu")));
    // The handler is a local object, so Qt must forget it before it is destroyed.
    QDesktopServices::unsetUrlHandler("file");
}

// With neither a session bus nor a handler the message has to name the folder, so the user can
// find it by hand.
TEST(StudioOrdnerZeigen, OhneDateimanagerSagtEsDieMeldung) {
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    const Umgebungswert bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimmwarte-bus");
    // No URL handler: the offscreen platform opens nothing.
    Aufbau a(Umgebung{{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}});
    a.studio->ordnerZeigen();
    EXPECT_EQ(a.studio->meldung(), "Kein Dateimanager, der die Ablage zeigt: " + qtext(ablage.pfad()));
    a.studio->verarbeiter()->verarbeiten(szenenBild(0));
    ASSERT_TRUE(a.studio->foto());
    ASSERT_TRUE(fotosAbwarten(*a.studio));
    // A photo has replaced the message in between, so the same text below must come from this
    // second call.
    a.studio->ordnerZeigen();
    EXPECT_EQ(a.studio->meldung(), "Kein Dateimanager, der die Ablage zeigt: " + qtext(ablage.pfad()));
}
