#include "StudioTestbett.h"
#include "output/Aufnahme.h"
#include "output/Ffprobe.h"
#include "output/QtUmgebung.h"
#include "output/VerweigernderOrdner.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <thread>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

/// A studio playing a 40-frame recording into its own folder.
struct Wiedergabe {
    Einstellungsordner einstellungen;
    TempOrdner ordner;
    std::unique_ptr<Aufbau> a;

    Wiedergabe() {
        aufnahmeSchreiben(ordner / "quelle.yuyv", 40, [](int n) { return szenenRahmen(n); });
        std::filesystem::create_directory(ordner / "ablage");
        a = std::make_unique<Aufbau>(Umgebung{{"GLIMMWARTE_QUELLE", qtext(ordner / "quelle.yuyv")},
                                              {"GLIMMWARTE_ORDNER", qtext(ordner / "ablage")},
                                              {"GLIMMWARTE_TEST", "1"}});
        studio().starten();
        // The state comes through the event loop, the frames straight to the pipeline: either may
        // be first.
        EXPECT_TRUE(warteAuf([this] {
            return studio().verarbeiter()->letztes().has_value() &&
                   studio().zustand() == QuellenZustand::datei("quelle.yuyv");
        }));
    }
    ~Wiedergabe() { beenden(); }
    /// Quits as the program does and lets the studio and its threads go, so that a child process
    /// started afterwards (ffprobe) is forked from a process without other threads.
    void beenden() {
        if (a) {
            studio().herunterfahren();
            a.reset();
        }
    }
    Studio& studio() { return *a->studio; }

    /// Waits until the running recording holds `bilder` frames; counted, not timed, so that a slow
    /// machine records as many as a fast one.
    void bisBilder(std::int64_t bilder) {
        const auto aufnahme = std::dynamic_pointer_cast<Aufnahme>(studio().verarbeiter()->aufnahme());
        ASSERT_TRUE(aufnahme);
        EXPECT_TRUE(warteAuf([&] { return aufnahme->bilder() >= bilder; }, 60));
    }

    /// Records `bilder` frames and waits for the finished message.
    void aufnehmen(std::int64_t bilder) {
        studio().aufnahmeUmschalten();
        // From a recording, which may be paused.
        EXPECT_EQ(studio().meldung(), "Aufnahme läuft. In einer Pause der Wiedergabe wird nichts "
                                      "aufgenommen, danach geht das Video ohne Lücke weiter.");
        EXPECT_TRUE(studio().aufnahmeSeit().isValid());
        bisBilder(bilder);
        studio().aufnahmeUmschalten();
        EXPECT_FALSE(studio().aufnahmeSeit().isValid());
        EXPECT_TRUE(warteAuf([this] { return !studio().meldung().startsWith("Aufnahme"); }, 60));
    }
};

/// The frame count the message names.
int bilderInMeldung(const QString& meldung) {
    const auto treffer =
        QRegularExpression(R"(^Video gesichert: (Glimmwarte_Video_[0-9_-]+\.mp4) \(([0-9]+) Bilder\))")
            .match(meldung);
    return treffer.hasMatch() ? treffer.captured(2).toInt() : -1;
}

int gezaehlteBilder(const QString& mp4) {
    const QJsonObject bericht = ffprobe(mp4);
    const QJsonArray stroeme = bericht["streams"].toArray();
    return stroeme.isEmpty() ? -1 : stroeme[0].toObject()["nb_read_frames"].toString().toInt();
}

} // namespace

TEST(StudioAufnahme, ZweimalUmschaltenSichertEinVideoMitAllenBildern) {
    Wiedergabe w;
    w.aufnehmen(20);
    const QString meldung = w.studio().meldung();
    const int bilder = bilderInMeldung(meldung);
    ASSERT_GT(bilder, 10) << meldung.toStdString();
    const QString mp4 = w.studio().letzteDatei();
    EXPECT_TRUE(meldung.contains(QFileInfo(mp4).fileName()));
    EXPECT_FALSE(QFileInfo::exists(QString(mp4).replace(".mp4", ".yuyv")));
    // Starting while one runs does nothing.
    w.studio().aufnahmeStarten();
    const QDateTime seit = w.studio().aufnahmeSeit();
    w.studio().aufnahmeStarten();
    EXPECT_EQ(w.studio().aufnahmeSeit(), seit);
    w.beenden();
    EXPECT_EQ(gezaehlteBilder(mp4), bilder);
}

