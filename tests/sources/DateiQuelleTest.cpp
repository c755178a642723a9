/*
 * Plays small recordings through DateiQuelle on a hand-moved clock and checks which frames, states
 * and positions are reported, and in what order. Frame i is filled with 1000 + i, so a delivered
 * picture tells its own number. Mitschrift turns deliveries into one ordered list, and Abspielen
 * ties it to a clock, a source and an observer. Requests such as pausing or jumping pass through
 * the source's queue, so the tests drain it before they look at the result. Further tests cover
 * the file check, loading through Abbildung, and stopping while other threads are at work.
 */
#include "sources/DateiQuelle.h"
#include "Signal.h"
#include "TempOrdner.h"
#include "frames/RohRahmen.h"
#include "frames/Rohdatei.h"
#include "sources/Abbildung.h"
#include "sources/ManuelleUhr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <thread>
#include <variant>

using namespace glimmwarte;
using glimmwarte::test::aufnahmeSchreiben;
using glimmwarte::test::TempOrdner;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// n frames whose values are all 1000 + frame number, then `rest` bytes of filler.
fs::path aufnahme(const fs::path& pfad, int n, std::size_t rest) {
    aufnahmeSchreiben(pfad, n, [](int i) {
        return rohRahmen(std::vector<std::uint16_t>(HikBild::pixel, static_cast<std::uint16_t>(1000 + i)));
    });
    // Appending leaves the frames just written in place. With n = 0 and a rest of one byte less
    // than a frame, the file holds no whole picture at all.
    std::ofstream aus(pfad, std::ios::binary | std::ios::app);
    const std::string fuell(rest, '\x55');
    aus.write(fuell.data(), static_cast<std::streamsize>(fuell.size()));
    return pfad;
}

// Everything a source said, in order: a state or the first value of a frame.
struct Mitschrift {
    // Guards folge, and in Abspielen also staende, because the callbacks can run on another thread
    // while the test reads.
    std::mutex m;
    // States and frames share one list so that a test can check their order against each other,
    // not just the frames among themselves.
    std::vector<std::variant<QuellenZustand, int>> folge;

    Bildquelle::Liefern liefern() {
        return [this](const HikBild& b) {
            std::lock_guard lock(m);
            // Takes the offset off again: a first value of 1002 is noted as frame 2.
            folge.emplace_back(static_cast<int>(b.werte()[0]) - 1000);
        };
    }
    Bildquelle::Melden melden() {
        return [this](const QuellenZustand& z) {
            std::lock_guard lock(m);
            folge.emplace_back(z);
        };
    }
    // Returns a copy of the frame numbers, leaving out the states. It locks m itself, so a caller
    // must not already hold that lock.
    std::vector<int> bilder() {
        std::lock_guard lock(m);
        std::vector<int> b;
        for (const auto& e : folge) {
            if (const int* n = std::get_if<int>(&e)) {
                b.push_back(*n);
            }
        }
        return b;
    }
};

// Starts playing in its constructor, so a test begins with a source whose first tick is already
// due. The callbacks point back into this object.
struct Abspielen {
    std::shared_ptr<ManuelleUhr> uhr = std::make_shared<ManuelleUhr>();
    Mitschrift mitschrift;
    std::shared_ptr<DateiQuelle> quelle;
    /// What the observer reported, in order, with the jump flag.
    std::vector<std::pair<Wiedergabestand, bool>> staende;

