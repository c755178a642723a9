#pragma once

#include "processing/Poster.h"

#include <cstddef>
#include <memory>

namespace glimmwarte {

/// A queue of main-thread tasks for programs without an event loop. `poster` may be called from
/// any thread and stays safe after the Postfach is gone (its tasks are then dropped).
class Postfach {
public:
    Postfach();

    Poster poster() const;
    /// Runs the tasks queued so far, in order, on the calling thread. Tasks queued while they run
    /// wait for the next call. Gives the number run.
    std::size_t abarbeiten();
    std::size_t wartend() const;

private:
    struct Zustand;
    std::shared_ptr<Zustand> _zustand;
};

} // namespace glimmwarte
