/*
 * Computes a range in blocks on several threads and hands the results on in order from the calling
 * thread. Workers take block numbers from a shared `Plan`, compute without the lock and put each
 * text into a ring, which the calling thread empties block by block. The size of the ring limits
 * how far the workers run ahead. After a failure no new blocks are started, and the exception of
 * the earliest failed block is rethrown once the threads have ended.
 */
#include "Blockarbeit.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace glimmwarte {

namespace {

// What the workers and the calling thread share; every field under `mutex`.
struct Plan {
    // The block count is rounded up without a sum that could overflow: 10 items in blocks of 4
    // give 9 / 4 + 1 = 3.
    Plan(std::int64_t anzahl, std::int64_t blockgroesse, int faeden)
        : anzahl(anzahl), blockgroesse(blockgroesse),
          bloecke(anzahl <= 0 ? 0 : (anzahl - 1) / blockgroesse + 1),
          ring(static_cast<std::size_t>(2 * faeden)) {}

    const std::int64_t anzahl;
    const std::int64_t blockgroesse;
    const std::int64_t bloecke;
    std::mutex mutex;
    std::condition_variable fertig;               // a block is done (or the work stopped)
    std::condition_variable platz;                // a block was handed on (or the work stopped)
    std::int64_t naechster = 0;                   // the next block to compute
    std::int64_t abgegeben = 0;                   // blocks handed on so far
    std::vector<std::optional<std::string>> ring; // block k in slot k % size
    // The earliest block that failed, and why: the blocks before it are still handed on.
    std::int64_t fehlerBlock = std::numeric_limits<std::int64_t>::max();
    std::exception_ptr fehler;

    void scheitern(std::int64_t block, std::exception_ptr e) {
        const std::lock_guard sperre(mutex);
        if (block < fehlerBlock) {
            fehlerBlock = block;
            fehler = std::move(e);
        }
        fertig.notify_all();
        platz.notify_all();
    }
};

void arbeiten(Plan& plan, const std::function<std::string(std::int64_t, std::int64_t)>& rechnen) {
    const auto vorrat = static_cast<std::int64_t>(plan.ring.size());
    std::unique_lock sperre(plan.mutex);
    while (true) {
        // A block may start only when its slot is free again. With 3 threads the ring has 6 slots,
        // so block 6 shares slot 0 with block 0 and waits until `abgegeben` is 1.
        plan.platz.wait(sperre, [&] {
            return plan.fehler || plan.naechster >= plan.bloecke || plan.naechster < plan.abgegeben + vorrat;
        });
        if (plan.fehler || plan.naechster >= plan.bloecke) {
            return;
        }
        const std::int64_t k = plan.naechster++;
        sperre.unlock();
        std::string ausgabe;
        try {
            const std::int64_t anfang = k * plan.blockgroesse;
            ausgabe = rechnen(anfang, std::min(anfang + plan.blockgroesse, plan.anzahl));
        } catch (...) {
            // `scheitern` locks `mutex` itself, so the lock must not be held here.
            plan.scheitern(k, std::current_exception());
            return;
        }
        sperre.lock();
        plan.ring[static_cast<std::size_t>(k % vorrat)] = std::move(ausgabe);
        // The calling thread can only be waiting for block `abgegeben`. It finds later blocks
        // already in their slots when it gets to them.
        if (k == plan.abgegeben) {
            plan.fertig.notify_one();
        }
    }
}

} // namespace

void blockweise(std::int64_t anzahl, std::int64_t blockgroesse, int faeden,
                const std::function<std::string(std::int64_t, std::int64_t)>& rechnen,
                const std::function<void(std::string&&, std::int64_t)>& abgeben) {
    if (blockgroesse < 1 || faeden < 1) {
        throw std::invalid_argument("blockweise: Blockgröße und Fäden ab 1");
    }
    // Exceptions pass straight to the caller here.
    if (faeden == 1) {
        for (std::int64_t anfang = 0; anfang < anzahl; anfang += blockgroesse) {
            const std::int64_t ende = std::min(anfang + blockgroesse, anzahl);
            abgeben(rechnen(anfang, ende), ende);
        }
        return;
    }

    Plan plan(anzahl, blockgroesse, faeden);
    const std::size_t vorrat = plan.ring.size();
    std::vector<std::jthread> arbeiter;
    try {
        for (std::int64_t i = 0; i < std::min<std::int64_t>(faeden, plan.bloecke); ++i) {
            arbeiter.emplace_back([&plan, &rechnen] { arbeiten(plan, rechnen); });
        }
    } catch (...) {
        // The threads already started stop at the failure instead of waiting for room.
        plan.scheitern(0, std::current_exception());
    }
    for (std::int64_t k = 0; k < plan.bloecke; ++k) {
        std::string ausgabe;
        {
            std::unique_lock sperre(plan.mutex);
            auto& fach = plan.ring[static_cast<std::size_t>(k) % vorrat];
            // Blocks are taken in ascending order, so those before a failed one are already with a
            // worker and worth waiting for.
            plan.fertig.wait(sperre, [&] { return k >= plan.fehlerBlock || fach.has_value(); });
            if (k >= plan.fehlerBlock) {
                break;
            }
            ausgabe = std::move(*fach);
            fach.reset();
        }
        // `abgeben` runs without the lock, so workers can go on meanwhile. The emptied slot is not
        // refilled until `abgegeben` moves on.
        try {
            abgeben(std::move(ausgabe), std::min((k + 1) * blockgroesse, anzahl));
        } catch (...) {
            plan.scheitern(k, std::current_exception());
            break;
        }
        const std::lock_guard sperre(plan.mutex);
        plan.abgegeben = k + 1;
        plan.platz.notify_all();
    }
    // Joins the threads, after which `fehler` can be read without the lock and the references they
    // hold to `plan` and `rechnen` are no longer used.
    arbeiter.clear();
    if (plan.fehler) {
        std::rethrow_exception(plan.fehler);
    }
}

} // namespace glimmwarte
