#pragma once

#include "frames/Ausrichtung.h"
#include "processing/Farbtabelle.h"
#include "processing/Palette.h"

namespace glimmwarte {

/// The display settings. The studio hands over a complete one; the pipeline copies it once at the
/// start of every frame and uses that copy for the whole frame. A default one is what a new
/// pipeline starts with: `eisen` with its table, `strecken` and `marken` on, everything else off.
struct Darstellung {
    Palette palette = Palette::eisen;
    /// The table of `palette`; kept here so that no frame builds a table.
    Farbtabelle tabelle = standardTabelle();
    /// The percentile bounds instead of minimum and maximum.
    bool strecken = true;
    Ausrichtung ausrichtung;
    /// Display pictures may be scaled smoothly.
    bool glatt = false;
    /// The warm and cold markers are drawn.
    bool marken = true;
    bool differenz = false;
    bool superres = false;
    bool wasserfall = false;
    bool ton = false;

    /// The table of `eisen`, built once.
    static const Farbtabelle& standardTabelle();

    friend bool operator==(const Darstellung&, const Darstellung&) = default;
};

} // namespace glimmwarte
