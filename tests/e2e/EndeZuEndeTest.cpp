// The real program on a real X server, driven from outside as a user would: keys, the window's
// close button, SIGTERM, and deaths it cannot prevent, checked by the files it leaves behind.
#include "Mp4.h"
#include "Sitzung.h"
#include "Videovergleich.h"
#include "output/Ffprobe.h"
#include "tools/Fehler.h"
#include "tools/Rohaufnahme.h"
#include "tools/Szene.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <thread>

using namespace glimmwarte::test;
using namespace std::chrono_literals;

namespace {

// What the camera sends per frame: 196 rows of 256 two-byte words.
constexpr std::size_t rahmenBytes = 100352;

class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override { _app = std::make_unique<QCoreApplication>(_argc, _argv); }
    void TearDown() override { _app.reset(); }

private:
    int _argc = 1;
    char _name[4] = "e2e";
    char* _argv[2] = {_name, nullptr};
    std::unique_ptr<QCoreApplication> _app;
};

const bool qtUmgebung = (::testing::AddGlobalTestEnvironment(new QtUmgebung), true);

std::string name(const std::filesystem::path& p) {
    return p.filename().string();
}

/// The output folder with sizes, for failure messages.
std::string liste(const Sitzung& s) {
    std::string text = "Ablage:";
    for (const auto& p : s.ablage()) {
        std::error_code egal;
        text += "\n  " + name(p) + " (" + std::to_string(std::filesystem::file_size(p, egal)) + " Bytes)";
    }
    return text;
}

/// "Glimmwarte_<art>_<yyyy-MM-dd_HH-mm-ss>", perhaps with "_N".
bool benannt(const std::string& stamm, const std::string& art) {
    return std::regex_match(
        stamm, std::regex("Glimmwarte_" + art + R"(_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(_\d+)?)"));
}

std::uintmax_t groesse(const std::filesystem::path& p) {
    std::error_code egal;
    const std::uintmax_t g = std::filesystem::file_size(p, egal);
    return egal ? 0 : g;
}

/// What a video file looks like from outside.
struct Video {
    bool ganz = false;
    bool moovVorn = false;
    long long bilder = 0;
    int breite = 0;
    int hoehe = 0;

    bool fertig() const { return ganz && moovVorn && bilder > 0; }
};

Video video(const std::filesystem::path& p) {
    Video v;
    if (const auto kaesten = mp4Kaesten(p)) {
        v.ganz = true;
        v.moovVorn = moovVorMdat(*kaesten);
    }
    const QJsonObject bericht = ffprobe(QString::fromStdString(p.string()));
    const QJsonObject strom = bericht.value("streams").toArray().at(0).toObject();
    v.bilder = strom.value("nb_read_frames").toString().toLongLong();
    v.breite = strom.value("width").toInt();
    v.hoehe = strom.value("height").toInt();
    return v;
}

Video videoPruefen(const std::filesystem::path& p) {
    SCOPED_TRACE(name(p));
    const Video v = video(p);
    EXPECT_TRUE(v.ganz) << "die Kästen füllen die Datei nicht genau";
    EXPECT_TRUE(v.moovVorn) << "moov steht nicht vor mdat";
    EXPECT_GT(v.bilder, 0) << "ffprobe liest keine Bilder";
    EXPECT_EQ(v.breite, 1024);
    EXPECT_EQ(v.hoehe, 768);
    return v;
}

/// Until the video's file is finished: whole, readable, and no longer changing.
bool warteAufFertigesVideo(Sitzung& s, const std::filesystem::path& p) {
    std::uintmax_t zuletzt = 0;
    return s.warteAuf(
        [&] {
            const std::uintmax_t jetzt = groesse(p);
            const bool fertig = jetzt > 0 && jetzt == zuletzt && video(p).fertig();
            zuletzt = jetzt;
            return fertig;
        },
        60s, 300ms);
}

/// Starts a recording and lets it run for some frames: the file exists and has grown.
void aufnehmen(Sitzung& s, std::size_t videosVorher) {
    ASSERT_EQ(s.taste("ctrl+shift+r"), "");
    ASSERT_TRUE(s.warteAuf([&] { return s.ablage(".mp4").size() == videosVorher + 1; }, 30s)) << liste(s);
    // Names sort by time, so the newest is last.
    const auto neu = s.ablage(".mp4").back();
    const std::uintmax_t anfang = groesse(neu);
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(s.warteAuf([&] { return groesse(neu) > anfang; }, 30s)) << liste(s);
}