    explicit Abspielen(const fs::path& pfad, bool schleife = true)
        : quelle(std::make_shared<DateiQuelle>(pfad, uhr)) {
        // The loop setting and the observer go in before starten, since the first tick is due at
        // once and could otherwise run without them.
        quelle->schleife(schleife);
        quelle->beobachten([this](const Wiedergabestand& stand, bool gesprungen) {
            std::lock_guard lock(mitschrift.m);
            staende.emplace_back(stand, gesprungen);
        });
        quelle->starten(mitschrift.liefern(), mitschrift.melden());
    }
    /// Waits until the requests made so far were taken.
    void abwarten() {
        quelle->warteschlange().sync([] {});
    }
    // Expects at least one report; back() on an empty list is undefined. It copies under the lock,
    // as the next tick may append.
    std::pair<Wiedergabestand, bool> letzterStand() {
        std::lock_guard lock(mitschrift.m);
        return staende.back();
    }
    // The first tick is due at the start; each 40 ms bring one more.
    std::vector<int> ticks(int n) {
        // Moving by 0 ms lets the tick due at the start run, so n ticks need only n - 1 periods:
        // ticks(5) moves the clock by 160 ms.
        uhr->vorstellen(0ms);
        for (int i = 1; i < n; ++i) {
            uhr->vorstellen(DateiQuelle::periode);
        }
        return mitschrift.bilder();
    }
};

} // namespace

TEST(DateiQuelle, EinBildWiederholtSichAlle40ms) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "eins.yuyv", 1, 0));
    EXPECT_EQ(a.ticks(5), (std::vector<int>{0, 0, 0, 0, 0}));
    // Nothing between the deadlines.
    a.uhr->vorstellen(39ms);
    // The clock stood at 160 ms and the next tick is due at 200 ms; 39 ms more only reach 199 ms.
    EXPECT_EQ(a.mitschrift.bilder().size(), 5U);
    a.quelle->stoppen();
}

// The 1000 spare bytes do not count as a fourth frame: after frame 2 the fourth tick shows frame 0
// again.
TEST(DateiQuelle, DreiBilderUndRestLaufenImKreis) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "drei.yuyv", 3, 1000));
    EXPECT_EQ(a.ticks(8), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    a.quelle->stoppen();
}

TEST(DateiQuelle, DateiZustandKommtVorDemErstenBild) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "Flur 3.yuyv", 2, 0));
    {
        // Reported inside `starten`; the first tick (due at once) may already have followed it.
        std::lock_guard lock(a.mitschrift.m);
        ASSERT_GE(a.mitschrift.folge.size(), 1U);
        EXPECT_EQ(std::get<QuellenZustand>(a.mitschrift.folge[0]), QuellenZustand::datei("Flur 3.yuyv"));
    }
    // ticks locks the same mutex through bilder(), so the lock above has to be released first and
    // is taken again only afterwards.
    a.ticks(2);
    std::lock_guard lock(a.mitschrift.m);
    // One state and two frames: the file state is reported once and not repeated with the ticks.
    ASSERT_EQ(a.mitschrift.folge.size(), 3U);
    EXPECT_EQ(std::get<QuellenZustand>(a.mitschrift.folge[0]), QuellenZustand::datei("Flur 3.yuyv"));
    EXPECT_EQ(std::get<int>(a.mitschrift.folge[1]), 0);
    EXPECT_EQ(std::get<int>(a.mitschrift.folge[2]), 1);
}

// Whatever makes a file unplayable, the source reports one state and then falls silent. The cases
// are an empty file, one a byte short of a frame, a missing one, a directory and a device.
TEST(DateiQuelle, UnbrauchbareDateienMeldenKeineKamera) {
    TempOrdner ordner;
    aufnahme(ordner.pfad() / "leer.yuyv", 0, 0);
    aufnahme(ordner.pfad() / "knapp.yuyv", 0, HikBild::rohBytes - 1);
    fs::create_directory(ordner.pfad() / "ordner.yuyv");
    const fs::path faelle[] = {ordner.pfad() / "leer.yuyv", ordner.pfad() / "knapp.yuyv",
                               ordner.pfad() / "fehlt.yuyv", ordner.pfad() / "ordner.yuyv", "/dev/zero"};
    for (const auto& pfad : faelle) {
        Abspielen a(pfad);
        a.ticks(3);
        std::lock_guard lock(a.mitschrift.m);
        ASSERT_EQ(a.mitschrift.folge.size(), 1U) << pfad;
        EXPECT_EQ(std::get<QuellenZustand>(a.mitschrift.folge[0]), QuellenZustand::keineKamera()) << pfad;
        // No pending deadline shows that no timer was set up, which the silence during three ticks
        // alone would not prove.
        EXPECT_FALSE(a.quelle->warteschlange().naechsteFrist()) << "kein Takt für " << pfad;
    }
}

