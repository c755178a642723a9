// The type of raw recordings as the desktop sees it once the package is installed: the package
// installed into a folder of its own, its type database built there by update-mime-database, and
// Qt and GLib looking there before the system's folders, with nothing of the user's.
#include "TempOrdner.h"
#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <QByteArray>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace glimmwarte;
using namespace glimmwarte::test;

const QString typ = QStringLiteral("application/x-glimmwarte-rohaufnahme");

struct Ergebnis {
    int status = -1;
    QString ausgabe;
};

Ergebnis lauf(const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung) {
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programm, argumente);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return {-1, programm + QStringLiteral(" endete nicht von selbst")};
    }
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

QString text(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

QByteArray ersterRahmen(const std::filesystem::path& p) {
    return QByteArray::fromStdString(dateiLesen(p)).left(HikBild::rohBytes);
}

/// Made once for all cases: the installation, the database and the recordings.
struct Einrichtung {
    TempOrdner ordner;
    QString daten = text(ordner / "ziel") + QStringLiteral(GLIMMWARTE_DATEN);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    Ergebnis installation;
    Ergebnis datenbank;
    Ergebnis starter;

    Einrichtung() {
        QProcessEnvironment ziel = umgebung;
        ziel.insert("DESTDIR", text(ordner / "ziel"));
        installation = lauf(GLIMMWARTE_CMAKE, {"--install", GLIMMWARTE_BAU, "--component", "paket"}, ziel);

        std::filesystem::create_directories(ordner / "leer");
        const QString system = qEnvironmentVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        const std::pair<const char*, QString> werte[] = {
            {"XDG_DATA_DIRS", daten + ":" + system},
            {"XDG_DATA_HOME", text(ordner / "leer")},
            {"XDG_CONFIG_HOME", text(ordner / "leer")},
            {"LANG", "C.UTF-8"},
            // GLib lists a launcher only when its program is on the path.
            {"PATH", QStringLiteral(GLIMMWARTE_PROGRAMMORDNER ":") + umgebung.value("PATH")},
        };
        for (const auto& [name, wert] : werte) {
            umgebung.insert(name, wert);
            // Qt's look-up runs in this process; it reads the folders at first use.
            qputenv(name, wert.toLocal8Bit());
        }
        umgebung.remove("LANGUAGE");
        umgebung.remove("LC_ALL");
        // What a package's triggers run after installing: the types, and the launchers by type.
        datenbank = lauf(GLIMMWARTE_UPDATE_MIME, {daten + "/mime"}, umgebung);
        starter = lauf(GLIMMWARTE_UPDATE_DESKTOP, {daten + "/applications"}, umgebung);

        for (const auto& [name, option] : {std::pair<const char*, const char*>{"szene.yuyv", nullptr},
                                           {"vertauscht.yuyv", "--vertauscht"},
                                           {"ohne-kennzeile.yuyv", "--ohne-kennzeile"}}) {
            QStringList argumente{"--bilder", "3", text(ordner / name)};
            if (option) {
                argumente.prepend(option);
            }
            lauf(GLIMMWARTE_SZENE, argumente, umgebung);
        }
        lauf(GLIMMWARTE_ROH, {"foto", text(ordner / "szene.yuyv"), "2", text(ordner.pfad()), "foto"},
             umgebung);
        // Ordinary dumps of packed 4:2:2 video from elsewhere, one of them exactly as large as a frame.
        for (const char* groesse : {"256x196", "640x480"}) {
            lauf("ffmpeg",
                 {"-loglevel", "error", "-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1").arg(groesse),
                  "-frames:v", "1", "-pix_fmt", "yuyv422", "-f", "rawvideo",
                  text(ordner / (std::string("fremd-") + groesse + ".yuyv"))},
                 umgebung);
        }
    }
};

Einrichtung& einrichtung() {
    static Einrichtung e;
    return e;
}

TEST(Mime, InstalliertUndInDieDatenbankAufgenommen) {
    Einrichtung& e = einrichtung();
    ASSERT_EQ(e.installation.status, 0) << e.installation.ausgabe.toStdString();
    // Its warnings come without a failing status: none is expected either.
    EXPECT_EQ(e.datenbank.status, 0) << e.datenbank.ausgabe.toStdString();
    EXPECT_EQ(e.datenbank.ausgabe.toStdString(), "");
    EXPECT_TRUE(std::filesystem::exists((e.daten + "/mime/" + typ + ".xml").toStdString()));
}

