#include "GeraeteAttrappe.h"
#include "StudioTestbett.h"
#include "frames/RohRahmen.h"
#include "output/Kalibrierdatei.h"
#include "sources/KameraQuelle.h"
#include "state/Pfade.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

/// The ramp shown, and points at 3200 (20 °C) and 4200 (40 °C): a = 0.02, b = −44.
void zweiPunkte(Studio& s) {
    s.verarbeiter()->verarbeiten(rampenBild());
    s.bezugspunktHinzufuegen({20, 50}, 20.0);
    s.bezugspunktHinzufuegen({120, 50}, 40.0);
}

QString text(Ablehnung grund) {
    return QString::fromStdString(ablehnungsText(grund));
}

/// A studio on a simulated camera with serial `serie`, streaming until the studio knows it runs.
struct Kamerastudio {
    std::shared_ptr<GeraeteAttrappe> geraete;
    std::unique_ptr<Studio> studio;

    explicit Kamerastudio(const std::string& serie) {
        FalscherKnoten knoten = FalscherKnoten::waermekamera(0);
        knoten.udev.seriennummer = serie;
        geraete = std::make_shared<GeraeteAttrappe>(std::vector<FalscherKnoten>{knoten});
        StudioTeile teile;
        teile.umgebung = {};
        teile.tonausgabe = std::make_unique<Tonattrappe>(std::make_shared<Tonprotokoll>());
        teile.kamera = [g = geraete] { return std::make_shared<KameraQuelle>(g); };
        studio = std::make_unique<Studio>(std::move(teile));
        studio->starten();
        EXPECT_TRUE(geraete->warteBis([](const Stand& st) { return st.streamt; }));
        EXPECT_TRUE(warteAuf([&] {
            geraete->bildSenden("video0");
            return studio->zustand() == QuellenZustand::laeuft();
        }));
    }
    ~Kamerastudio() { studio->herunterfahren(); }
};

/// The calibration file beside video `video`.
QString nebenDatei(QString video) {
    return video.replace(QStringLiteral(".mp4"), QStringLiteral(".kalibrierung.json"));
}

/// The calibration in file `pfad`; none when it cannot be read or is not one.
std::optional<Kalibrierung> kalibrierungIn(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    auto gelesen = Kalibrierdatei::lesen(datei.readAll());
    return gelesen ? std::optional<Kalibrierung>(std::move(gelesen.wert())) : std::nullopt;
}

Kalibrierung beispiel() {
    Kalibrierung k;
    k.a = 0.02;
    k.b = -44;
    k.punkte = {{{20, 50}, 3200, 20}, {{120, 50}, 4200, 40}};
    k.bezugsflaeche = 1;
    return k;
}

} // namespace

TEST(StudioKalibrierung, PunkteErgebenDieGeradeUndDieAnzeigeDieTemperatur) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    s.verarbeiter()->verarbeiten(rampenBild());
    // The first point waits for a second and says so.
    EXPECT_TRUE(s.bezugspunktHinzufuegen({20, 50}, 20.0));
    EXPECT_FALSE(s.kalibrierung());
    EXPECT_EQ(s.meldung(), text(Ablehnung::einPunktOhneSteigung));
    ASSERT_EQ(s.bezugspunkte().size(), 1u);
    EXPECT_DOUBLE_EQ(s.bezugspunkte()[0].roh, 3200);

    EXPECT_TRUE(s.bezugspunktHinzufuegen({120, 50}, 40.0));
    ASSERT_TRUE(s.kalibrierung());
    EXPECT_NEAR(s.kalibrierung()->a, 0.02, 1e-12);
    EXPECT_NEAR(s.kalibrierung()->b, -44, 1e-9);
    EXPECT_EQ(s.verarbeiter()->kalibrierung(), s.kalibrierung());

    s.verarbeiter()->verarbeiten(rampenBild());
    s.mausPunktSetzen(Punkt{70, 10});
    s.zahlenAuffrischen();
    ASSERT_TRUE(s.werte().mausTemperatur);
    EXPECT_NEAR(*s.werte().mausTemperatur, 30.0, 0.05);
    EXPECT_FALSE(s.werte().mausDifferenz);

    // A third, noisy point: the least-squares line of all three.
    EXPECT_TRUE(s.bezugspunktHinzufuegen({220, 50}, 61.0));
    const double mv = (3200 + 4200 + 5200) / 3.0;
    const double mt = (20 + 40 + 61) / 3.0;
    const double a3 = ((3200 - mv) * (20 - mt) + (4200 - mv) * (40 - mt) + (5200 - mv) * (61 - mt)) /
                      ((3200 - mv) * (3200 - mv) + (4200 - mv) * (4200 - mv) + (5200 - mv) * (5200 - mv));
    EXPECT_NEAR(s.kalibrierung()->a, a3, 1e-12);
    EXPECT_NEAR(s.kalibrierung()->b, mt - a3 * mv, 1e-9);
    const double b3 = mt - a3 * mv;
    EXPECT_NEAR(s.kalibrierung()->groessteAbweichung,
                std::max({std::abs(a3 * 3200 + b3 - 20), std::abs(a3 * 4200 + b3 - 40),
                          std::abs(a3 * 5200 + b3 - 61)}),
                1e-9);
}

