#include "output/Aufnahme.h"
#include "Bilder.h"
#include "Ffprobe.h"
#include "Groessengrenze.h"
#include "QtUmgebung.h"
#include "VerweigernderOrdner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

namespace glimmwarte {
namespace {

using namespace std::chrono_literals;
using test::anzeigeVon;
using test::bildMit;

struct Ende {
    std::filesystem::path video;
    std::int64_t bilder = -1;
    std::optional<std::string> fehler;
};

/// A recording on a set clock, in a temporary folder.
class Aufnahmeprobe {
public:
    explicit Aufnahmeprobe(bool mitRoh = true, Aufnahme::BeiBelegtem bei = Aufnahme::BeiBelegtem::verwerfen) {
        auto a = Aufnahme::anlegen(video(), mitRoh ? std::optional(roh()) : std::nullopt, uhr, bei);
        EXPECT_TRUE(a) << a.fehler();
        if (a) {
            aufnahme = a.wert();
        }
    }
    std::filesystem::path video() const { return ordner.filePath("v.mp4").toStdString(); }
    std::filesystem::path roh() const { return ordner.filePath("v.yuyv").toStdString(); }

    /// Frame `bild` at `zeit` after the start; waits for the encoder so only the slot rule drops.
    void anhaengen(std::chrono::nanoseconds zeit, const HikBild& bild) {
        uhr->stellen(zeit);
        aufnahme->anhaengen(anzeigeVon(bild, d), bild, d);
        aufnahme->warteAufKodierer();
    }
    Ende beenden() {
        std::promise<Ende> ende;
        aufnahme->beenden([&](const std::filesystem::path& v, std::int64_t n, std::optional<std::string> f) {
            ende.set_value({v, n, std::move(f)});
        });
        return ende.get_future().get();
    }
    std::vector<char> rohBytes() const {
        std::ifstream f(roh(), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    QTemporaryDir ordner;
    std::shared_ptr<GestellteAufnahmeuhr> uhr = std::make_shared<GestellteAufnahmeuhr>();
    std::shared_ptr<Aufnahme> aufnahme;
    Darstellung d;
};

/// Whether the recorder is gone within ten seconds: the writer's thread lets go of it just after
/// the completion has returned.
bool endetBald(const std::weak_ptr<Aufnahme>& beobachter) {
    for (int i = 0; i < 1000 && !beobachter.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return beobachter.expired();
}

/// Threads of this process named `name` that have not left yet: one that ended may be listed a
/// moment longer, but it counts only while it still holds the process's memory.
int faedenNamens(const std::string& name) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(e.path() / "comm");
        std::string c;
        std::getline(comm, c);
        std::ifstream stat(e.path() / "stat");
        std::string s;
        std::getline(stat, s);
        // The fields after the bracketed name start with the state; the 21st is the memory's size.
        std::istringstream felder(s.substr(s.rfind(')') + 2));
        std::string feld;
        for (int i = 0; i < 21 && felder >> feld; ++i) {
        }
        if (c == name && feld != "0") {
            ++n;
        }
    }
    return n;
}

std::vector<double> zeiten(const QJsonObject& bericht) {
    std::vector<double> t;
    for (const auto p : bericht["packets"].toArray()) {
        t.push_back(p.toObject()["pts_time"].toString().toDouble());
    }
    return t;
}

TEST(Aufnahme, ZweihundertfuenfzigBilderSindZehnSekundenH264) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    const HikBild bild = bildMit(1000);
    for (int k = 0; k < 250; ++k) {
        probe.anhaengen(k * 40ms, bild);
    }
    const Ende ende = probe.beenden();
    EXPECT_EQ(ende.video, probe.video());
    EXPECT_EQ(ende.bilder, 250);
    EXPECT_FALSE(ende.fehler) << *ende.fehler;
    EXPECT_EQ(probe.rohBytes().size(), 25'088'000U);