/// Turns "Rohdaten mitschreiben" on from the keyboard: its box is the seventh stop of the focus
/// chain, after the four tools, the photo and the video button.
void rohdatenEinschalten(Sitzung& s) {
    ASSERT_EQ(s.taste("Tab Tab Tab Tab Tab Tab Tab space"), "");
}

constexpr const char* keineRohkopie = "keine Rohkopie: ist „Rohdaten mitschreiben“ an?\n";

/// The raw copy beside the running recording; fails when there is none.
std::filesystem::path rohkopie(Sitzung& s) {
    const auto roh = s.ablage(".yuyv");
    EXPECT_EQ(roh.size(), 1u) << keineRohkopie << liste(s);
    return roh.empty() ? std::filesystem::path() : roh.front();
}

std::uintmax_t rohbilder(const std::filesystem::path& p) {
    return groesse(p) / rahmenBytes;
}

/// The whole frames of a recording, each as its bytes.
std::set<std::string> rahmenVon(const std::filesystem::path& p) {
    const std::string film = dateiLesen(p);
    std::set<std::string> rahmen;
    for (std::size_t anfang = 0; anfang + rahmenBytes <= film.size(); anfang += rahmenBytes) {
        rahmen.insert(film.substr(anfang, rahmenBytes));
    }
    return rahmen;
}

/// Takes photos until one shows a frame of `aufnahme`, at most for `grenze`: the window plays it.
bool zeigtBildAus(Sitzung& s, const std::filesystem::path& aufnahme, std::chrono::milliseconds grenze) {
    const std::set<std::string> rahmen = rahmenVon(aufnahme);
    return s.warteAuf(
        [&] {
            const auto vorher = s.ablage(".yuyv");
            std::vector<std::filesystem::path> neu;
            const bool fotografiert =
                s.taste("ctrl+shift+f").isEmpty() &&
                s.warteAuf(
                    [&] {
                        neu = s.ablage(".yuyv");
                        std::erase_if(neu, [&](const auto& p) {
                            return std::find(vorher.begin(), vorher.end(), p) != vorher.end();
                        });
                        return !neu.empty();
                    },
                    10s);
            return fotografiert && rahmen.contains(dateiLesen(neu.front()));
        },
        grenze, 200ms);
}

void beendetOhneFehler(Sitzung& s) {
    ASSERT_TRUE(s.programm().warteAufEnde(60s)) << "glimmwarte endet nicht\n"
                                                << liste(s) << "\n"
                                                << s.protokoll();
    EXPECT_EQ(s.programm().endeArt(), QProcess::NormalExit) << s.protokoll();
    EXPECT_EQ(s.programm().status(), 0) << s.protokoll();
}

/// The video shows the raw copy's frames as the recorder drew them, each and in order.
void zeigtDieRohkopie(const std::filesystem::path& mp4, const std::filesystem::path& roh, long long bilder) {
    TempOrdner arbeit;
    const Videovergleich v = gegenRohkopie(mp4, roh, arbeit.pfad());
    ASSERT_EQ(v.fehler, "");
    // FFmpeg may decode one picture more of a torn last fragment than ffprobe counts.
    EXPECT_GE(v.bilder, bilder);
    EXPECT_GE(v.schlechtestes, 30.0) << "dB im schlechtesten Bild";
    EXPECT_GT(v.gesamt, v.versetzt + 3.0) << "dB über alle Bilder, gegen ein Bild versetzt";
    ::testing::Test::RecordProperty("psnr_schlechtestes_db", std::to_string(v.schlechtestes));
    ::testing::Test::RecordProperty("psnr_gesamt_versetzt_db",
                                    std::to_string(v.gesamt) + " " + std::to_string(v.versetzt));
}

/// Blocks of 8 × 8 camera pixels, each on one of twenty levels 100 steps apart, drawn anew every
/// frame: any two frames agree in a pixel or differ by far more than the temporal smoother
/// blends, so a frame is drawn alike however many frames came before it. Recorded live and drawn
/// again from its raw copy, every video frame can be held against its own.
void bloeckeSchreiben(const std::filesystem::path& pfad) {
    const glimmwarte::Szene szene;
    std::ofstream datei(pfad, std::ios::binary);
    std::vector<std::uint16_t> werte(256 * 192);
    for (std::int64_t n = 0; n < 250; ++n) {
        for (std::size_t i = 0; i < werte.size(); ++i) {
            const std::uint64_t block = (i / 256 / 8) * 32 + (i % 256) / 8;
            std::uint64_t h =
                (block * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(n) * 0xC2B2AE3D27D4EB4FULL);
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 32;
            werte[i] = static_cast<std::uint16_t>(1000 + 100 * (h % 20));
        }
        const auto rahmen =
            glimmwarte::rohRahmen(werte, szene.kennzeile(n, glimmwarte::Kennzeile::Marke::normal));
        datei.write(reinterpret_cast<const char*>(rahmen.data()),
                    static_cast<std::streamsize>(rahmen.size()));
    }
    if (!datei) {
        throw std::runtime_error("die Blockaufnahme ließ sich nicht schreiben");
    }
}