TEST(StudioKalibrierung, AbgelehnteAenderungenAendernNichts) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    zweiPunkte(s);
    const Kalibrierung vorher = *s.kalibrierung();
    struct Fall {
        Punkt ort;
        double grad;
        Ablehnung grund;
    };
    const Fall faelle[] = {
        {{60, 50}, std::numeric_limits<double>::quiet_NaN(), Ablehnung::gradUngueltig},
        {{60, 50}, std::numeric_limits<double>::infinity(), Ablehnung::gradUngueltig},
        // Far warmer at a lower sensor value turns the line over.
        {{30, 50}, 500.0, Ablehnung::steigungNichtPositiv},
    };
    for (const Fall& f : faelle) {
        EXPECT_FALSE(s.bezugspunktHinzufuegen(f.ort, f.grad)) << f.ort.x;
        EXPECT_EQ(s.meldung(), text(f.grund)) << f.ort.x;
        EXPECT_EQ(s.kalibrierung(), vorher) << f.ort.x;
        EXPECT_EQ(s.bezugspunkte(), vorher.punkte) << f.ort.x;
        EXPECT_EQ(s.verarbeiter()->kalibrierung(), vorher) << f.ort.x;
    }
    // In a new studio, a second point beside the first is refused; the first still waits.
    Aufbau b;
    b.studio->verarbeiter()->verarbeiten(rampenBild());
    EXPECT_TRUE(b.studio->bezugspunktHinzufuegen({20, 50}, 20.0));
    EXPECT_FALSE(b.studio->bezugspunktHinzufuegen({21, 80}, 30.0));
    EXPECT_EQ(b.studio->meldung(), text(Ablehnung::zuEng));
    EXPECT_FALSE(b.studio->kalibrierung());
    EXPECT_EQ(b.studio->bezugspunkte().size(), 1u);
}

