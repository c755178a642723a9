#pragma once

#include "frames/Rohdatei.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace glimmwarte {

class Fortschritt;
struct Gradangabe;

/// The statistics line of frame `nummer` (compact JSON and a newline), as `werte` prints it; with
/// `grad` also `minimumGrad` and `maximumGrad`, the temperatures of the coldest and the warmest
/// pixel, and with a reference area `bezugsflaeche`, whether its hold held ("haelt") or paused
/// ("ausserhalb", "abweichend") with this frame.
std::string werteZeile(const Rohdatei& datei, std::int64_t nummer, const Gradangabe* grad = nullptr);

/// Frames per block of `werteSchreiben`: a few milliseconds of work, so that handing blocks
/// between threads costs nothing worth measuring and the last blocks still spread evenly.
inline constexpr std::int64_t werteBlock = 32;

/// Every frame's line in frame order into `ziel`, computed on `faeden` threads; the bytes are the
/// same for any number of threads. `fortschritt`, when given, hears after every block.
void werteSchreiben(const Rohdatei& datei, std::ostream& ziel, int faeden, Fortschritt* fortschritt = nullptr,
                    std::int64_t blockgroesse = werteBlock, const Gradangabe* grad = nullptr);

} // namespace glimmwarte