class EndeZuEnde : public ::testing::Test {
protected:
    virtual Sitzung::Aufnahmeschreiber aufnahme() const { return {}; }

    void SetUp() override {
        try {
            sitzung = std::make_unique<Sitzung>(aufnahme());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        const QString fehler = sitzung->starten();
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString() << "\n" << sitzung->protokoll();
    }

    std::unique_ptr<Sitzung> sitzung;
};

TEST_F(EndeZuEnde, FotoZweiVideosUndSchliessenPerFensterknopf) {
    Sitzung& s = *sitzung;
    ASSERT_EQ(s.taste("ctrl+shift+f"), "");
    // The raw frame is the photo's last file.
    ASSERT_TRUE(s.warteAuf(
        [&] {
            const auto roh = s.ablage(".yuyv");
            return roh.size() == 1 && groesse(roh.front()) == rahmenBytes;
        },
        30s))
        << liste(s);

    ASSERT_NO_FATAL_FAILURE(aufnehmen(s, 0));
    ASSERT_EQ(s.taste("ctrl+shift+r"), "");
    const auto erstes = s.ablage(".mp4");
    ASSERT_EQ(erstes.size(), 1u);
    ASSERT_TRUE(warteAufFertigesVideo(s, erstes.front())) << liste(s) << "\n" << s.protokoll();

    // The second recording is still running when the window is closed.
    ASSERT_NO_FATAL_FAILURE(aufnehmen(s, 1));
    ASSERT_EQ(s.schliessen(), "");
    ASSERT_NO_FATAL_FAILURE(beendetOhneFehler(s));

    // Exactly one photo set and two videos, nothing else left behind.
    const auto bilder = s.ablage(".png");
    const auto videos = s.ablage(".mp4");
    ASSERT_EQ(bilder.size(), 1u) << liste(s);
    ASSERT_EQ(videos.size(), 2u) << liste(s);
    const std::string basis = bilder.front().stem().string();
    EXPECT_TRUE(benannt(basis, "Foto")) << basis;
    std::set<std::string> erwartet{basis + ".png", basis + ".json", basis + ".yuyv"};
    for (const auto& v : videos) {
        EXPECT_TRUE(benannt(v.stem().string(), "Video")) << name(v);
        erwartet.insert(name(v));
    }
    std::set<std::string> da;
    for (const auto& p : s.ablage()) {
        da.insert(name(p));
    }
    EXPECT_EQ(da, erwartet);

    const auto ablage = bilder.front().parent_path();
    {
        SCOPED_TRACE("PNG");
        const QImage bild(QString::fromStdString(bilder.front().string()));
        ASSERT_FALSE(bild.isNull());
        EXPECT_EQ(bild.width(), 1024);
        EXPECT_EQ(bild.height(), 768);
    }
    {
        SCOPED_TRACE("JSON");
        QJsonParseError fehler{};
        const QJsonDocument doc = QJsonDocument::fromJson(
            QByteArray::fromStdString(dateiLesen(ablage / (basis + ".json"))), &fehler);
        ASSERT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString();
        ASSERT_TRUE(doc.isObject());
        const QJsonObject seite = doc.object();
        std::set<std::string> schluessel;
        for (const QString& k : seite.keys()) {
            schluessel.insert(k.toStdString());
        }
        // The eleven keys of every photo, and the range the palette spans with how it is drawn.
        EXPECT_EQ(schluessel,
                  (std::set<std::string>{"zeit", "kamerafeld0", "kamerafeld2", "heiss", "kalt", "palette",
                                         "gespiegelt", "vierteldrehungen", "modus", "sensor", "hinweis",
                                         "skalaVon", "skalaBis", "strecken", "glatt"}));
        // No tool was on, and the hottest and coldest points lie in the picture.
        EXPECT_EQ(seite.value("modus").toString().toStdString(), "normal");
        for (const char* punkt : {"heiss", "kalt"}) {
            const QJsonObject p = seite.value(punkt).toObject();
            EXPECT_GE(p.value("x").toInt(-1), 0) << punkt;
            EXPECT_LT(p.value("x").toInt(-1), 256) << punkt;
            EXPECT_GE(p.value("y").toInt(-1), 0) << punkt;
            EXPECT_LT(p.value("y").toInt(-1), 192) << punkt;
        }
    }
    {
        SCOPED_TRACE("Rohbild");
        const std::string roh = dateiLesen(ablage / (basis + ".yuyv"));
        ASSERT_EQ(roh.size(), rahmenBytes);
        const std::string film = dateiLesen(s.aufnahme());
        ASSERT_EQ(film.size() % rahmenBytes, 0u);
        bool gefunden = false;
        for (std::size_t anfang = 0; anfang < film.size() && !gefunden; anfang += rahmenBytes) {
            gefunden = film.compare(anfang, rahmenBytes, roh) == 0;
        }
        EXPECT_TRUE(gefunden) << "das Rohbild des Fotos ist keines der abgespielten Bilder";
    }
    for (const auto& v : videos) {
        videoPruefen(v);
    }
}

TEST_F(EndeZuEnde, SigtermWaehrendDerAufnahmeSchliesstDasVideoAb) {
    Sitzung& s = *sitzung;
    ASSERT_NO_FATAL_FAILURE(aufnehmen(s, 0));
    ASSERT_EQ(::kill(static_cast<pid_t>(s.programm().pid()), SIGTERM), 0);
    ASSERT_NO_FATAL_FAILURE(beendetOhneFehler(s));
    const auto videos = s.ablage(".mp4");
    ASSERT_EQ(videos.size(), 1u) << liste(s);
    EXPECT_EQ(s.ablage().size(), 1u) << liste(s);
    videoPruefen(videos.front());
}

/// Playing `bloeckeSchreiben`'s recording, for the recordings held against their raw copies.
class EndeZuEndeMitBloecken : public EndeZuEnde {
protected:
    Sitzung::Aufnahmeschreiber aufnahme() const override { return bloeckeSchreiben; }
};

TEST_F(EndeZuEndeMitBloecken, VerloreneAnzeigeWaehrendDerAufnahmeSchliesstDasVideoAb) {
    Sitzung& s = *sitzung;
    ASSERT_NO_FATAL_FAILURE(rohdatenEinschalten(s));
    ASSERT_NO_FATAL_FAILURE(aufnehmen(s, 0));
    const auto roh = rohkopie(s);
    ASSERT_FALSE(roh.empty());
    std::this_thread::sleep_for(4s);
    s.anzeigeAbschalten();

    ASSERT_TRUE(s.programm().warteAufEnde(60s)) << "glimmwarte endet nicht ohne Anzeige\n"
                                                << liste(s) << "\n"
                                                << s.protokoll();
    EXPECT_EQ(s.programm().endeArt(), QProcess::NormalExit) << s.protokoll();
    const auto videos = s.ablage(".mp4");
    ASSERT_EQ(videos.size(), 1u) << liste(s);
    EXPECT_EQ(s.ablage().size(), 2u) << liste(s);
    const Video v = videoPruefen(videos.front());
    // Finished as on a quit: every frame the recorder took, and the raw copy has one of each.
    EXPECT_GT(rohbilder(roh), 0u);
    EXPECT_EQ(v.bilder, static_cast<long long>(rohbilder(roh))) << s.protokoll();
    zeigtDieRohkopie(videos.front(), roh, v.bilder);
}

TEST_F(EndeZuEndeMitBloecken, SigkillWaehrendDerAufnahmeLaesstEineLesbareRohkopie) {
    Sitzung& s = *sitzung;
    ASSERT_NO_FATAL_FAILURE(rohdatenEinschalten(s));
    ASSERT_EQ(s.taste("ctrl+shift+r"), "");
    ASSERT_TRUE(s.warteAuf([&] { return !s.ablage(".yuyv").empty(); }, 30s)) << keineRohkopie << liste(s);
    const auto roh = rohkopie(s);
    std::this_thread::sleep_for(5s);
    const std::uintmax_t vorEinerSekunde = rohbilder(roh);
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(::kill(static_cast<pid_t>(s.programm().pid()), SIGKILL), 0);
    ASSERT_TRUE(s.programm().warteAufEnde(30s));
    EXPECT_EQ(s.programm().endeArt(), QProcess::CrashExit);

    std::optional<glimmwarte::Rohdatei> datei;
    try {
        datei.emplace(glimmwarte::aufnahmeLaden(roh.string()));
    } catch (const glimmwarte::Fehler& f) {
        FAIL() << f.what() << "\n" << liste(s);
    }
    // A torn last frame is left out, nothing else.
    EXPECT_EQ(static_cast<std::uintmax_t>(datei->anzahl()), rohbilder(roh));
    EXPECT_GT(vorEinerSekunde, 0u);
    EXPECT_GE(static_cast<std::uintmax_t>(datei->anzahl()), vorEinerSekunde);

    // Whole frames in their places: each one decodes and is one of the frames played.
    const std::string film = dateiLesen(s.aufnahme());
    std::set<std::string_view> gespielt;
    for (std::size_t anfang = 0; anfang + rahmenBytes <= film.size(); anfang += rahmenBytes) {
        gespielt.insert(std::string_view(film).substr(anfang, rahmenBytes));
    }
    const auto bytes = datei->daten().bytes();
    for (std::int64_t i = 0; i < datei->anzahl(); ++i) {
        SCOPED_TRACE("Bild " + std::to_string(i));
        EXPECT_TRUE(datei->bild(i).has_value());
        const std::string_view rahmen(reinterpret_cast<const char*>(bytes.data()) +
                                          static_cast<std::size_t>(i) * rahmenBytes,
                                      rahmenBytes);
        EXPECT_TRUE(gespielt.contains(rahmen));
    }

    // The video plays up to its last whole fragment, a second at most before the kill; ffprobe may
    // complain of the torn one after it.
    const auto videos = s.ablage(".mp4");
    ASSERT_EQ(videos.size(), 1u) << liste(s);
    const Video v = video(videos.front());
    EXPECT_GE(v.bilder, static_cast<long long>(vorEinerSekunde)) << liste(s);
    // Fragments of five pictures: at most those, the three waiting for the encoder, the one in it
    // and the one being handed over are lost.
    EXPECT_LE(datei->anzahl() - v.bilder, 10) << liste(s);
    RecordProperty("verlorene_bilder", std::to_string(datei->anzahl() - v.bilder));
    zeigtDieRohkopie(videos.front(), roh, v.bilder);
}

} // namespace