TEST(StudioKalibrierung, EinPunktBehaeltDieSteigungUndDieBezugsflaecheFolgt) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    zweiPunkte(s);
    s.bezugspunktHinzufuegen({220, 50}, 60.0);
    EXPECT_TRUE(s.bezugsflaecheWaehlen(2));
    EXPECT_EQ(s.verarbeiter()->kalibrierung()->bezugsflaeche, 2u);
    // The first goes: the reference area is still the one at x 220.
    EXPECT_TRUE(s.bezugspunktEntfernen(0));
    ASSERT_EQ(s.kalibrierung()->bezugsflaeche, 1u);
    EXPECT_EQ(s.kalibrierung()->punkte[1].ort, (Punkt{220, 50}));
    EXPECT_TRUE(s.bezugspunktEntfernen(1));
    EXPECT_FALSE(s.kalibrierung()->bezugsflaeche);
    // One point left: the slope stays, the offset follows it.
    ASSERT_EQ(s.kalibrierung()->punkte.size(), 1u);
    EXPECT_NEAR(s.kalibrierung()->a, 0.02, 1e-12);
    EXPECT_NEAR(s.kalibrierung()->grad(4200), 40.0, 1e-9);

    // Started over, a single point at a drifted camera calibrates again with that slope.
    s.kalibrierungNeuBeginnen();
    EXPECT_FALSE(s.kalibrierung());
    EXPECT_FALSE(s.verarbeiter()->kalibrierung());
    EXPECT_TRUE(s.bezugspunkte().empty());
    s.verarbeiter()->verarbeiten(rampenBild(100));
    EXPECT_TRUE(s.bezugspunktHinzufuegen({120, 50}, 40.0));
    ASSERT_TRUE(s.kalibrierung());
    EXPECT_NEAR(s.kalibrierung()->a, 0.02, 1e-12);
    EXPECT_NEAR(s.kalibrierung()->grad(4300), 40.0, 1e-9);
}

TEST(StudioKalibrierung, DerBezugshaltSagtWannErRuhtUndWannErWiederHaelt) {
    Einstellungsordner ordner;
    Aufbau a;
    Studio& s = *a.studio;
    zweiPunkte(s);
    s.bezugsflaecheWaehlen(0);
    s.verarbeiter()->verarbeiten(rampenBild());
    s.melden(QStringLiteral("vorher"));
    s.zahlenAuffrischen();
    EXPECT_EQ(s.meldung(), QStringLiteral("vorher")) << "its start is no news";

    // A hand over the area: it alone warms by 200 steps.
    HikBild verdeckt = rampenBild();
    {
        std::vector<std::uint16_t> werte = verdeckt.werte();
        for (int y = 40; y < 60; ++y) {
            for (int x = 10; x < 30; ++x) {
                werte[static_cast<std::size_t>(y * HikBild::breite + x)] += 200;
            }
        }
        verdeckt = *HikBild::dekodieren(rohRahmen(werte), HikBild::zeilenBytes);
    }
    s.verarbeiter()->verarbeiten(verdeckt);
    s.zahlenAuffrischen();
    EXPECT_TRUE(s.meldung().startsWith(QStringLiteral("Der Bezugshalt ruht: die Bezugsfläche ändert sich")))
        << s.meldung().toStdString();
    s.verarbeiter()->verarbeiten(rampenBild(30));
    s.zahlenAuffrischen();
    EXPECT_EQ(s.meldung(), QStringLiteral("Die Bezugsfläche hält die Kalibrierung wieder."));

    // A lasting change of the scene keeps it paused until the area is chosen anew, which holds
    // from the scene as it is then.
    s.verarbeiter()->verarbeiten(verdeckt);
    s.zahlenAuffrischen();
    ASSERT_EQ(s.verarbeiter()->anzeige()->halt, Bezugshalt::Stand::abweichend);
    ASSERT_TRUE(s.bezugsflaecheWaehlen(std::nullopt));
    ASSERT_TRUE(s.bezugsflaecheWaehlen(0));
    s.verarbeiter()->verarbeiten(verdeckt);
    s.zahlenAuffrischen();
    EXPECT_EQ(s.verarbeiter()->anzeige()->halt, Bezugshalt::Stand::haelt);
}

TEST(StudioKalibrierung, AblehnungenErscheinenUebersetzt) {
    // Marks every text of the refusals' context: a refusal whose model text is missing from the
    // table, or differs from it by a letter, stays German.
    class Markierer : public QTranslator {
    public:
        QString translate(const char* kontext, const char* quelle, const char*, int) const override {
            return QLatin1String(kontext) == QLatin1String("Kalibrierung")
                       ? QStringLiteral("EN:") + QString::fromUtf8(quelle)
                       : QString();
        }
        bool isEmpty() const override { return false; }
    } markierer;
    Einstellungsordner ordner;
    QCoreApplication::installTranslator(&markierer);
    Aufbau a;
    Studio& s = *a.studio;
    const Bildwoerter woerter;
    for (const Ablehnung grund :
         {Ablehnung::keinPunkt, Ablehnung::einPunktOhneSteigung, Ablehnung::gradUngueltig, Ablehnung::zuEng,
          Ablehnung::steigungNichtPositiv}) {
        EXPECT_EQ(woerter.nachschlagen(ablehnungsText(grund)), "EN:" + ablehnungsText(grund));
    }
    s.verarbeiter()->verarbeiten(rampenBild());
    s.bezugspunktHinzufuegen({20, 50}, 20.0);
    EXPECT_EQ(s.meldung(), QStringLiteral("EN:") + text(Ablehnung::einPunktOhneSteigung));
    QCoreApplication::removeTranslator(&markierer);
}