TEST(DateiQuelle, PruefenNenntDenGrund) {
    TempOrdner ordner;
    aufnahme(ordner.pfad() / "leer.yuyv", 0, 0);
    aufnahme(ordner.pfad() / "knapp.yuyv", 0, HikBild::rohBytes - 1);
    aufnahme(ordner.pfad() / "gut.yuyv", 1, 0);
    fs::create_directory(ordner.pfad() / "ordner.yuyv");
    // Refused whoever runs the test, root included.
    fs::create_symlink("schleife.yuyv", ordner.pfad() / "schleife.yuyv");
    using A = Dateifehler::Art;
    // A path that leads through a regular file counts as missing, just like an absent name. The
    // link that points to itself cannot be resolved, and its error number ELOOP is kept along with
    // the kind of fault.
    const std::pair<fs::path, Abspielzustand> faelle[] = {
        {ordner.pfad() / "leer.yuyv", Abspielzustand::gescheitert({A::leer})},
        {ordner.pfad() / "knapp.yuyv", Abspielzustand::gescheitert({A::keinGanzesBild})},
        {ordner.pfad() / "fehlt.yuyv", Abspielzustand::gescheitert({A::fehlt})},
        {ordner.pfad() / "gut.yuyv" / "darunter.yuyv", Abspielzustand::gescheitert({A::fehlt})},
        {ordner.pfad() / "ordner.yuyv", Abspielzustand::gescheitert({A::keineDatei})},
        {"/dev/zero", Abspielzustand::gescheitert({A::keineDatei})},
        {ordner.pfad() / "schleife.yuyv", Abspielzustand::gescheitert({A::unlesbar, ELOOP})},
        {ordner.pfad() / "gut.yuyv", Abspielzustand::bereit()},
    };
    for (const auto& [pfad, erwartet] : faelle) {
        auto quelle = std::make_shared<DateiQuelle>(pfad);
        // A new source has not looked at its file yet. After pruefen the result is both returned
        // and kept as the state.
        EXPECT_EQ(quelle->zustand(), Abspielzustand::ungeprueft()) << pfad;
        EXPECT_EQ(quelle->pruefen(), erwartet) << pfad;
        EXPECT_EQ(quelle->zustand(), erwartet) << pfad;
    }
}

// Checking loads the recording, and starting uses what was loaded instead of opening the path a
// second time.
TEST(DateiQuelle, SpieltWasDiePruefungLas) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "zwei.yuyv", 2, 0);
    auto uhr = std::make_shared<ManuelleUhr>();
    auto quelle = std::make_shared<DateiQuelle>(pfad, uhr);
    ASSERT_EQ(quelle->pruefen(), Abspielzustand::bereit());
    // Gone after the check: what was checked plays, and a second check reads nothing.
    fs::remove(pfad);
    EXPECT_EQ(quelle->pruefen(), Abspielzustand::bereit());
    EXPECT_EQ(quelle->bilder(), 2);
    Mitschrift mitschrift;
    quelle->starten(mitschrift.liefern(), mitschrift.melden());
    EXPECT_EQ(quelle->zustand(), Abspielzustand::spielt());
    uhr->vorstellen(0ms);
    uhr->vorstellen(DateiQuelle::periode);
    EXPECT_EQ(mitschrift.bilder(), (std::vector<int>{0, 1}));
    quelle->stoppen();
    EXPECT_EQ(quelle->zustand(), Abspielzustand::gestoppt());
    EXPECT_EQ(quelle->bilder(), 0) << "the recording is let go";

    // The file is gone by now, so this source fails on starting. Stopping it must not replace the
    // failure with the plain stopped state.
    auto fehlt = std::make_shared<DateiQuelle>(pfad);
    fehlt->starten(mitschrift.liefern(), mitschrift.melden());
    fehlt->stoppen();
    EXPECT_EQ(fehlt->zustand(), Abspielzustand::gescheitert({Dateifehler::Art::fehlt}))
        << "stopping keeps the reason";
}

