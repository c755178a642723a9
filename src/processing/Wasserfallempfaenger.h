#pragma once

#include "processing/Bitmap.h"

#include <optional>

namespace glimmwarte {

/// The waterfall view as the pipeline sees it. Main thread only; called while the waterfall tool
/// is on, with no bitmap when none could be rendered.
class Wasserfallempfaenger {
public:
    virtual ~Wasserfallempfaenger() = default;
    virtual void zeigen(const std::optional<Bitmap>& bild) = 0;
};

} // namespace glimmwarte
