#pragma once

#include "frames/HikBild.h"
#include "processing/Darstellung.h"
#include "processing/Verarbeiter.h"
#include "tools/Argumente.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace glimmwarte {

/// DATEI NUMMER of the verbs that work on one frame of a recording.
struct Bildwahl {
    std::string pfad;
    std::int64_t nummer = 0;
    /// The usage line for a number past the end, which is a wrong command line too.
    std::string aufruf;

    /// Takes the two positional arguments; a number that is no integer or negative is a wrong
    /// command line.
    static Bildwahl lesen(Argumente& argumente);
    /// Loads the recording (throws `Fehler` when it cannot) and gives frame `nummer`. A number
    /// at or past the end throws `Befehlsfehler`: unlike playback, a frame asked for by number
    /// is never wrapped round.
    HikBild bild() const;
    /// Feeds frames 0 to `nummer` in order through a new pipeline with `darstellung`, so that the
    /// tools have the same history as in the application; the last frame is then its latest.
    /// `einrichten` sees the pipeline before the first frame (line, views); the main-thread tasks
    /// run after every frame.
    std::shared_ptr<Verarbeiter> verarbeitet(const Darstellung& darstellung,
                                             const std::function<void(Verarbeiter&)>& einrichten = {}) const;
};

} // namespace glimmwarte