TEST(DateiQuelle, NachStoppenKommtNichtsMehr) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "zwei.yuyv", 2, 0));
    a.ticks(3);
    a.quelle->stoppen();
    // One second spans 25 periods, so a timer left running would show up clearly in the list.
    a.uhr->vorstellen(1s);
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 0}));
}

// Holds a tick inside the delivery callback and checks that stoppen does not return before that
// tick is done. A caller may then take down what the callback uses.
TEST(DateiQuelle, StoppenWartetAufDenLaufendenTick) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "eins.yuyv", 1, 0);
    auto uhr = std::make_shared<ManuelleUhr>();
    test::Signal s;
    // Both flags are plain bools because they are changed inside aendern and tested inside warten,
    // on the same signal.
    bool imTick = false;
    bool frei = false;
    std::atomic<bool> tickFertig = false;
    std::atomic<int> ticks = 0;
    auto quelle = std::make_shared<DateiQuelle>(pfad, uhr);
    quelle->starten(
        [&](const HikBild&) {
            ++ticks;
            s.aendern([&] { imTick = true; });
            s.warten([&] { return frei; });
            tickFertig = true;
        },
        [](const QuellenZustand&) {});
    // The first tick is due at once and holds the queue.
    ASSERT_TRUE(s.warten([&] { return imTick; }));
    std::atomic<bool> gestoppt = false;
    // Written by the stopping thread and read after join, which orders the two accesses, so it
    // needs no atomic.
    bool tickFertigBeimStopp = false;
    std::thread stopper([&] {
        quelle->stoppen();
        // Copies the flag straight after stoppen returns; it is true only if the callback had
        // already got past its wait.
        tickFertigBeimStopp = tickFertig;
        gestoppt = true;
    });
    // Once the clock is cancelled stoppen waits on the queue, behind the running tick.
    while (quelle->warteschlange().naechsteFrist()) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(gestoppt) << "stoppen kam zurück, während ein Tick lief";
    s.aendern([&] { frei = true; });
    stopper.join();
    EXPECT_TRUE(tickFertigBeimStopp);
    // A whole second later the count is still 1, so the cancelled clock brought no further tick.
    uhr->vorstellen(1s);
    EXPECT_EQ(ticks, 1);
}

// A source that is not held by a shared_ptr refuses to start with a logic_error. The path names no
// file here, yet the exception is expected rather than a reported state.
TEST(DateiQuelle, StartenVerlangtGeteilteEigentuemerschaft) {
    DateiQuelle quelle("/gibt/es/nicht.yuyv");
    EXPECT_THROW(quelle.starten([](const HikBild&) {}, [](const QuellenZustand&) {}), std::logic_error);
}

