/*
 * Tests the serial work queue: task order, waiting with sync, thread names, timers, readable
 * descriptors and its destruction from within a task. A Signal holds tasks back until the test
 * releases them, and a manual clock moves the timers, so the results do not depend on the
 * machine's speed. Tasks write plain variables, which the test reads once sync or the clock's
 * advance has waited for them, or under a lock.
 */
#include "sources/Warteschlange.h"
#include "Signal.h"
#include "sources/ManuelleUhr.h"

#include <gtest/gtest.h>

#include <array>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

using namespace glimmwarte;
using namespace std::chrono_literals;
using glimmwarte::test::Signal;

TEST(Warteschlange, AufgabenLaufenInIhrerReihenfolge) {
    Warteschlange q("test.reihe");
    std::vector<int> folge; // touched on the queue only, then read after sync
    for (int i = 0; i < 200; ++i) {
        q.async([&folge, i] { folge.push_back(i); });
    }
    // The marker shows that the function given to sync takes its place behind the 200 tasks: it
    // must be entry 201.
    q.sync([&] { folge.push_back(-1); });
    ASSERT_EQ(folge.size(), 201U);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(folge[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(folge.back(), -1);
}

TEST(Warteschlange, SyncWartetAufVorherEingereihtes) {
    Warteschlange q("test.sync");
    Signal los;
    bool frei = false;
    int wert = 0; // deliberately not atomic: sync must order it
    q.async([&] {
        // Holds the task until the other thread sets frei, so a sync that returned too early could
        // still read 0 from wert.
        los.warten([&] { return frei; });
        wert = 42;
    });
    std::thread freigeber([&] { los.aendern([&] { frei = true; }); });
    q.sync([] {});
    EXPECT_EQ(wert, 42);
    freigeber.join();
}

TEST(Warteschlange, SyncAufDerEigenenSchlangeWirdAbgefangen) {
    Warteschlange q("test.eigen");
    bool abgefangen = false;
    q.async([&] {
        try {
            // Waiting on the queue from its own thread could never end, so sync throws instead.
            // The exception is caught inside the task and does not reach the queue's thread loop.
            q.sync([] {});
        } catch (const std::logic_error&) {
            abgefangen = true;
        }
    });
    q.sync([] {});
    EXPECT_TRUE(abgefangen);
    // Asked from the test's thread, which is not the queue's.
    EXPECT_FALSE(q.aufDieserSchlange());
}

TEST(Warteschlange, FadennameUnterscheidetDieSchlangen) {
    auto name = [](const std::string& bezeichnung) {
        Warteschlange q(bezeichnung);
        std::array<char, 32> puffer{};
        // The name is read inside sync so that pthread_self is the queue's thread, not the test's.
        q.sync([&] { pthread_getname_np(pthread_self(), puffer.data(), puffer.size()); });
        return std::string(puffer.data());
    };
    const std::string datei = name(GLIMMWARTE_APP_ID ".datei");
    const std::string kamera = name(GLIMMWARTE_APP_ID ".kamera");
    // Linux allows 15 characters in a thread name. The queue keeps the end of a longer label,
    // where the queues differ: "limmwarte.datei" is exactly 15 long.
    EXPECT_EQ(datei, "limmwarte.datei");
    EXPECT_EQ(kamera, "immwarte.kamera");
    EXPECT_EQ(name("kurz"), "kurz");
}

TEST(Warteschlange, ZeitgeberBleibtAufSeinemRaster) {
    auto uhr = std::make_shared<ManuelleUhr>();
    Warteschlange q("test.raster", uhr);
    const auto start = uhr->jetzt();
    std::vector<Uhr::Dauer> ticks;
    auto zeitgeber = q.zeitgeber(start + 100ms, 40ms, [&] { ticks.push_back(uhr->jetzt() - start); });
    uhr->vorstellen(99ms);
    EXPECT_TRUE(ticks.empty());
    // Now at 250 ms, past the deadlines 100, 140, 180 and 220. Each tick reads its own deadline
    // from the clock, not 250, because the clock halts at every one on its way; the next is 260.
    uhr->vorstellen(151ms);
    EXPECT_EQ(ticks, (std::vector<Uhr::Dauer>{100ms, 140ms, 180ms, 220ms}));
    EXPECT_EQ(q.naechsteFrist(), start + 260ms);

    zeitgeber->abbrechen();
    uhr->vorstellen(1s);
    EXPECT_EQ(ticks.size(), 4U);
    // With its only timer cancelled, the queue has no deadline left to report.
    EXPECT_FALSE(q.naechsteFrist());
}

TEST(Warteschlange, ZeitgeberEndetMitSeinemGriff) {
    auto uhr = std::make_shared<ManuelleUhr>();
    Warteschlange q("test.griff", uhr);
    int ticks = 0;
    // The returned handle is dropped at once, and the timer lives no longer than its handle.
    q.zeitgeber(uhr->jetzt() + 10ms, 10ms, [&] { ++ticks; }).reset();
    uhr->vorstellen(100ms);
    EXPECT_EQ(ticks, 0);
    // A period of zero would make the timer due again without end, so it is rejected.
    EXPECT_THROW(q.zeitgeber(uhr->jetzt(), 0ms, [] {}), std::invalid_argument);
}

TEST(Warteschlange, VerpassteTicksVerschmelzenHinterEinerLangsamenAufgabe) {
    // Ten deadlines pass while the queue is busy: all at once, or after the first tick was
    // already queued behind the busy task.
    const std::vector<std::vector<Uhr::Dauer>> faelle = {{410ms}, {40ms, 370ms}};
    for (const auto& spruenge : faelle) {
        auto uhr = std::make_shared<ManuelleUhr>();
        Warteschlange q("test.langsam", uhr);
        const auto start = uhr->jetzt();
        Signal los;
        bool frei = false;
        q.async([&] { los.warten([&] { return frei; }); });
        std::vector<Uhr::Dauer> ticks;
        auto zeitgeber = q.zeitgeber(start + 40ms, 40ms, [&] { ticks.push_back(uhr->jetzt() - start); });

        for (const auto sprung : spruenge) {
            // Time has to move on while the queue is still blocked, so this step must not depend
            // on its tasks having run.
            uhr->springen(sprung);
        }
        los.aendern([&] { frei = true; });
        q.sync([] {});
        // At 410 ms the deadlines 40, 80 and so on up to 400 have passed, ten in all, yet one tick
        // comes. The next is due at 440, back on the 40 ms grid, and not at 450, a full period
        // after the late tick.
        EXPECT_EQ(ticks, std::vector<Uhr::Dauer>{410ms}) << spruenge.size();
        EXPECT_EQ(q.naechsteFrist(), start + 440ms);

        uhr->vorstellen(40ms);
        EXPECT_EQ(ticks, (std::vector<Uhr::Dauer>{410ms, 440ms}));
    }
}

TEST(Warteschlange, ManuelleUhrFuehrtZweiSchlangenInFristfolge) {
    auto uhr = std::make_shared<ManuelleUhr>();
    Warteschlange a("test.a", uhr);
    Warteschlange b("test.b", uhr);
    const auto start = uhr->jetzt();
    std::mutex m;
    std::vector<std::pair<char, Uhr::Dauer>> folge;
    auto merken = [&](char wer) {
        // The two timers run on two threads, so the shared list needs a lock of its own.
        std::lock_guard lock(m);
        folge.emplace_back(wer, uhr->jetzt() - start);
    };
    auto za = a.zeitgeber(start + 3s, 1s, [&] { merken('a'); });
    auto zb = b.zeitgeber(start + 40ms, 1500ms, [&] { merken('b'); });
    uhr->vorstellen(5s);
    // Timer a is due at 3, 4 and 5 s, timer b at 40 ms and every 1.5 s after that. The queues have
    // separate threads, so this order holds only if the clock finishes one deadline before it
    // moves to the next, whichever queue it belongs to.
    const std::vector<std::pair<char, Uhr::Dauer>> erwartet = {
        {'b', 40ms}, {'b', 1540ms}, {'a', 3s}, {'b', 3040ms}, {'a', 4s}, {'b', 4540ms}, {'a', 5s}};
    EXPECT_EQ(folge, erwartet);
    EXPECT_EQ(uhr->jetzt(), start + 5s);
}

TEST(Warteschlange, LesequelleMeldetDatenUndAuflegen) {
    Warteschlange q("test.fd");
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    Signal s;
    std::string empfangen;
    std::vector<short> ereignisse;
    auto quelle = q.lesequelle(rohr[0], [&](short revents) {
        char puffer[64];
        // Draining the pipe keeps the same bytes from being reported again. After the writing end
        // is closed, read returns 0, and only the event is recorded.
        const auto n = ::read(rohr[0], puffer, sizeof puffer);
        s.aendern([&] {
            ereignisse.push_back(revents);
            if (n > 0) {
                empfangen.append(puffer, static_cast<std::size_t>(n));
            }
        });
    });
    ASSERT_EQ(::write(rohr[1], "abc", 3), 3);
    ASSERT_TRUE(s.warten([&] { return empfangen == "abc"; }));
    {
        // The queue may wake again at any moment, so the list is read under the signal's lock.
        std::lock_guard lock(s.sperre());
        EXPECT_TRUE(ereignisse.front() & POLLIN);
    }

    ::close(rohr[1]);
    // Closing the writing end must wake the handler although no data arrives.
    ASSERT_TRUE(s.warten([&] { return !ereignisse.empty() && (ereignisse.back() & POLLHUP); }));
    quelle->abbrechen();
    q.sync([] {});
    // After cancel and sync no handler runs, so the list is read without the lock.
    const auto anzahl = ereignisse.size();
    q.sync([] {});
    q.sync([] {});
    EXPECT_EQ(ereignisse.size(), anzahl);
    ::close(rohr[0]);
}

TEST(Warteschlange, AbgebrocheneLesequelleSchweigt) {
    Warteschlange q("test.still");
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    int aufrufe = 0;
    auto quelle = q.lesequelle(rohr[0], [&](short) { ++aufrufe; });
    quelle->abbrechen();
    // The data arrives only after the cancel. The two syncs then give the queue time to run a
    // handler wrongly left in place.
    ASSERT_EQ(::write(rohr[1], "x", 1), 1);
    q.sync([] {});
    q.sync([] {});
    EXPECT_EQ(aufrufe, 0);
    ::close(rohr[0]);
    ::close(rohr[1]);
}

TEST(Warteschlange, DarfInEigenerAufgabeEnden) {
    auto q = std::make_unique<Warteschlange>("test.ende");
    Signal s;
    bool fertig = false;
    q->async([&] {
        // Destroys the queue on its own thread, so the destructor must not join that thread. The
        // running task must also outlive the queue, since the next line still uses its captures.
        q.reset();
        s.aendern([&] { fertig = true; });
    });
    EXPECT_TRUE(s.warten([&] { return fertig; }));
}
