#pragma once

#include "processing/Bitmap.h"
#include "tools/Zieldatei.h"

namespace glimmwarte {

/// Writes `bild` as a PNG of its own size into `ziel`, which the caller then publishes. Throws
/// `Fehler` when the bitmap is empty or the file cannot be written.
void pngSchreiben(const Bitmap& bild, Zieldatei& ziel);

} // namespace glimmwarte
