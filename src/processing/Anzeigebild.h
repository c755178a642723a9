#pragma once

#include "frames/Linienzug.h"
#include "frames/Punkt.h"
#include "processing/Bitmap.h"

#include <optional>
#include <string>

namespace glimmwarte {

/// One finished display image with its overlay data. Every position is in picture coordinates of
/// the 256 × 192 grid, whatever the size of `bild`; whoever draws maps them with the orientation.
struct Anzeigebild {
    /// Coloured and already oriented: 256 × 192 (192 × 256 after an odd number of quarter turns),
    /// or 512 × 384 (384 × 512) from the stacker.
    Bitmap bild;
    Punkt warm;
    Punkt kalt;
    /// "warm"/"kalt", or "wärmer"/"kälter" in the difference image, already translated.
    std::string warmText;
    std::string kaltText;
    /// The pixel whose warmth is sounded; only while the tone tool is on.
    std::optional<Punkt> fadenkreuz;
    /// The profile line; only while the waterfall tool is on.
    std::optional<Linienzug> linie;
    /// A hint to show over the picture, already translated.
    std::optional<std::string> hinweis;
};

} // namespace glimmwarte
