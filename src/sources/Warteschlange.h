#pragma once

#include "sources/Uhr.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace glimmwarte {

/// A timer or descriptor source registered on a queue. Cancelling keeps its handler from being
/// called again; a handler already running is not waited for (run `sync` for that).
class Ereignisquelle {
public:
    virtual ~Ereignisquelle() = default;
    virtual void abbrechen() = 0;
};

/// A serial queue on one thread of its own: tasks run one at a time in the order they were
/// queued, together with repeating timers and descriptor sources whose handlers are queued the
/// same way. Destroying the queue drops what has not run yet.
class Warteschlange {
public:
    using Aufgabe = std::function<void()>;
    using Zeitpunkt = Uhr::Zeitpunkt;
    using Dauer = Uhr::Dauer;

    /// `bezeichnung` is the queue's label; the thread is named after its last 15 bytes, where
    /// the labels of the application's queues differ.
    explicit Warteschlange(std::string bezeichnung, std::shared_ptr<Uhr> uhr = systemUhr());
    ~Warteschlange();
    Warteschlange(const Warteschlange&) = delete;
    Warteschlange& operator=(const Warteschlange&) = delete;

    const std::string& bezeichnung() const;
    Uhr& uhr() const;
    bool aufDieserSchlange() const;

    void async(Aufgabe aufgabe);
    /// Runs `aufgabe` after everything queued before it and waits for it. Calling it from the
    /// queue itself would wait for ever, so it throws `std::logic_error` instead.
    void sync(Aufgabe aufgabe);

    /// A repeating timer, running at once. Its deadlines stay on `erste` + k × `periode`
    /// (`periode` > 0); deadlines that pass while its last tick still waits to run, or while
    /// the queue is busy, merge into that one tick.
    std::shared_ptr<Ereignisquelle> zeitgeber(Zeitpunkt erste, Dauer periode, Aufgabe handler);
    /// Calls `handler` on the queue with the poll result (POLLIN, POLLERR, POLLHUP, …) whenever
    /// `fd` is readable or in error. The descriptor is not polled again until the handler ran.
    std::shared_ptr<Ereignisquelle> lesequelle(int fd, std::function<void(short)> handler);

    /// The earliest deadline of a running timer whose tick is not already waiting; for clocks.
    std::optional<Zeitpunkt> naechsteFrist() const;
    /// How many descriptors the queue still watches, so tests can prove a closed one is not.
    std::size_t lesequellen() const;

    struct Kern;

private:
    std::shared_ptr<Kern> _kern;
};

} // namespace glimmwarte