TEST(Mime, EineYuyvDateiHatUnserenTypBeiQtUndGlib) {
    Einrichtung& e = einrichtung();
    const QMimeDatabase db;
    // The name decides, also for a recording whose Kennzeile the camera spoilt.
    for (const char* name : {"szene.yuyv", "vertauscht.yuyv", "ohne-kennzeile.yuyv", "foto.yuyv"}) {
        const QString pfad = text(e.ordner / name);
        EXPECT_EQ(db.mimeTypeForFile(pfad).name(), typ) << name;
        const Ergebnis gio = lauf(GLIMMWARTE_GIO, {"info", "-a", "standard::content-type", pfad}, e.umgebung);
        EXPECT_EQ(gio.status, 0) << gio.ausgabe.toStdString();
        EXPECT_TRUE(gio.ausgabe.contains("standard::content-type: " + typ)) << name << "\n"
                                                                            << gio.ausgabe.toStdString();
    }
    EXPECT_EQ(db.mimeTypeForFile("AUFNAHME.YUYV", QMimeDatabase::MatchExtension).name(), typ);

    const QMimeType rohaufnahme = db.mimeTypeForName(typ);
    ASSERT_TRUE(rohaufnahme.isValid());
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(rohaufnahme.comment(), QString("Rohaufnahme einer Wärmebildkamera"));
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(rohaufnahme.comment(), QString("Thermal camera raw recording"));
    QLocale::setDefault(QLocale::c());
}

// Without the name only the content tells. Qt reads 16 KiB of a file and GLib 4 KiB, short of the
// first Kennzeile at 96 KiB, so the whole frame is given as data, as it reaches the matcher.
TEST(Mime, DieKennzeileDesErstenBildesGibtDenTypOhneNamen) {
    Einrichtung& e = einrichtung();
    const QMimeDatabase db;
    std::vector<std::uint16_t> werte(HikBild::pixel, 0x1234);
    Kennzeile verdreht;
    verdreht.hoeheWort = 256;
    verdreht.breiteWort = 192;
    const auto alsDaten = [](const std::vector<std::uint8_t>& roh) {
        return QByteArray(reinterpret_cast<const char*>(roh.data()), static_cast<qsizetype>(roh.size()));
    };
    const struct {
        const char* fall;
        QByteArray daten;
        bool unser;
    } faelle[] = {
        {"glimmwarte-szene", ersterRahmen(e.ordner / "szene.yuyv"), true},
        {"glimmwarte-szene --vertauscht", ersterRahmen(e.ordner / "vertauscht.yuyv"), true},
        {"Foto von glimmwarte-roh", ersterRahmen(e.ordner / "foto.yuyv"), true},
        {"ungültige Marke", ersterRahmen(e.ordner / "ohne-kennzeile.yuyv"), false},
        {"Höhe und Breite vertauscht", alsDaten(rohRahmen(werte, verdreht)), false},
        {"YUYV 256×196 von ffmpeg", ersterRahmen(e.ordner / "fremd-256x196.yuyv"), false},
        {"YUYV 640×480 von ffmpeg", ersterRahmen(e.ordner / "fremd-640x480.yuyv"), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        ASSERT_EQ(f.daten.size(), HikBild::rohBytes);
        EXPECT_EQ(db.mimeTypeForData(f.daten).name() == typ, f.unser)
            << db.mimeTypeForData(f.daten).name().toStdString();
    }
}

TEST(Mime, DerStarterOeffnetDenTyp) {
    Einrichtung& e = einrichtung();
    ASSERT_EQ(e.starter.status, 0) << e.starter.ausgabe.toStdString();
    const Ergebnis gio = lauf(GLIMMWARTE_GIO, {"mime", typ}, e.umgebung);
    EXPECT_EQ(gio.status, 0) << gio.ausgabe.toStdString();
    EXPECT_TRUE(gio.ausgabe.contains(GLIMMWARTE_APP_ID ".desktop")) << gio.ausgabe.toStdString();
}

} // namespace