    const QJsonObject bericht = test::ffprobe(QString::fromStdString(probe.video().string()));
    EXPECT_EQ(bericht["format"].toObject()["nb_streams"].toInt(), 1);
    const QJsonObject strom = bericht["streams"].toArray().at(0).toObject();
    EXPECT_EQ(strom["codec_name"].toString(), "h264");
    EXPECT_EQ(strom["width"].toInt(), 1024);
    EXPECT_EQ(strom["height"].toInt(), 768);
    EXPECT_EQ(strom["nb_read_frames"].toString(), "250");
    EXPECT_DOUBLE_EQ(strom["duration"].toString().toDouble(), 10.0);
    const auto t = zeiten(bericht);
    ASSERT_EQ(t.size(), 250U);
    for (std::size_t i = 0; i < t.size(); ++i) {
        ASSERT_DOUBLE_EQ(t[i], static_cast<double>(i) / 25.0) << i;
    }
}

/// The frames ffprobe counts in the video, -1 when it cannot read it.
int gezaehlt(const std::filesystem::path& video) {
    const QJsonArray stroeme = test::ffprobe(QString::fromStdString(video.string()))["streams"].toArray();
    return stroeme.isEmpty() ? -1 : stroeme[0].toObject()["nb_read_frames"].toString().toInt();
}

bool hat(const std::vector<std::string>& boxen, const std::string& name) {
    return std::find(boxen.begin(), boxen.end(), name) != boxen.end();
}

TEST(Aufnahme, WaehrendDerAufnahmeSpieltDieDateiBisZumLetztenFragment) {
    Aufnahmeprobe probe(false);
    ASSERT_TRUE(probe.aufnahme);
    // From the second slot on, so that the first picture's time has to survive the copy.
    for (int k = 1; k <= 60; ++k) {
        probe.anhaengen(k * 40ms, bildMit(static_cast<std::uint16_t>(1000 + 40 * k)));
    }
    // A copy, as a killed process would leave the file: nothing more is written to it.
    const std::filesystem::path kopie = probe.ordner.filePath("kopie.mp4").toStdString();
    std::filesystem::copy_file(probe.video(), kopie);
    EXPECT_TRUE(hat(test::boxen(kopie), "moof"));

    // The copy is probed only once the recording is over: ffprobe is started with vfork, which
    // ThreadSanitizer cannot follow while the writer's threads run.
    const Ende ende = probe.beenden();
    const int bisher = gezaehlt(kopie);
    // At most one keyframe interval was still in the writer.
    EXPECT_GE(bisher, 60 - 25);
    EXPECT_LE(bisher, 60);
    std::filesystem::remove(kopie);
    EXPECT_FALSE(ende.fehler) << *ende.fehler;
    EXPECT_FALSE(probe.aufnahme->fragmentiert()) << *probe.aufnahme->fragmentiert();
    const auto boxen = test::boxen(probe.video());
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.front(), "ftyp");
    EXPECT_FALSE(hat(boxen, "moof"));
    const auto moov = std::find(boxen.begin(), boxen.end(), "moov");
    EXPECT_LT(moov, std::find(boxen.begin(), boxen.end(), "mdat"));
    const auto t = zeiten(test::ffprobe(QString::fromStdString(probe.video().string())));
    ASSERT_EQ(t.size(), 60U);
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i], static_cast<double>(i + 1) / 25.0) << i;
    }
    // The copy was made in a hidden file beside it, which took the video's name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(probe.ordner.path().toStdString()), {}), 1);
}

