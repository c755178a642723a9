#pragma once

#include "processing/Anzeigebild.h"
#include "processing/Darstellung.h"

namespace glimmwarte {

/// The image view as the pipeline sees it. Main thread only.
class Bildempfaenger {
public:
    virtual ~Bildempfaenger() = default;
    virtual void zeigen(const Anzeigebild& anzeige, const Darstellung& darstellung) = 0;
};

} // namespace glimmwarte