// Mapping and reading must be interchangeable: the same bytes, including the 77 after the last
// whole frame.
TEST(Abbildung, LesenUndAbbildenGebenDieselbenBytes) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "a.yuyv", 2, 77);
    const auto abgebildet = dateiLaden(pfad);
    const auto gelesen = dateiLaden(pfad, Laden::lesen);
    ASSERT_TRUE(abgebildet && gelesen);
    ASSERT_EQ(abgebildet->size(), 2U * HikBild::rohBytes + 77);
    EXPECT_TRUE(std::equal(abgebildet->bytes().begin(), abgebildet->bytes().end(), gelesen->bytes().begin(),
                           gelesen->bytes().end()));

    int fehler = 0;
    // A directory gives EINVAL and a missing name ENOENT, so a caller can tell the two apart by
    // the number.
    EXPECT_FALSE(Abbildung::oeffnen(ordner.pfad(), &fehler));
    EXPECT_EQ(fehler, EINVAL);
    EXPECT_FALSE(Abbildung::oeffnen(ordner.pfad() / "fehlt", &fehler));
    EXPECT_EQ(fehler, ENOENT);
    for (auto art : {Laden::abbildenWoMoeglich, Laden::lesen}) {
        EXPECT_FALSE(dateiLaden(ordner.pfad(), art));
        EXPECT_FALSE(dateiLaden("/dev/zero", art));
        // An empty file loads successfully with size 0, unlike the directory and the device above,
        // which yield no buffer. That it holds no frame is for DateiQuelle to judge.
        const auto leer = dateiLaden(aufnahme(ordner.pfad() / "leer", 0, 0), art);
        ASSERT_TRUE(leer);
        EXPECT_EQ(leer->size(), 0U);
    }
}

// Assigning moves the mapping itself. b held two frames and afterwards has the address and the
// one-frame size of a, while a is left empty.
TEST(Abbildung, ZuweisungUebernimmtDieAbbildung) {
    TempOrdner ordner;
    auto a = Abbildung::oeffnen(aufnahme(ordner.pfad() / "a.yuyv", 1, 0));
    auto b = Abbildung::oeffnen(aufnahme(ordner.pfad() / "b.yuyv", 2, 0));
    ASSERT_TRUE(a && b);
    const auto* adresse = a->bytes().data();
    *b = std::move(*a);
    EXPECT_EQ(b->bytes().data(), adresse);
    EXPECT_EQ(b->bytes().size(), static_cast<std::size_t>(HikBild::rohBytes));
    EXPECT_TRUE(a->bytes().empty());
    // Reads a frame through the moved mapping, which shows that the bytes can still be reached and
    // not just that the pointer was copied.
    EXPECT_EQ(Rohdatei(Bytepuffer(std::vector<std::uint8_t>(b->bytes().begin(), b->bytes().end())))
                  .bild(0)
                  ->werte()[0],
              1000);
}

TEST(Abbildung, PufferHaeltDieAbbildungUeberDieDateiHinaus) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "a.yuyv", 1, 0);
    auto puffer = dateiLaden(pfad);
    ASSERT_TRUE(puffer);
    // First the name goes, then the original buffer. The copy alone has to keep the bytes
    // readable.
    fs::remove(pfad);
    const Bytepuffer kopie = *puffer;
    puffer.reset();
    EXPECT_EQ(Rohdatei(kopie).bild(0)->werte()[0], 1000);
}

// When processing takes longer than a period, missed ticks are not made up one by one and no frame
// is skipped.
TEST(DateiQuelle, LangsameVerarbeitungVerlangsamtNurDieWiedergabe) {
    TempOrdner ordner;
    auto uhr = std::make_shared<ManuelleUhr>();
    auto quelle = std::make_shared<DateiQuelle>(aufnahme(ordner.pfad() / "drei.yuyv", 3, 0), uhr);
    test::Signal s;
    std::vector<int> bilder;
    bool frei = false;
    quelle->starten(
        [&](const HikBild& b) {
            // The list changes inside aendern because the main thread is waiting on its size
            // through the same signal.
            s.aendern([&] { bilder.push_back(b.werte()[0] - 1000); });
            s.warten([&] { return frei; });
        },
        [](const QuellenZustand&) {});
    // The first tick is due at once and is still working while five periods pass.
    ASSERT_TRUE(s.warten([&] { return bilder.size() == 1; }));
    uhr->springen(200ms);
    s.aendern([&] { frei = true; });
    quelle->warteschlange().sync([] {});
    // Five deadlines passed during the first tick, but just one follows, with frame 1. The next
    // period then brings frame 2, not frame 6 wrapped round.
    EXPECT_EQ(bilder, (std::vector<int>{0, 1}));
    uhr->vorstellen(40ms);
    EXPECT_EQ(bilder, (std::vector<int>{0, 1, 2}));
    quelle->stoppen();
}

