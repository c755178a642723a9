#pragma once

#include <chrono>
#include <memory>

namespace glimmwarte {

class Warteschlange;

/// The monotonic clock a queue schedules its timers by. Tests inject a manual one so that
/// watchdog seconds pass without sleeping.
class Uhr {
public:
    using Zeitpunkt = std::chrono::steady_clock::time_point;
    using Dauer = std::chrono::steady_clock::duration;

    virtual ~Uhr() = default;
    virtual Zeitpunkt jetzt() const = 0;
    /// True when time passes on its own, so a queue must wake up at its next deadline; a manual
    /// clock wakes its queues itself when it is advanced.
    virtual bool laeuftVonSelbst() const = 0;
    /// Queues announce themselves to their clock for their lifetime.
    virtual void anmelden(Warteschlange&) {}
    virtual void abmelden(Warteschlange&) {}
};

/// `std::chrono::steady_clock`.
class SystemUhr final : public Uhr {
public:
    Zeitpunkt jetzt() const override { return std::chrono::steady_clock::now(); }
    bool laeuftVonSelbst() const override { return true; }
};

/// The one shared system clock.
std::shared_ptr<Uhr> systemUhr();

} // namespace glimmwarte
