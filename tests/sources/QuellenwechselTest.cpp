/*
 * Checks the switch from a running camera to a file: once the first file frame has arrived, no
 * camera frame may follow. Both sources add a letter per frame to one list under the signal's
 * lock, while a separate thread keeps the simulated camera sending throughout.
 */
#include "GeraeteAttrappe.h"
#include "Signal.h"
#include "TempOrdner.h"
#include "frames/RohRahmen.h"
#include "sources/DateiQuelle.h"
#include "sources/KameraQuelle.h"
#include "sources/ManuelleUhr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

TEST(Quellenwechsel, NachDemErstenDateibildKeinKamerabildMehr) {
    const TempOrdner ordner;
    aufnahmeSchreiben(ordner / "a.yuyv", 1,
                      [](int) { return rohRahmen(std::vector<std::uint16_t>(HikBild::pixel, 7)); });

    Signal s;
    std::vector<char> herkunft; // 'k' camera, 'd' file, in the order the pipeline saw them
    auto liefern = [&](char wer) {
        return [&, wer](const HikBild&) { s.aendern([&] { herkunft.push_back(wer); }); };
    };
    auto geraete =
        std::make_shared<GeraeteAttrappe>(std::vector<FalscherKnoten>{FalscherKnoten::waermekamera(0)});
    auto kamera = std::make_shared<KameraQuelle>(geraete);
    kamera->starten(liefern('k'), [](const QuellenZustand&) {});
    ASSERT_TRUE(geraete->warteBis([](const Stand& st) { return st.streamt; }));

    // The camera keeps sending while the switch happens.
    std::atomic<bool> senden = true;
    std::atomic<int> versuche = 0;
    std::thread kameraFaden([&] {
        while (senden) {
            geraete->bildSenden("video0");
            ++versuche;
            std::this_thread::sleep_for(200us);
        }
    });
    // Camera frames must be flowing before the switch, or finding none afterwards would prove
    // nothing.
    ASSERT_TRUE(s.warten([&] { return herkunft.size() >= 5; }));

    // Delivery has to be over when stoppen returns, because the file source starts right behind
    // it.
    kamera->stoppen();
    auto uhr = std::make_shared<ManuelleUhr>();
    auto datei = std::make_shared<DateiQuelle>(ordner / "a.yuyv", uhr);
    datei->starten(liefern('d'), [](const QuellenZustand&) {});
    // Runs what is due now without moving the clock.
    uhr->vorstellen(0ms);
    // The camera tries a few more frames between the file's ticks.
    for (const int bis = versuche + 5; versuche < bis;) {
        std::this_thread::yield();
    }
    uhr->vorstellen(80ms);
    senden = false;
    // Joined before the list is judged and before the locals the thread refers to go away.
    kameraFaden.join();
    datei->stoppen();

    std::lock_guard lock(s.sperre());
    const auto erstesDateibild = std::find(herkunft.begin(), herkunft.end(), 'd');
    ASSERT_NE(erstesDateibild, herkunft.end());
    EXPECT_EQ(std::count(erstesDateibild, herkunft.end(), 'k'), 0);
    EXPECT_EQ(std::count(erstesDateibild, herkunft.end(), 'd'), 3);
    EXPECT_EQ(geraete->stand().deskriptoren, 0);
}