TEST(StudioAufnahme, RohdatenLiegenMitGleichemNamenDaneben) {
    Wiedergabe w;
    w.studio().rohMitschreibenSetzen(true);
    w.aufnehmen(10);
    const int bilder = bilderInMeldung(w.studio().meldung());
    ASSERT_GT(bilder, 0) << w.studio().meldung().toStdString();
    const QFileInfo roh(QString(w.studio().letzteDatei()).replace(".mp4", ".yuyv"));
    ASSERT_TRUE(roh.exists());
    EXPECT_EQ(roh.size(), qint64(bilder) * HikBild::rohBytes);
}

TEST(StudioAufnahme, NichtAnlegbareRohdateiWirdGenannt) {
    Wiedergabe w;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // A link into nowhere: the name looks free, but the raw file cannot be created. Both seconds
    // around now are covered.
    for (int s = 0; s <= 2; ++s) {
        const QString name = "Glimmwarte_Video_" + jetzt.addSecs(s).toString("yyyy-MM-dd_HH-mm-ss") + ".yuyv";
        std::filesystem::create_symlink("/nonexistent/glimmwarte/roh.yuyv",
                                        w.ordner / "ablage" / name.toStdString());
    }
    w.studio().rohMitschreibenSetzen(true);
    w.studio().aufnahmeStarten();
    EXPECT_TRUE(w.studio().meldung().startsWith(
        "Aufnahme nicht gestartet: Die Rohdatei konnte nicht angelegt werden"))
        << w.studio().meldung().toStdString();
    EXPECT_FALSE(w.studio().aufnahmeSeit().isValid());
    EXPECT_EQ(w.studio().verarbeiter()->aufnahme(), nullptr);
}

TEST(StudioAufnahme, AbgebrocheneRohdatenStehenInDerMeldung) {
    Wiedergabe w;
    w.studio().rohMitschreibenSetzen(true);
    // Files may grow to 1 MB: the raw copy stops after ten frames, the video stays below.
    rlimit alt{};
    getrlimit(RLIMIT_FSIZE, &alt);
    const auto altesSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze = alt;
    grenze.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &grenze);
    w.aufnehmen(20);
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, altesSignal);

    const QString meldung = w.studio().meldung();
    EXPECT_GT(bilderInMeldung(meldung), 10) << meldung.toStdString();
    EXPECT_TRUE(
        meldung.endsWith("; Rohdaten unvollständig: Die Rohdatei konnte nicht weitergeschrieben werden "
                         "(File too large)."))
        << meldung.toStdString();
}

TEST(StudioAufnahme, OhneKopieMitIndexVorneNenntDieMeldungDasFragmentierteVideo) {
    Wiedergabe w;
    w.studio().aufnahmeUmschalten();
    w.bisBilder(10);
    {
        VerweigernderOrdner verweigert(w.ordner / "ablage");
        ASSERT_TRUE(verweigert.wirksam());
        w.studio().aufnahmeUmschalten();
        EXPECT_TRUE(warteAuf([&w] { return !w.studio().meldung().startsWith("Aufnahme"); }, 60));
    }
    const QString meldung = w.studio().meldung();
    const auto treffer =
        QRegularExpression(R"(^Video gesichert \(fragmentiert\): (Glimmwarte_Video_[0-9_-]+\.mp4) )"
                           R"(\(([0-9]+) Bilder\); Die Kopie mit dem Index vorne ließ sich nicht )"
                           R"(anlegen \(Operation not permitted\)\.$)")
            .match(meldung);
    ASSERT_TRUE(treffer.hasMatch()) << meldung.toStdString();
    const QString mp4 = w.studio().letzteDatei();
    EXPECT_EQ(QFileInfo(mp4).fileName(), treffer.captured(1));
    w.beenden();
    EXPECT_EQ(gezaehlteBilder(mp4), treffer.captured(2).toInt());
}

TEST(StudioAufnahme, BeendenWaehrendDerAufnahmeHinterlaesstEinGanzesVideo) {
    Wiedergabe w;
    w.studio().aufnahmeStarten();
    w.bisBilder(10);
    const QString mp4 = QDir(qtext(w.ordner / "ablage")).entryList({"*.mp4"}).value(0);
    ASSERT_FALSE(mp4.isEmpty());
    // The event loop does not run again: the way out must wait on its own.
    w.beenden();
    const QJsonObject bericht = ffprobe(qtext(w.ordner / "ablage" / mp4.toStdString()));
    const QJsonArray stroeme = bericht["streams"].toArray();
    ASSERT_EQ(stroeme.size(), 1) << "ffprobe could not read the file";
    const int bilder = stroeme[0].toObject()["nb_read_frames"].toString().toInt();
    EXPECT_GE(bilder, 10) << "every frame handed over before the end is in the file";
    EXPECT_EQ(bericht["packets"].toArray().size(), bilder);
}

