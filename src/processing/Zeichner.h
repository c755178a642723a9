#pragma once

#include "frames/HikBild.h"
#include "processing/Bitmap.h"
#include "processing/Darstellung.h"

#include <optional>

namespace glimmwarte::Zeichner {

/// The plain display picture of a frame: coloured with the settings' table, `strecken` and
/// orientation, 256 × 192 (192 × 256 after an odd number of quarter turns), smooth exactly when
/// `glatt` is set. Nothing when the bitmap cannot be made.
std::optional<Bitmap> bild(const HikBild& bild, const Darstellung& darstellung);

} // namespace glimmwarte::Zeichner