TEST(Aufnahme, OhnePlatzFuerDieKopieBleibtDasFragmentierteVideo) {
    Aufnahmeprobe probe(false);
    ASSERT_TRUE(probe.aufnahme);
    for (int k = 0; k < 30; ++k) {
        probe.anhaengen(k * 40ms, bildMit(static_cast<std::uint16_t>(1000 + 40 * k)));
    }
    Ende ende;
    {
        test::VerweigernderOrdner verweigert(probe.ordner.path().toStdString());
        ASSERT_TRUE(verweigert.wirksam());
        ende = probe.beenden();
    }
    EXPECT_FALSE(ende.fehler) << *ende.fehler;
    EXPECT_EQ(ende.bilder, 30);
    ASSERT_TRUE(probe.aufnahme->fragmentiert());
    EXPECT_EQ(
        probe.aufnahme->fragmentiert()->rfind("Die Kopie mit dem Index vorne ließ sich nicht anlegen (", 0),
        0U)
        << *probe.aufnahme->fragmentiert();
    EXPECT_TRUE(hat(test::boxen(probe.video()), "moof"));
    // The trailer closed the last fragment, so every frame plays.
    EXPECT_EQ(gezaehlt(probe.video()), 30);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(probe.ordner.path().toStdString()), {}), 1);
}

TEST(Aufnahme, BilderAlle20msGebenJedesZweiteUndDieRohdateiDieselben) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    std::vector<char> erwartet;
    for (int k = 0; k < 50; ++k) {
        const HikBild bild = bildMit(static_cast<std::uint16_t>(1000 + k));
        // 30 ms after the start, then every 20 ms: each odd frame rounds into the slot of the
        // frame before it.
        probe.anhaengen(k * 20ms + 30ms, bild);
        if (k % 2 == 0) {
            erwartet.insert(erwartet.end(), bild.roh().begin(), bild.roh().end());
        }
    }
    const Ende ende = probe.beenden();
    EXPECT_EQ(ende.bilder, 25);
    EXPECT_TRUE(probe.rohBytes() == erwartet);
    EXPECT_FALSE(probe.aufnahme->rohFehler());
    const auto t = zeiten(test::ffprobe(QString::fromStdString(probe.video().string())));
    ASSERT_EQ(t.size(), 25U);
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i], static_cast<double>(i + 1) / 25.0) << i;
    }
}

TEST(Aufnahme, BilderAlle80msLiegenZweiSlotsAuseinander) {
    Aufnahmeprobe probe(false);
    ASSERT_TRUE(probe.aufnahme);
    const HikBild bild = bildMit(1000);
    for (int k = 0; k < 10; ++k) {
        probe.anhaengen(k * 80ms, bild);
    }
    EXPECT_EQ(probe.beenden().bilder, 10);
    EXPECT_FALSE(std::filesystem::exists(probe.roh()));
    const QJsonObject bericht = test::ffprobe(QString::fromStdString(probe.video().string()));
    const auto t = zeiten(bericht);
    ASSERT_EQ(t.size(), 10U);
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i], static_cast<double>(2 * i) / 25.0) << i;
    }
    // Each picture stays two slots on screen; the last one its own slot.
    EXPECT_DOUBLE_EQ(bericht["packets"].toArray().at(0).toObject()["duration_time"].toString().toDouble(),
                     0.08);
    EXPECT_DOUBLE_EQ(bericht["packets"].toArray().at(9).toObject()["duration_time"].toString().toDouble(),
                     0.04);
}

TEST(Aufnahme, OhneWartenZaehlenVideoUndRohdateiDieselbenBilder) {
    // Frames handed over as fast as they come find the encoder busy now and then; whatever is
    // dropped goes with its raw frame.
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    const HikBild bild = bildMit(1000);
    for (int k = 0; k < 30; ++k) {
        probe.uhr->stellen(k * 40ms);
        probe.aufnahme->anhaengen(anzeigeVon(bild, probe.d), bild, probe.d);
    }
    const Ende ende = probe.beenden();
    EXPECT_GE(ende.bilder, 1);
    EXPECT_EQ(probe.rohBytes().size(), static_cast<std::size_t>(ende.bilder) * HikBild::rohBytes);
    EXPECT_EQ(zeiten(test::ffprobe(QString::fromStdString(probe.video().string()))).size(),
              static_cast<std::size_t>(ende.bilder));
}