TEST(DateiQuelle, PauseHaeltDasBildUndFortsetzenSpieltDasNaechste) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "fuenf.yuyv", 5, 0));
    EXPECT_EQ(a.ticks(3), (std::vector<int>{0, 1, 2}));
    a.quelle->pausieren();
    a.abwarten();
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::pausiert());
    // The position names the frame on show, index 2 of 5, with the new state. The jump flag stays
    // false because pausing moves nothing.
    EXPECT_EQ(a.letzterStand(), std::make_pair(Wiedergabestand{2, 5, Abspielzustand::Art::pausiert}, false));
    a.uhr->vorstellen(1s);
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 2})) << "nichts in der Pause";
    a.quelle->fortsetzen();
    a.abwarten();
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::spielt());
    // Resuming delivers nothing by itself; frame 3 comes with the following tick, so the held
    // frame is not shown twice.
    EXPECT_EQ(a.mitschrift.bilder().size(), 3U) << "erst mit dem nächsten Takt";
    a.uhr->vorstellen(DateiQuelle::periode);
    a.uhr->vorstellen(DateiQuelle::periode);
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(a.letzterStand(), std::make_pair(Wiedergabestand{4, 5, Abspielzustand::Art::spielt}, false));
    a.quelle->stoppen();
}

TEST(DateiQuelle, SchritteUndSpruengeImHalt) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "fuenf.yuyv", 5, 0));
    a.ticks(3);
    a.quelle->pausieren();
    using A = Abspielzustand::Art;
    // One request with its expected outcome. An empty bild means that nothing is delivered, and
    // the flag is then not checked.
    struct Fall {
        std::function<void()> anfrage;
        std::optional<int> bild; // what is delivered, if anything
        bool gesprungen;
    };
    // The cases build on one another, so their order matters: from frame 2 the position runs 3, 2,
    // 4, 4, 4, 0, 0, 1, 4. Targets outside the recording are held to its ends, so -7 becomes 0 and
    // 99 becomes 4. The flag is set unless the new frame directly follows the old one, which makes
    // a step back a jump.
    const Fall faelle[] = {
        {[&] { a.quelle->schritt(1); }, 3, false},
        {[&] { a.quelle->schritt(-1); }, 2, true},
        {[&] { a.quelle->springen(4); }, 4, true},
        {[&] { a.quelle->schritt(1); }, std::nullopt, false},  // held at the last frame
        {[&] { a.quelle->springen(4); }, std::nullopt, false}, // already there
        {[&] { a.quelle->springen(-7); }, 0, true},
        {[&] { a.quelle->schritt(-1); }, std::nullopt, false},
        {[&] { a.quelle->springen(1); }, 1, false}, // the next frame is no jump
        {[&] { a.quelle->springen(99); }, 4, true},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const auto vorher = a.mitschrift.bilder();
        faelle[i].anfrage();
        // The request is carried out on the queue, so without waiting the list could be read too
        // early.
        a.abwarten();
        auto erwartet = vorher;
        if (faelle[i].bild) {
            erwartet.push_back(*faelle[i].bild);
            EXPECT_EQ(a.letzterStand(),
                      std::make_pair(Wiedergabestand{*faelle[i].bild, 5, A::pausiert}, faelle[i].gesprungen))
                << "Fall " << i;
        }
        EXPECT_EQ(a.mitschrift.bilder(), erwartet) << "Fall " << i;
        EXPECT_EQ(a.quelle->zustand(), Abspielzustand::pausiert()) << "Fall " << i;
    }
    a.uhr->vorstellen(1s);
    EXPECT_EQ(a.mitschrift.bilder().back(), 4) << "bleibt in der Pause";
    a.quelle->stoppen();
}