TEST(StudioKalibrierung, JeKameraGespeichertUndBeimNaechstenStartAngewandt) {
    Einstellungsordner ordner;
    {
        Kamerastudio k("ABC123");
        EXPECT_EQ(k.studio->kamerakennung(), QStringLiteral("2bdf:0102/ABC123"));
        EXPECT_FALSE(k.studio->kalibrierung());
        k.studio->kalibrierungSetzen(beispiel());
        k.studio->einstellungen().speicher().sync();
    }
    // Text only: the INI file holds the calibration file's JSON as a string.
    QFile ini(qtext(ordner.normaleDatei()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray inhalt = ini.readAll();
    EXPECT_FALSE(inhalt.contains("@Variant")) << inhalt.toStdString();
    EXPECT_FALSE(inhalt.contains("@ByteArray")) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains("groessteAbweichung")) << inhalt.toStdString();
    {
        Kamerastudio k("ABC123");
        EXPECT_EQ(k.studio->kalibrierung(), beispiel());
        EXPECT_EQ(k.studio->verarbeiter()->kalibrierung(), beispiel());
        EXPECT_EQ(k.studio->bezugspunkte(), beispiel().punkte);

        // A recording with its own calibration plays with it, and back at the camera the camera's
        // holds again; the recording's is not stored for the camera.
        TempOrdner aufnahmen;
        aufnahmeSchreiben(aufnahmen / "a.yuyv", 5, [](int n) { return szenenRahmen(n); });
        Kalibrierung andere = beispiel();
        andere.b = -50;
        andere.bezugsflaeche.reset();
        std::ofstream(aufnahmen / "a.kalibrierung.json") << Kalibrierdatei::bytes(andere).toStdString();
        ASSERT_TRUE(k.studio->oeffnen(qtext(aufnahmen / "a.yuyv")));
        EXPECT_EQ(k.studio->kalibrierung(), andere);
        // Straight back, before the recording's state arrived: the camera's state reads as before.
        k.studio->zurKamera();
        EXPECT_TRUE(k.studio->kamerakennung().isEmpty());
        EXPECT_TRUE(warteAuf([&] {
            k.geraete->bildSenden("video0");
            return !k.studio->kamerakennung().isEmpty();
        }));
        EXPECT_EQ(k.studio->kalibrierung(), beispiel());
    }
    {
        // Unplugged and another camera plugged in, without a restart: the new one runs without
        // the first one's calibration, and the first one's stored calibration stays.
        Kamerastudio k("ABC123");
        ASSERT_EQ(k.studio->kalibrierung(), beispiel());
        k.geraete->abziehen("video0");
        EXPECT_TRUE(warteAuf([&] { return k.studio->zustand() != QuellenZustand::laeuft(); }));
        FalscherKnoten andere = FalscherKnoten::waermekamera(0);
        andere.udev.seriennummer = "XYZ999";
        k.geraete->einstecken(andere);
        EXPECT_TRUE(warteAuf([&] {
            k.geraete->bildSenden("video0");
            return k.studio->kamerakennung() == QStringLiteral("2bdf:0102/XYZ999");
        }));
        EXPECT_FALSE(k.studio->kalibrierung());
        EXPECT_FALSE(k.studio->verarbeiter()->kalibrierung());
        EXPECT_EQ(k.studio->einstellungen().kalibrierung(QStringLiteral("2bdf:0102/ABC123")),
                  QString::fromUtf8(Kalibrierdatei::bytes(beispiel())));
    }
    for (const std::string serie : {"XYZ999", ""}) {
        Kamerastudio k(serie);
        EXPECT_EQ(k.studio->kamerakennung(),
                  serie.empty() ? QStringLiteral("2bdf:0102") : QStringLiteral("2bdf:0102/XYZ999"));
        EXPECT_FALSE(k.studio->kalibrierung()) << serie;
        EXPECT_FALSE(k.studio->verarbeiter()->kalibrierung()) << serie;
    }
}

TEST(StudioKalibrierung, EinZweiterProzessWendetSieNurBeiDieserKameraAn) {
    Einstellungsordner ordner;
    {
        Kamerastudio k("ABC123");
        k.studio->kalibrierungSetzen(beispiel());
    }
    // A process of its own, as the next launch: its store is the same INI file, read as text.
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("XDG_CONFIG_HOME", qtext(ordner.pfad()));
    umgebung.remove("GLIMMWARTE_TEST");
    kind.setProcessEnvironment(umgebung);
    kind.start(STUDIO_EINSTELLUNGEN_LESEN, {"ABC123", "XYZ999"});
    ASSERT_TRUE(kind.waitForFinished(60000));
    EXPECT_EQ(kind.exitCode(), 0) << kind.readAllStandardError().toStdString();
    EXPECT_EQ(kind.readAllStandardOutput(),
              "ABC123: " + Kalibrierdatei::bytes(beispiel()) + "\nXYZ999: keine\n");
}

TEST(StudioKalibrierung, AufnahmeBekommtIhreKalibrierungUndDieWiedergabeLiestSie) {
    Einstellungsordner ordner;
    TempOrdner ablage;
    Aufbau a({{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}, {"GLIMMWARTE_TEST", "1"}});
    Studio& s = *a.studio;
    Kalibrierung vorher = beispiel();
    vorher.b = -50;
    s.kalibrierungSetzen(vorher);
    s.aufnahmeStarten();
    ASSERT_TRUE(s.aufnahmeSeit().isValid()) << s.meldung().toStdString();
    EXPECT_EQ(s.meldung(), QStringLiteral("Aufnahme läuft"));
    for (int n = 0; n < 3; ++n) {
        s.verarbeiter()->verarbeiten(szenenBild(n));
        // Changed while recording: the file keeps the last one set.
        if (n == 1) {
            s.kalibrierungSetzen(beispiel());
        }
    }
    s.aufnahmeStoppen();
    ASSERT_TRUE(warteAuf([&] { return s.meldung().startsWith("Video gesichert: "); }));
    const QString neben = nebenDatei(s.letzteDatei());
    ASSERT_EQ(kalibrierungIn(neben), beispiel()) << neben.toStdString();

    // A recording with such a file beside it plays with its calibration.
    s.kalibrierungNeuBeginnen();
    aufnahmeSchreiben(ablage / "b.yuyv", 5, [](int n) { return szenenRahmen(n); });
    std::filesystem::copy_file(alsPfad(neben), ablage / "b.kalibrierung.json");
    aufnahmeSchreiben(ablage / "c.yuyv", 5, [](int n) { return szenenRahmen(n); });
    ASSERT_TRUE(s.oeffnen(qtext(ablage / "b.yuyv")));
    EXPECT_EQ(s.kalibrierung(), beispiel());
    EXPECT_EQ(s.verarbeiter()->kalibrierung(), beispiel());
    // One that is not a calibration is named, and the recording plays without: the calibration
    // of what played before is not this recording's.
    std::ofstream(ablage / "c.kalibrierung.json") << "{\"version\": 7}";
    ASSERT_TRUE(s.oeffnen(qtext(ablage / "c.yuyv")));
    EXPECT_TRUE(s.meldung().startsWith(QStringLiteral("c.kalibrierung.json ist unbrauchbar: ")))
        << s.meldung().toStdString();
    EXPECT_FALSE(s.kalibrierung());
    EXPECT_FALSE(s.verarbeiter()->kalibrierung());
    // Nor does one without a file beside it.
    ASSERT_TRUE(s.oeffnen(qtext(ablage / "b.yuyv")));
    EXPECT_EQ(s.kalibrierung(), beispiel());
    aufnahmeSchreiben(ablage / "d.yuyv", 5, [](int n) { return szenenRahmen(n); });
    ASSERT_TRUE(s.oeffnen(qtext(ablage / "d.yuyv")));
    EXPECT_FALSE(s.kalibrierung());

    // Recording d uncalibrated and calibrating on the way still gives the video its file.
    s.aufnahmeStarten();
    ASSERT_TRUE(s.aufnahmeSeit().isValid()) << s.meldung().toStdString();
    s.kalibrierungSetzen(beispiel());
    s.aufnahmeStoppen();
    ASSERT_TRUE(warteAuf([&] { return s.meldung().startsWith("Video gesichert: "); }));
    const QString zweite = nebenDatei(s.letzteDatei());
    EXPECT_NE(zweite, neben);
    EXPECT_EQ(kalibrierungIn(zweite), beispiel()) << zweite.toStdString();
    s.herunterfahren();
}

TEST(StudioKalibrierung, UnbeschreibbareEinstellungenWerdenGemeldet) {
    Einstellungsordner ordner;
    // A folder where the settings file belongs: the store cannot be written.
    std::filesystem::create_directories(ordner.normaleDatei());
    Kamerastudio k("ABC123");
    k.studio->kalibrierungSetzen(beispiel());
    EXPECT_EQ(k.studio->meldung(), QStringLiteral("Die Einstellungen sind nicht beschreibbar: die "
                                                  "Kalibrierung gilt nur, bis Glimmwarte endet."));
    // It still holds for this run.
    EXPECT_EQ(k.studio->kalibrierung(), beispiel());
}

TEST(StudioKalibrierung, SichernUndLadenSagenWasFehlt) {
    Einstellungsordner ordner;
    TempOrdner dateien;
    Aufbau a;
    Studio& s = *a.studio;
    const QString ziel = qtext(dateien / "k.kalibrierung.json");
    EXPECT_FALSE(s.kalibrierungSichern(ziel));
    EXPECT_EQ(s.meldung(), QStringLiteral("Keine Kalibrierung zum Sichern."));
    EXPECT_FALSE(QFile::exists(ziel));

    s.kalibrierungSetzen(beispiel());
    EXPECT_TRUE(s.kalibrierungSichern(ziel));
    EXPECT_EQ(s.meldung(), QStringLiteral("Kalibrierung gesichert: k.kalibrierung.json"));
    EXPECT_FALSE(s.kalibrierungSichern(qtext(dateien / "fehlt" / "k.json")));
    EXPECT_TRUE(s.meldung().startsWith(QStringLiteral("Kalibrierung nicht gesichert: ")))
        << s.meldung().toStdString();

    s.kalibrierungNeuBeginnen();
    std::ofstream(dateien / "kaputt.json") << "kein json";
    EXPECT_FALSE(s.kalibrierungLaden(qtext(dateien / "kaputt.json")));
    EXPECT_TRUE(s.meldung().startsWith(QStringLiteral("kaputt.json ist unbrauchbar: ")))
        << s.meldung().toStdString();
    EXPECT_FALSE(s.kalibrierungLaden(qtext(dateien / "gibtsnicht.json")));
    EXPECT_TRUE(s.meldung().startsWith(QStringLiteral("gibtsnicht.json ist nicht lesbar: ")))
        << s.meldung().toStdString();
    EXPECT_FALSE(s.kalibrierung());

    EXPECT_TRUE(s.kalibrierungLaden(ziel));
    EXPECT_EQ(s.kalibrierung(), beispiel());
    EXPECT_EQ(s.verarbeiter()->kalibrierung(), beispiel());
    EXPECT_EQ(s.meldung(), QStringLiteral("Kalibrierung geladen: k.kalibrierung.json"));
}