TEST_F(EndeZuEnde, EinZweiterStartGibtSeineAufnahmeDemLaufendenFenster) {
    Sitzung& s = *sitzung;
    // Another scene: none of its frames is one of the demo's.
    const auto zweite = s.aufnahme().parent_path() / "zweite.yuyv";
    ASSERT_EQ(ausfuehren(GLIMMWARTE_SZENE,
                         {"--saat", "7", "--bilder", "25", QString::fromStdString(zweite.string())},
                         QProcessEnvironment::systemEnvironment(), 60s)
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::is_socket(s.anschluss())) << s.anschluss();

    // Without a file the running window only comes to the front.
    const Ausgabe zeigen = s.nochEinmal({});
    EXPECT_EQ(zeigen.status, 0) << zeigen.text.toStdString();
    ASSERT_TRUE(s.programm().laeuft()) << s.protokoll();

    // Named relative to the second start's own folder, as a file manager or a shell gives it.
    const Ausgabe abspielen = s.nochEinmal({"zweite.yuyv"});
    EXPECT_EQ(abspielen.status, 0) << abspielen.text.toStdString();
    ASSERT_TRUE(s.programm().laeuft()) << s.protokoll();
    EXPECT_TRUE(zeigtBildAus(s, zweite, 30s)) << "das Fenster spielt zweite.yuyv nicht\n"
                                              << liste(s) << "\n"
                                              << s.protokoll();
}

TEST_F(EndeZuEnde, NachEinemAbsturzStartetDasNaechsteFensterTrotzDesLiegengebliebenenSockets) {
    Sitzung& s = *sitzung;
    ASSERT_EQ(::kill(static_cast<pid_t>(s.programm().pid()), SIGKILL), 0);
    ASSERT_TRUE(s.programm().warteAufEnde(30s));
    // What the dead window left: a socket nobody listens on.
    ASSERT_TRUE(std::filesystem::is_socket(s.anschluss())) << s.anschluss();

    const QString fehler = s.starten();
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString() << "\n" << s.protokoll();
    // And it listens again: a further start hands its file over and ends.
    const Ausgabe abspielen = s.nochEinmal({QString::fromStdString(s.aufnahme().string())});
    EXPECT_EQ(abspielen.status, 0) << abspielen.text.toStdString();
    EXPECT_TRUE(s.programm().laeuft()) << s.protokoll();
}
