#include "ManuelleUhr.h"

#include "Warteschlange.h"

#include <algorithm>

namespace glimmwarte {

// Far from the epoch, so that no test arithmetic comes near the representable limits.
ManuelleUhr::ManuelleUhr() : _jetzt(std::chrono::duration_cast<Dauer>(std::chrono::hours(1000)).count()) {}

void ManuelleUhr::anmelden(Warteschlange& schlange) {
    std::lock_guard lock(_sperre);
    _schlangen.push_back(&schlange);
}

void ManuelleUhr::abmelden(Warteschlange& schlange) {
    std::lock_guard lock(_sperre);
    std::erase(_schlangen, &schlange);
}

std::vector<Warteschlange*> ManuelleUhr::schlangen() const {
    std::lock_guard lock(_sperre);
    return _schlangen;
}

void ManuelleUhr::setzen(Zeitpunkt zeit) {
    _jetzt.store(zeit.time_since_epoch().count());
    // Each queue takes the ticks now due into its task list before this empty task, so the
    // wait covers them.
    for (Warteschlange* schlange : schlangen()) {
        schlange->sync([] {});
    }
}

void ManuelleUhr::springen(Dauer dauer) {
    _jetzt.store((jetzt() + dauer).time_since_epoch().count());
    for (Warteschlange* schlange : schlangen()) {
        schlange->async([] {});
    }
}

void ManuelleUhr::vorstellen(Dauer dauer) {
    const Zeitpunkt ziel = jetzt() + dauer;
    for (;;) {
        std::optional<Zeitpunkt> frist;
        for (Warteschlange* schlange : schlangen()) {
            if (const auto f = schlange->naechsteFrist(); f && (!frist || *f < *frist)) {
                frist = f;
            }
        }
        if (!frist || *frist > ziel) {
            break;
        }
        setzen(std::max(*frist, jetzt()));
    }
    setzen(ziel);
}

} // namespace glimmwarte
