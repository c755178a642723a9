#pragma once

#include "frames/HikBild.h"
#include "tools/Argumente.h"

#include <cstdint>
#include <string>

namespace glimmwarte {

/// DATEI NUMMER of the verbs that work on one frame.
struct Bildwahl {
    std::string pfad;
    std::int64_t nummer = 0;

    /// Takes the two positional arguments; a number that is no integer or negative is a wrong
    /// command line.
    static Bildwahl lesen(Argumente& argumente);
    /// Loads the recording (throws `Fehler` when it cannot) and gives frame `nummer`, wrapped
    /// into the recording's length.
    HikBild bild() const;
};

} // namespace glimmwarte
