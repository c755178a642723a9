#include "tools/Blockarbeit.h"
#include "tools/Szene.h"
#include "tools/Werteliste.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace glimmwarte;

namespace {

// Item i's output: its number and a space.
std::string nummern(std::int64_t anfang, std::int64_t ende) {
    std::string s;
    for (std::int64_t i = anfang; i < ende; ++i) {
        s += std::to_string(i) + ' ';
    }
    return s;
}

// A recording of `bytes` bytes of scene frames (a tail shorter than a frame is ignored).
Rohdatei szenenaufnahme(std::size_t bytes) {
    const Szene szene(7);
    std::vector<std::uint8_t> daten;
    for (std::int64_t n = 0; daten.size() < bytes; ++n) {
        const auto r = rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal));
        daten.insert(daten.end(), r.begin(), r.end());
    }
    daten.resize(bytes);
    return Rohdatei(Bytepuffer(std::move(daten)));
}

} // namespace

TEST(Blockarbeit, GibtJedenBlockInReihenfolgeAufDemAufrufendenFaden) {
    struct Fall {
        std::int64_t anzahl;
        std::int64_t blockgroesse;
        int faeden;
        std::vector<std::int64_t> enden;
    };
    const std::vector<Fall> faelle = {
        {0, 4, 3, {}},
        {1, 4, 3, {1}},
        {10, 4, 3, {4, 8, 10}},
        {10, 3, 1, {3, 6, 9, 10}},
        {5, 10, 16, {5}},
        {12, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {100, 7, 8, {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 100}},
    };
    const auto aufrufer = std::this_thread::get_id();
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.anzahl) + " in " + std::to_string(f.blockgroesse) + " auf " +
                     std::to_string(f.faeden));
        std::string alles;
        std::vector<std::int64_t> enden;
        bool fremd = false;
        blockweise(f.anzahl, f.blockgroesse, f.faeden, nummern, [&](std::string&& block, std::int64_t ende) {
            alles += block;
            enden.push_back(ende);
            fremd = fremd || std::this_thread::get_id() != aufrufer;
        });
        EXPECT_EQ(alles, nummern(0, f.anzahl));
        EXPECT_EQ(enden, f.enden);
        EXPECT_FALSE(fremd);
    }
}

TEST(Blockarbeit, RechnetHoechstensZweiBloeckeJeFadenVoraus) {
    // The test holds the gates, not the clock: the first blocks wait until every thread computes
    // one, and each block is handed on only once the threads have started every block the window
    // allows behind it. So they run ahead as far as they may however late a thread starts, and a
    // block begun beyond the window is seen at its start.
    constexpr int faeden = 3;
    constexpr std::int64_t anzahl = 60;
    constexpr std::int64_t vorrat = 2 * faeden;
    std::mutex mutex;
    std::condition_variable signal;
    std::int64_t begonnen = 0;
    std::int64_t abgegeben = 0;
    std::vector<std::int64_t> zuWeit;
    bool festgefahren = false;
    // The limit ends a wait only when the threads stop short of the window, instead of a hang.
    const auto warten = [&](std::unique_lock<std::mutex>& sperre, auto bedingung) {
        festgefahren = festgefahren || !signal.wait_for(sperre, std::chrono::seconds(20),
                                                        [&] { return festgefahren || bedingung(); });
    };
    blockweise(
        anzahl, 1, faeden,
        [&](std::int64_t anfang, std::int64_t ende) {
            std::unique_lock sperre(mutex);
            // This count grows before blockweise's own, so a block it may start never looks too far.
            if (anfang >= abgegeben + vorrat) {
                zuWeit.push_back(anfang);
            }
            ++begonnen;
            signal.notify_all();
            if (anfang < faeden) {
                // A thread waiting here takes no other block, so these are on different threads.
                warten(sperre, [&] { return begonnen >= faeden; });
            }
            return nummern(anfang, ende);
        },
        [&](std::string&&, std::int64_t) {
            std::unique_lock sperre(mutex);
            warten(sperre, [&] { return begonnen >= std::min(abgegeben + vorrat, anzahl); });
            ++abgegeben;
        });
    EXPECT_FALSE(festgefahren);
    EXPECT_EQ(zuWeit, std::vector<std::int64_t>{});
    EXPECT_EQ(abgegeben, anzahl);
}

TEST(Blockarbeit, DerErsteFehlerBeendetDieArbeitUndKommtZurueck) {
    struct Fall {
        int faeden;
        bool beimAbgeben;
    };
    for (const Fall f : {Fall{1, false}, Fall{4, false}, Fall{1, true}, Fall{4, true}}) {
        SCOPED_TRACE(std::to_string(f.faeden) + (f.beimAbgeben ? " beim Abgeben" : " beim Rechnen"));
        std::vector<std::int64_t> enden;
        const auto rechnen = [&](std::int64_t anfang, std::int64_t ende) {
            if (!f.beimAbgeben && anfang == 20) {
                throw std::runtime_error("Block 5");
            }
            return nummern(anfang, ende);
        };
        const auto abgeben = [&](std::string&&, std::int64_t ende) {
            if (f.beimAbgeben && ende == 24) {
                throw std::runtime_error("Block 5");
            }
            enden.push_back(ende);
        };
        EXPECT_THROW(blockweise(400, 4, f.faeden, rechnen, abgeben), std::runtime_error);
        EXPECT_EQ(enden, (std::vector<std::int64_t>{4, 8, 12, 16, 20}));
    }
    EXPECT_THROW(blockweise(4, 0, 2, nummern, [](std::string&&, std::int64_t) {}), std::invalid_argument);
    EXPECT_THROW(blockweise(4, 2, 0, nummern, [](std::string&&, std::int64_t) {}), std::invalid_argument);
}

TEST(Werteliste, JedeZahlVonFaedenGibtDieselbenBytes) {
    // 11 frames in blocks of 3 end in a short block; one frame; and less than one frame.
    for (const std::size_t bytes : {std::size_t{11} * HikBild::rohBytes + 99, std::size_t{HikBild::rohBytes},
                                    std::size_t{HikBild::rohBytes - 1}}) {
        const Rohdatei datei = szenenaufnahme(bytes);
        SCOPED_TRACE(datei.anzahl());
        std::ostringstream einer;
        werteSchreiben(datei, einer, 1, nullptr, 3);
        std::string zeilen;
        for (std::int64_t n = 0; n < datei.anzahl(); ++n) {
            zeilen += werteZeile(datei, n);
        }
        EXPECT_EQ(einer.str(), zeilen);
        for (const int faeden : {2, 5, 16}) {
            std::ostringstream viele;
            werteSchreiben(datei, viele, faeden, nullptr, 3);
            EXPECT_EQ(viele.str(), einer.str()) << faeden;
        }
    }
}