TEST(Aufnahme, WartendeAufnahmeVerliertKeinBild) {
    QTemporaryDir ordner;
    const auto uhr = std::make_shared<GestellteAufnahmeuhr>();
    auto a = Aufnahme::anlegen(ordner.filePath("v.mp4").toStdString(), std::nullopt, uhr,
                               Aufnahme::BeiBelegtem::warten);
    ASSERT_TRUE(a);
    const Darstellung d;
    const HikBild bild = bildMit(1000);
    for (int k = 0; k < 30; ++k) {
        uhr->stellen(k * 40ms);
        a.wert()->anhaengen(anzeigeVon(bild, d), bild, d);
    }
    EXPECT_EQ(a.wert()->bilder(), 30);
    std::promise<std::int64_t> ende;
    a.wert()->beenden(
        [&](const std::filesystem::path&, std::int64_t n, std::optional<std::string>) { ende.set_value(n); });
    EXPECT_EQ(ende.get_future().get(), 30);
    EXPECT_EQ(zeiten(test::ffprobe(ordner.filePath("v.mp4"))).size(), 30U);
}

TEST(Aufnahme, ZeichenfaedenSindBeimAbschlussBeendet) {
    // A converting tool leaves the program, and Qt with it, as soon as it hears of the end; a
    // drawing thread still letting go of its per-thread Qt data then would crash it.
    Aufnahmeprobe probe(false, Aufnahme::BeiBelegtem::warten);
    ASSERT_TRUE(probe.aufnahme);
    const HikBild bild = bildMit(1000);
    for (int k = 0; k < 4; ++k) {
        probe.uhr->stellen(k * 40ms);
        probe.aufnahme->anhaengen(anzeigeVon(bild, probe.d), bild, probe.d);
    }
    probe.aufnahme->warteAufKodierer();
    // At least the thread that drew the pictures, so the count sees them at all.
    EXPECT_GE(faedenNamens(Zeichenfaeden::name), 1);
    std::promise<int> ende;
    probe.aufnahme->beenden([&](const std::filesystem::path&, std::int64_t, std::optional<std::string>) {
        // A thread just joined may keep its memory a moment longer; one not yet ended keeps it as
        // long as the recorder lives, which is past this completion.
        const auto bis = std::chrono::steady_clock::now() + 2s;
        int n = faedenNamens(Zeichenfaeden::name);
        while (n > 0 && std::chrono::steady_clock::now() < bis) {
            std::this_thread::sleep_for(1ms);
            n = faedenNamens(Zeichenfaeden::name);
        }
        ende.set_value(n);
    });
    EXPECT_EQ(ende.get_future().get(), 0);
}

TEST(Aufnahme, SlotsRundenHalbeVonNullWeg) {
    // Exact halves: 0.5, 1.5, 14.5 and 25.5 slots go up.
    Aufnahmeprobe probe(false);
    ASSERT_TRUE(probe.aufnahme);
    const HikBild bild = bildMit(1000);
    for (const auto zeit : {20ms, 60ms, 580ms, 1020ms}) {
        probe.anhaengen(zeit, bild);
    }
    EXPECT_EQ(probe.beenden().bilder, 4);
    const auto t = zeiten(test::ffprobe(QString::fromStdString(probe.video().string())));
    ASSERT_EQ(t.size(), 4U);
    const double erwartet[] = {1, 2, 15, 26};
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i], erwartet[i] / 25.0) << i;
    }
}

TEST(Aufnahme, ZweiBilderIm10msAbstandGebenEines) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    const HikBild erstes = bildMit(1000);
    probe.anhaengen(0ms, erstes);
    probe.anhaengen(10ms, bildMit(2000));
    EXPECT_EQ(probe.aufnahme->bilder(), 1);
    EXPECT_EQ(probe.beenden().bilder, 1);
    EXPECT_TRUE(probe.rohBytes() == std::vector<char>(erstes.roh().begin(), erstes.roh().end()));
}

