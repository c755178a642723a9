#pragma once

#include "frames/HikBild.h"
#include "processing/Anzeigebild.h"
#include "processing/Darstellung.h"

namespace glimmwarte {

/// What the pipeline needs of a running recording. Called for every published frame on the
/// source's thread, outside the pipeline's lock; the recorder serialises against its own end.
class Aufnehmer {
public:
    virtual ~Aufnehmer() = default;
    /// `anzeige` was made from `roh` with `darstellung`.
    virtual void anhaengen(const Anzeigebild& anzeige, const HikBild& roh,
                           const Darstellung& darstellung) = 0;
};

} // namespace glimmwarte
