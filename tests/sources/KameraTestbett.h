/*
 * Drives a camera source through simulated device nodes and a hand-moved clock, and records the
 * states and frames it hands out. A test calls starten, then sends frames with bild or moves time
 * with bis, and reads the copies returned by zustaende, zeiten and nummern. Both callbacks write
 * under one mutex, which these readers take as well.
 */
#pragma once

#include "GeraeteAttrappe.h"
#include "Signal.h"
#include "sources/KameraQuelle.h"
#include "sources/ManuelleUhr.h"

#include <gtest/gtest.h>

#include <mutex>

namespace glimmwarte::test {

/// A `KameraQuelle` on simulated nodes and a manual clock, with everything it reported.
struct KameraTestbett {
    using Dauer = Uhr::Dauer;

    std::shared_ptr<ManuelleUhr> uhr = std::make_shared<ManuelleUhr>();
    std::shared_ptr<GeraeteAttrappe> geraete;
    std::shared_ptr<KameraQuelle> quelle;
    // Must stay below uhr: members initialise in declaration order, and this one reads the clock.
    const Uhr::Zeitpunkt start = uhr->jetzt();

    struct Meldung {
        Dauer zeit;
        QuellenZustand zustand;
        bool operator==(const Meldung&) const = default;
    };
    struct Geliefert {
        // First pixel value minus 1000, so a frame whose first value is 1007 is recorded as 7.
        int nummer;
        bool vertauscht;
        std::vector<std::uint8_t> roh;
    };
    std::mutex sperre;
    std::vector<Meldung> meldungen;
    std::vector<Geliefert> bilder;
    std::function<void(const HikBild&)> beimLiefern; // extra work inside liefern

    explicit KameraTestbett(std::vector<FalscherKnoten> knoten)
        : geraete(std::make_shared<GeraeteAttrappe>(std::move(knoten))),
          quelle(std::make_shared<KameraQuelle>(geraete, uhr)) {}
    // The callbacks use the lists and the mutex, which are destroyed before quelle, so the source
    // is stopped while they still exist.
    ~KameraTestbett() { quelle->stoppen(); }

    void starten() {
        quelle->starten(
            [this](const HikBild& b) {
                {
                    std::lock_guard lock(sperre);
                    bilder.push_back({b.werte()[0] - 1000, b.vertauscht(), b.roh()});
                }
                // Called after the lock is released, so the hook may use nummern or zustaende
                // without locking the mutex twice.
                if (beimLiefern) {
                    beimLiefern(b);
                }
            },
            [this](const QuellenZustand& z) {
                std::lock_guard lock(sperre);
                meldungen.push_back({uhr->jetzt() - start, z});
            });
        ruhen();
    }
    /// Waits until the source has taken every event and frame and finished what they queued.
    void ruhen() {
        EXPECT_TRUE(
            geraete->warteBis([](const Stand& s) { return s.wartendeEreignisse == 0 && s.fertig == 0; }));
        // The first sync waits for the tasks already queued, the second for those that these tasks
        // queued in turn.
        quelle->warteschlange().sync([] {});
        quelle->warteschlange().sync([] {});
    }
    int bild(const std::string& sysname, const Sendung& sendung = {}) {
        const int n = geraete->bildSenden(sysname, sendung);
        ruhen();
        return n;
    }
    /// Runs the clock to `zeit` after the start.
    void bis(Dauer zeit) { uhr->vorstellen(start + zeit - uhr->jetzt()); }

    std::vector<QuellenZustand> zustaende() {
        std::lock_guard lock(sperre);
        std::vector<QuellenZustand> z;
        for (const auto& m : meldungen) {
            z.push_back(m.zustand);
        }
        return z;
    }
    std::vector<Meldung> zeiten() {
        std::lock_guard lock(sperre);
        return meldungen;
    }
    std::vector<int> nummern() {
        std::lock_guard lock(sperre);
        std::vector<int> n;
        for (const auto& b : bilder) {
            n.push_back(b.nummer);
        }
        return n;
    }
};

} // namespace glimmwarte::test
