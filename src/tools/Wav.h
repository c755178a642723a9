#pragma once

#include <span>
#include <string>

namespace glimmwarte {

/// Writes `proben` as a mono WAV file of 32-bit floats (format tag 3, with the fact chunk that
/// non-integer formats carry) at `abtastrate` samples per second. Throws `Fehler` naming the file
/// when it cannot be written or the samples do not fit into one WAV file.
void wavSchreiben(const std::string& pfad, std::span<const float> proben, int abtastrate);

} // namespace glimmwarte