TEST(StudioAufnahme, DerWegHinausKehrtErstZurueckWennDerAbschlussGepostetIst) {
    // The writer thread's posting is held until the main thread is back from the way out (at most
    // a second): a way out that returned before the completion was posted shows here.
    struct Pforte {
        std::mutex m;
        std::condition_variable cv;
        bool scharf = false;
        bool zurueck = false;
        bool zurueckBeimPosten = false;
    };
    auto pforte = std::make_shared<Pforte>();
    const auto hauptfaden = std::this_thread::get_id();
    Einstellungsordner einstellungen;
    TempOrdner ablage;
    StudioTeile teile;
    teile.umgebung = {{"GLIMMWARTE_ORDNER", qtext(ablage.pfad())}, {"GLIMMWARTE_TEST", "1"}};
    teile.posten = [pforte, hauptfaden](Aufgabe aufgabe) {
        if (std::this_thread::get_id() != hauptfaden) {
            std::unique_lock lock(pforte->m);
            if (pforte->scharf) {
                pforte->cv.wait_for(lock, std::chrono::seconds(1), [&] { return pforte->zurueck; });
                pforte->zurueckBeimPosten = pforte->zurueckBeimPosten || pforte->zurueck;
            }
        }
        QMetaObject::invokeMethod(qApp, std::move(aufgabe), Qt::QueuedConnection);
    };
    Studio studio(std::move(teile));
    studio.aufnahmeStarten();
    ASSERT_TRUE(studio.aufnahmeSeit().isValid()) << studio.meldung().toStdString();
    for (int n = 0; n < 5; ++n) {
        studio.verarbeiter()->verarbeiten(szenenBild(n));
    }
    {
        const std::lock_guard lock(pforte->m);
        pforte->scharf = true;
    }
    studio.herunterfahren();
    {
        const std::lock_guard lock(pforte->m);
        pforte->zurueck = true;
    }
    pforte->cv.notify_all();
    ASSERT_TRUE(warteAuf([&] { return studio.meldung().startsWith("Video gesichert: "); }, 10));
    const std::lock_guard lock(pforte->m);
    EXPECT_FALSE(pforte->zurueckBeimPosten) << "the way out returned before the completion was posted";
}

// A recording killed while its video was copied into the final form leaves a hidden partial copy
// beside the fragmented video; the next recording removes it, and nothing that is not one.
TEST(StudioAufnahme, EineNeueAufnahmeRaeumtLiegengebliebeneKopienWeg) {
    Wiedergabe w;
    const auto ablage = w.ordner / "ablage";
    const QDateTime alt = QDateTime::currentDateTime().addSecs(-3600);
    struct Fall {
        const char* name;
        const char* daneben;
        bool alt;
        bool bleibt;
    };
    const Fall faelle[] = {
        {".Glimmwarte_Video_2026-12-31_10-00-00.mp4.Ab12Cd", "Glimmwarte_Video_2026-12-31_10-00-00.mp4", true,
         false},
        // Its video is gone: perhaps the user keeps the copy for a reason.
        {".Glimmwarte_Video_2026-12-31_11-00-00.mp4.Ab12Cd", nullptr, true, true},
        // Another instance may still be copying.
        {".Glimmwarte_Video_2026-12-31_12-00-00.mp4.Ab12Cd", "Glimmwarte_Video_2026-12-31_12-00-00.mp4",
         false, true},
        {".Glimmwarte_Foto_2026-12-31_10-00-00.png.Ab12Cd", "Glimmwarte_Foto_2026-12-31_10-00-00.png", true,
         true},
        {".Glimmwarte_Video_2026-12-31_13-00-00.mp4.kopie", "Glimmwarte_Video_2026-12-31_13-00-00.mp4", true,
         true},
    };
    for (const Fall& f : faelle) {
        for (const char* name : {f.name, f.daneben}) {
            if (name == nullptr) {
                continue;
            }
            QFile datei(qtext(ablage / name));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write("x");
            datei.flush();
            if (f.alt) {
                ASSERT_TRUE(datei.setFileTime(alt, QFileDevice::FileModificationTime));
            }
        }
    }
    w.studio().aufnahmeStarten();
    EXPECT_TRUE(w.studio().meldung().startsWith("Aufnahme läuft")) << w.studio().meldung().toStdString();
    for (const Fall& f : faelle) {
        EXPECT_EQ(std::filesystem::exists(ablage / f.name), f.bleibt) << f.name;
        if (f.daneben != nullptr) {
            EXPECT_TRUE(std::filesystem::exists(ablage / f.daneben)) << f.daneben;
        }
    }
}
