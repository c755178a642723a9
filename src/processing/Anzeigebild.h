#pragma once

#include "frames/Linienzug.h"
#include "frames/Punkt.h"
#include "processing/Bezugshalt.h"
#include "processing/Bitmap.h"
#include "processing/Kalibrierung.h"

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
    /// The values behind the colours: the range the palette spans and the values under the two
    /// markers, in sensor steps, or in differences of them when `differenz`.
    float skalaVon = 0;
    float skalaBis = 0;
    float warmWert = 0;
    float kaltWert = 0;
    bool differenz = false;
    /// The user's calibration as it holds for this frame, its offset moved by the drift hold; and
    /// how the hold fared, while one is on.
    std::optional<Kalibrierung> kalibrierung{};
    std::optional<Bezugshalt::Stand> halt{};
};

} // namespace glimmwarte