TEST(Aufnahme, ZweimalBeendenRuftDenAbschlussEinmal) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    probe.anhaengen(0ms, bildMit(1000));
    std::atomic<int> zweite{0};
    const Ende ende = probe.beenden();
    probe.aufnahme->beenden([&](auto&&...) { ++zweite; });
    EXPECT_TRUE(probe.aufnahme->fertig());
    EXPECT_EQ(ende.bilder, 1);
    // Once the recorder is gone, its writer's thread has done all it ever will.
    const std::weak_ptr<Aufnahme> beobachter = probe.aufnahme;
    probe.aufnahme.reset();
    EXPECT_TRUE(endetBald(beobachter));
    EXPECT_EQ(zweite.load(), 0);
}

TEST(Aufnahme, AbschlussDarfDenLetztenBesitzerFallenLassen) {
    // The studio's completion may hold the recorder and drop it there, after the caller has let
    // go; the recorder then ends on its own writer thread.
    QTemporaryDir ordner;
    auto a = Aufnahme::anlegen(ordner.filePath("v.mp4").toStdString(), std::nullopt);
    ASSERT_TRUE(a);
    std::shared_ptr<Aufnahme> aufnahme = std::move(a.wert());
    const std::weak_ptr<Aufnahme> beobachter = aufnahme;
    std::promise<void> losgelassen;
    std::promise<std::int64_t> fertig;
    aufnahme->beenden([halter = aufnahme, warten = losgelassen.get_future().share(), &fertig](
                          const std::filesystem::path&, std::int64_t n, std::optional<std::string>) mutable {
        warten.wait();
        halter.reset();
        fertig.set_value(n);
    });
    aufnahme.reset();
    losgelassen.set_value();
    EXPECT_EQ(fertig.get_future().get(), 0);
    EXPECT_TRUE(endetBald(beobachter));
}

// The caller may let go at once: the finishing (flush, trailer, index moved to the front) runs
// on the writer's thread and never on the thread that dropped the last reference.
TEST(Aufnahme, LoslassenNachBeendenWartetNichtAufDenSchreiber) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    probe.anhaengen(0ms, bildMit(1000));
    const std::weak_ptr<Aufnahme> beobachter = probe.aufnahme;
    std::promise<void> losgelassen;
    std::promise<bool> rechtzeitig;
    probe.aufnahme->beenden([warten = losgelassen.get_future().share(), &rechtzeitig](
                                const std::filesystem::path&, std::int64_t, std::optional<std::string>) {
        rechtzeitig.set_value(warten.wait_for(10s) == std::future_status::ready);
    });
    probe.aufnahme.reset();
    EXPECT_FALSE(beobachter.expired()) << "die Aufnahme lebt bis zu ihrem Abschluss";
    losgelassen.set_value();
    EXPECT_TRUE(rechtzeitig.get_future().get()) << "das Loslassen wartete auf den Schreiber";
    EXPECT_TRUE(endetBald(beobachter));
    EXPECT_EQ(zeiten(test::ffprobe(QString::fromStdString(probe.video().string()))).size(), 1U);
}

