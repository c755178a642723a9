/*
 * Plays a scripted series of reports into a progress line and compares everything it wrote. Time
 * comes from a variable the script sets, so the throttling is tested without waiting.
 */
#include "tools/Fortschritt.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace glimmwarte;
using namespace std::chrono_literals;

namespace {

// Reports (milliseconds since the start, frames done) into a progress line of `gesamt` frames.
std::string verlauf(std::int64_t gesamt, const std::vector<std::pair<int, std::int64_t>>& meldungen,
                    bool beenden) {
    std::ostringstream aus;
    std::chrono::steady_clock::time_point jetzt{};
    {
        // The clock reads `jetzt` by reference, so setting it before a report moves the time. The
        // block ends the object before the text is read, which includes whatever its destructor
        // writes.
        Fortschritt f(gesamt, &aus, [&] { return jetzt; });
        for (const auto& [ms, erledigt] : meldungen) {
            jetzt = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms);
            f.melden(erledigt);
        }
        // A report of the last frame would normally be shown at once; after beenden() it must add
        // nothing.
        if (beenden) {
            f.beenden();
            f.melden(gesamt);
        }
    }
    return aus.str();
}

} // namespace

TEST(Fortschritt, HoechstensFuenfmalJeSekundeDochErstesUndLetztesBild) {
    struct Fall {
        std::string name;
        std::int64_t gesamt;
        std::vector<std::pair<int, std::int64_t>> meldungen;
        bool beenden;
        std::string erwartet;
    };
    // In the first case 50 and 199 ms come too soon after 0, and 200 is shown. 300 is too soon
    // again, 450 is shown, and 460 only because frame 10 is the last.
    const std::vector<Fall> faelle = {
        {"gedrosselt",
         10,
         {{0, 1}, {50, 2}, {199, 3}, {200, 4}, {300, 5}, {450, 6}, {460, 10}},
         false,
         "\rBild 1 von 10\rBild 4 von 10\rBild 6 von 10\rBild 10 von 10\n"},
        {"schnell fertig", 3, {{0, 1}, {1, 2}, {2, 3}}, false, "\rBild 1 von 3\rBild 3 von 3\n"},
        {"beendet: danach still", 5, {{0, 1}, {10, 2}}, true, "\rBild 1 von 5\n"},
        {"nichts gemeldet: keine Zeile", 5, {}, true, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(verlauf(f.gesamt, f.meldungen, f.beenden), f.erwartet);
    }
}