// While playing, a jump only sets what the next tick shows; while paused, as in the test before,
// it delivers at once.
TEST(DateiQuelle, SprungBeimSpielenKommtMitDemNaechstenTakt) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "zehn.yuyv", 10, 0));
    a.ticks(2);
    a.quelle->springen(7);
    a.abwarten();
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1}));
    a.uhr->vorstellen(DateiQuelle::periode);
    EXPECT_EQ(a.letzterStand(), std::make_pair(Wiedergabestand{7, 10, Abspielzustand::Art::spielt}, true));
    a.uhr->vorstellen(DateiQuelle::periode);
    // After the jump play goes on from frame 8, and the flag is cleared again because 8 directly
    // follows 7.
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 7, 8}));
    EXPECT_FALSE(a.letzterStand().second);
    // A step while playing pauses on the frame after the one shown.
    a.quelle->schritt(1);
    a.abwarten();
    a.uhr->vorstellen(1s);
    // Frame 9 comes from the step. The second that passed afterwards adds nothing, where a playing
    // source would have looped back to frame 0.
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 7, 8, 9}));
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::pausiert());
    a.quelle->stoppen();
}

// Without the loop the source stops on the last frame and keeps it as its position, so six ticks
// yield three frames.
TEST(DateiQuelle, OhneSchleifeEndetSieAufDemLetztenBild) {
    TempOrdner ordner;
    Abspielen a(aufnahme(ordner.pfad() / "drei.yuyv", 3, 0), false);
    EXPECT_EQ(a.ticks(6), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::beendet());
    EXPECT_EQ(a.letzterStand(), std::make_pair(Wiedergabestand{2, 3, Abspielzustand::Art::beendet}, false));
    // Play after the end starts over.
    a.quelle->fortsetzen();
    a.uhr->vorstellen(DateiQuelle::periode);
    a.uhr->vorstellen(DateiQuelle::periode);
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 2, 0, 1}));
    // Switched on again it loops; off while at the end of a lap it ends there.
    a.quelle->schleife(true);
    a.uhr->vorstellen(DateiQuelle::periode);
    a.uhr->vorstellen(DateiQuelle::periode);
    // The clock stands on frame 0 of a new lap here. Switching the loop off does not cut that lap
    // short: frames 1 and 2 still come, then it ends.
    a.quelle->schleife(false);
    a.uhr->vorstellen(1s);
    EXPECT_EQ(a.mitschrift.bilder(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::beendet());
    // A step back from the end pauses there.
    a.quelle->schritt(-1);
    a.abwarten();
    EXPECT_EQ(a.quelle->zustand(), Abspielzustand::pausiert());
    // From the last frame, 2, the step leads to 1, which is delivered without a tick.
    EXPECT_EQ(a.mitschrift.bilder().back(), 1);
    a.quelle->stoppen();
}

// Requests made while nothing plays are dropped, not saved up: the jump to frame 2 before the
// start has no effect on where playing begins.
TEST(DateiQuelle, AnfragenVorDemStartUndNachDemStoppenTunNichts) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "drei.yuyv", 3, 0);
    auto uhr = std::make_shared<ManuelleUhr>();
    auto quelle = std::make_shared<DateiQuelle>(pfad, uhr);
    Mitschrift mitschrift;
    quelle->pausieren();
    quelle->springen(2);
    quelle->warteschlange().sync([] {});
    EXPECT_EQ(quelle->zustand(), Abspielzustand::ungeprueft());
    quelle->starten(mitschrift.liefern(), mitschrift.melden());
    uhr->vorstellen(0ms);
    EXPECT_EQ(mitschrift.bilder(), (std::vector<int>{0})) << "spielt von vorn";
    quelle->stoppen();
    // Wrapping each lambda in std::function gives the list one element type, which the braces
    // need, as no two lambdas share a type.
    for (const auto& anfrage : {std::function<void()>([&] { quelle->fortsetzen(); }),
                                std::function<void()>([&] { quelle->springen(2); }),
                                std::function<void()>([&] { quelle->schritt(1); })}) {
        anfrage();
        quelle->warteschlange().sync([] {});
        uhr->vorstellen(1s);
        EXPECT_EQ(mitschrift.bilder(), (std::vector<int>{0}));
        // Not even fortsetzen revives a stopped source; the state stays gestoppt and a full second
        // brings no frame.
        EXPECT_EQ(quelle->zustand(), Abspielzustand::gestoppt());
    }
}