// The source thread appends while the main thread ends the recording, as when the user stops
// it. Run under ThreadSanitizer by the sanitizer build.
TEST(Aufnahme, AnhaengenWaehrendBeendenAufZweiFaeden) {
    // Each reading is a slot later, so that no frame is dropped for its time.
    struct Schrittuhr final : Aufnahmeuhr {
        mutable std::atomic<std::int64_t> schritte{0};
        std::chrono::nanoseconds jetzt() const override { return schritte++ * 40ms; }
    };
    QTemporaryDir ordner;
    const std::filesystem::path video = ordner.filePath("v.mp4").toStdString();
    const std::filesystem::path roh = ordner.filePath("v.yuyv").toStdString();
    auto a = Aufnahme::anlegen(video, roh, std::make_shared<Schrittuhr>(), Aufnahme::BeiBelegtem::warten);
    ASSERT_TRUE(a) << a.fehler();
    const std::shared_ptr<Aufnahme> aufnahme = a.wert();
    const Darstellung d;
    const HikBild bild = bildMit(1000);
    const Anzeigebild anzeige = anzeigeVon(bild, d);

    // Appends until a few frames have found the recording ended, with a pause after each, as a
    // camera would (back to back, the source would hold the lock nearly all the time).
    std::atomic<int> angehaengt{0};
    int nachDemEnde = 0;
    std::thread quelle([&] {
        for (int k = 0; k < 5000 && nachDemEnde < 3; ++k) {
            nachDemEnde += aufnahme->fertig() ? 1 : 0;
            aufnahme->anhaengen(anzeige, bild, d);
            ++angehaengt;
            std::this_thread::sleep_for(2ms);
        }
    });
    while (angehaengt < 5) {
        std::this_thread::sleep_for(1ms);
    }
    std::promise<Ende> ende;
    aufnahme->beenden([&](const std::filesystem::path& v, std::int64_t n, std::optional<std::string> f) {
        ende.set_value({v, n, std::move(f)});
    });
    const Ende e = ende.get_future().get();
    quelle.join();

    EXPECT_FALSE(e.fehler) << *e.fehler;
    EXPECT_GE(e.bilder, 5);
    EXPECT_EQ(nachDemEnde, 3);
    EXPECT_EQ(aufnahme->bilder(), e.bilder) << "nach dem Ende zählt kein Bild mehr";
    EXPECT_EQ(std::filesystem::file_size(roh), static_cast<std::uintmax_t>(e.bilder) * HikBild::rohBytes);
    EXPECT_EQ(zeiten(test::ffprobe(QString::fromStdString(video.string()))).size(),
              static_cast<std::size_t>(e.bilder));
}

TEST(Aufnahme, AnhaengenNachBeendenTutNichts) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    probe.anhaengen(0ms, bildMit(1000));
    const Ende ende = probe.beenden();
    probe.anhaengen(400ms, bildMit(2000));
    EXPECT_EQ(ende.bilder, 1);
    EXPECT_EQ(probe.aufnahme->bilder(), 1);
    EXPECT_EQ(probe.rohBytes().size(), static_cast<std::size_t>(HikBild::rohBytes));
    EXPECT_EQ(zeiten(test::ffprobe(QString::fromStdString(probe.video().string()))).size(), 1U);
}

TEST(Aufnahme, OhneBildGibtNullBilder) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    const Ende ende = probe.beenden();
    EXPECT_EQ(ende.bilder, 0);
    EXPECT_TRUE(std::filesystem::exists(probe.video()));
    EXPECT_EQ(probe.rohBytes().size(), 0U);
}

TEST(Aufnahme, VorhandeneRohdateiWirdGeleert) {
    QTemporaryDir ordner;
    const std::filesystem::path roh = ordner.filePath("alt.yuyv").toStdString();
    std::ofstream(roh, std::ios::binary) << std::string(300000, 'x');
    auto a = Aufnahme::anlegen(ordner.filePath("v.mp4").toStdString(), roh);
    ASSERT_TRUE(a);
    EXPECT_EQ(std::filesystem::file_size(roh), 0U);
}

TEST(Aufnahme, UnbeschreibbarerOrdnerScheitertBeimAnlegenOhneDateien) {
    QTemporaryDir ordner;
    const std::filesystem::path gut = ordner.path().toStdString();
    const std::filesystem::path fehlt = gut / "gibtsnicht";
    struct Fall {
        std::filesystem::path video, roh;
        std::string anfang;
    };
    const Fall faelle[] = {
        {fehlt / "v.mp4", fehlt / "v.yuyv", "Die Videodatei konnte nicht angelegt werden ("},
        {gut / "v.mp4", fehlt / "v.yuyv", "Die Rohdatei konnte nicht angelegt werden ("},
    };
    for (const Fall& f : faelle) {
        const auto a = Aufnahme::anlegen(f.video, f.roh);
        ASSERT_FALSE(a);
        EXPECT_EQ(a.fehler().rfind(f.anfang, 0), 0U) << a.fehler();
        EXPECT_EQ(a.fehler().substr(a.fehler().size() - 2), ").") << a.fehler();
        EXPECT_NE(a.fehler().find("No such file or directory"), std::string::npos) << a.fehler();
        EXPECT_TRUE(std::filesystem::is_empty(gut)) << a.fehler();
    }
}

