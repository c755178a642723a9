#pragma once

#include "sources/Abspielzustand.h"

#include <cstdint>

namespace glimmwarte {

/// Where the playback of a recording stands: the frame shown last (counted from 0), the number of
/// whole frames in the file and whether it plays, is paused or came to the end. No recording
/// plays while `bilder` is 0.
struct Wiedergabestand {
    std::int64_t bild = 0;
    std::int64_t bilder = 0;
    Abspielzustand::Art art = Abspielzustand::Art::ungeprueft;

    bool haelt() const { return Abspielzustand::haelt(art); }

    friend bool operator==(const Wiedergabestand&, const Wiedergabestand&) = default;
};

} // namespace glimmwarte
