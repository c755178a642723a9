#pragma once

#include "sources/Uhr.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace glimmwarte {

/// A clock that stands still until it is advanced. Advancing runs every tick that falls due on
/// the queues using this clock at its own deadline, in deadline order, and returns when they are
/// done. Advance it from one thread only, never from one of its queues, and not while one of its
/// queues is being destroyed.
class ManuelleUhr final : public Uhr {
public:
    ManuelleUhr();

    Zeitpunkt jetzt() const override { return Zeitpunkt(Dauer(_jetzt.load())); }
    bool laeuftVonSelbst() const override { return false; }
    void anmelden(Warteschlange& schlange) override;
    void abmelden(Warteschlange& schlange) override;

    void vorstellen(Dauer dauer);
    /// Moves the time forward at once, as after a suspended machine wakes up: the queues are
    /// woken, not waited for, and every tick that fell due in between merges into one.
    void springen(Dauer dauer);

private:
    std::vector<Warteschlange*> schlangen() const;
    void setzen(Zeitpunkt zeit);

    std::atomic<Dauer::rep> _jetzt;
    mutable std::mutex _sperre;
    std::vector<Warteschlange*> _schlangen;
};

} // namespace glimmwarte