TEST(Aufnahme, FehlgeschlagenerStartLaesstEinenVerweisStehen) {
    // The video is given as a link to a file of the caller's: the link is not the recorder's to
    // remove when the raw file cannot be created.
    QTemporaryDir ordner;
    const std::filesystem::path gut = ordner.path().toStdString();
    std::ofstream(gut / "eigen.mp4") << "alt";
    std::filesystem::create_symlink(gut / "eigen.mp4", gut / "v.mp4");
    ASSERT_FALSE(Aufnahme::anlegen(gut / "v.mp4", gut / "gibtsnicht" / "v.yuyv"));
    EXPECT_TRUE(std::filesystem::is_symlink(gut / "v.mp4"));
    EXPECT_TRUE(std::filesystem::exists(gut / "eigen.mp4"));
}

// Live and converting: once the file is broken, no frame is taken any more.
TEST(Aufnahme, NachEinemSchreibfehlerDesVideosZaehltKeinBildMehr) {
    for (const auto bei : {Aufnahme::BeiBelegtem::verwerfen, Aufnahme::BeiBelegtem::warten}) {
        Aufnahmeprobe probe(false, bei);
        ASSERT_TRUE(probe.aufnahme);
        Ende ende;
        {
            test::Groessengrenze grenze(256 * 1024);
            std::uint32_t zufall = 1;
            for (int k = 0; k < 40; ++k) {
                // Fresh noise in every picture, so the video outgrows the limit within a few frames.
                std::vector<std::uint8_t> bgra(256 * 192 * 4);
                for (auto& b : bgra) {
                    zufall = zufall * 1664525U + 1013904223U;
                    b = static_cast<std::uint8_t>(zufall >> 24);
                }
                Anzeigebild a;
                a.bild = *Bitmap::aus(std::move(bgra), 256, 192, false);
                probe.uhr->stellen(k * 40ms);
                probe.aufnahme->anhaengen(a, bildMit(1000), probe.d);
                probe.aufnahme->warteAufKodierer();
            }
            ende = probe.beenden();
        }
        const int fall = static_cast<int>(bei);
        ASSERT_TRUE(ende.fehler) << fall;
        EXPECT_NE(ende.fehler->find("(File too large)."), std::string::npos) << *ende.fehler;
        EXPECT_GE(ende.bilder, 1) << fall;
        EXPECT_LT(ende.bilder, 40) << fall;
    }
}

TEST(Aufnahme, FehlgeschlagenesRohschreibenSchliesstDieRohdateiUndDasVideoLaeuftWeiter) {
    Aufnahmeprobe probe;
    ASSERT_TRUE(probe.aufnahme);
    Ende ende;
    {
        // Room for three and a half raw frames; the small video stays below it.
        test::Groessengrenze grenze(3 * HikBild::rohBytes + HikBild::rohBytes / 2);
        const HikBild bild = bildMit(1000);
        for (int k = 0; k < 10; ++k) {
            probe.anhaengen(k * 40ms, bild);
        }
        ende = probe.beenden();
    }
    EXPECT_EQ(ende.bilder, 10);
    EXPECT_FALSE(ende.fehler) << *ende.fehler;
    EXPECT_EQ(probe.rohBytes().size(), 3U * HikBild::rohBytes);
    EXPECT_EQ(probe.aufnahme->rohFehler(),
              "Die Rohdatei konnte nicht weitergeschrieben werden (File too large).");
    EXPECT_EQ(zeiten(test::ffprobe(QString::fromStdString(probe.video().string()))).size(), 10U);
}

} // namespace
} // namespace glimmwarte
