#pragma once

#include "processing/Bitmap.h"

#include <string>

namespace glimmwarte {

/// Writes `bild` as a PNG of its own size to `pfad`, replacing a file of that name. Throws
/// `Fehler` when the bitmap is empty or the file cannot be written.
void pngSchreiben(const Bitmap& bild, const std::string& pfad);

} // namespace glimmwarte