// One thread pauses, jumps, steps, resumes and switches the loop while the main thread lets the
// clock tick and then stops the source: once `stoppen` returned nothing is delivered or reported,
// and under ThreadSanitizer none of it races.
TEST(DateiQuelle, PauseSprungUndStoppAusZweiFaeden) {
    TempOrdner ordner;
    const auto pfad = aufnahme(ordner.pfad() / "drei.yuyv", 3, 0);
    // The threads interleave differently from run to run, so twenty rounds with a fresh clock and
    // source cover more orders.
    for (int runde = 0; runde < 20; ++runde) {
        auto uhr = std::make_shared<ManuelleUhr>();
        auto quelle = std::make_shared<DateiQuelle>(pfad, uhr);
        std::atomic<bool> gestoppt = false;
        std::atomic<int> danach = 0;
        std::atomic<int> staende = 0;
        quelle->beobachten([&](const Wiedergabestand& stand, bool) {
            ++staende;
            // Whatever mix of steps and jumps arrives, the reported frame must stay below the
            // three in the file.
            EXPECT_LT(stand.bild, 3);
        });
        quelle->starten(
            [&](const HikBild&) {
                // gestoppt is set once stoppen has returned, so danach counts just the deliveries
                // that come too late.
                if (gestoppt) {
                    ++danach;
                }
            },
            [](const QuellenZustand&) {});
        std::atomic<bool> los = false;
        std::thread bediener([&] {
            los = true;
            for (int i = 0; i < 400; ++i) {
                switch (i % 5) {
                case 0:
                    quelle->pausieren();
                    break;
                case 1:
                    // Steps by -1, 0 or 1: i = 6 gives -1, i = 1 gives 0 and i = 11 gives 1. A
                    // step of 0 is thus tried as well.
                    quelle->schritt(i % 3 - 1);
                    break;
                case 2:
                    quelle->springen(i % 3);
                    break;
                case 3:
                    quelle->schleife(i % 2 == 0);
                    break;
                default:
                    quelle->fortsetzen();
                    break;
                }
                (void)quelle->zustand();
                std::this_thread::yield();
            }
        });
        // Waits until the other thread is running, so that the ticks below overlap with its
        // requests rather than finishing first.
        while (!los) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 50; ++i) {
            uhr->vorstellen(DateiQuelle::periode);
        }
        // The other thread may still be sending requests at this point, so some can reach a source
        // that is stopping or has stopped.
        quelle->stoppen();
        gestoppt = true;
        // Taken after stoppen returned, so a later rise in staende means a report slipped through.
        const int beimStopp = staende;
        uhr->vorstellen(1s);
        // Joining first ensures that no new request arrives; draining the queue then lets the last
        // ones run before the counts are compared.
        bediener.join();
        quelle->warteschlange().sync([] {});
        EXPECT_EQ(danach, 0) << "Runde " << runde;
        EXPECT_EQ(staende, beimStopp) << "Runde " << runde;
        EXPECT_EQ(quelle->zustand(), Abspielzustand::gestoppt()) << "Runde " << runde;
    }
}
