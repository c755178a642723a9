#pragma once

#include "tools/Zieldatei.h"

#include <cstdint>
#include <span>
#include <string>

namespace glimmwarte {

/// A mono WAV file of 32-bit floats (format tag 3, with the fact chunk that non-integer formats
/// carry), written as it goes: the number of samples is fixed at the start, so the header is
/// right from the first byte and a long rendering need not be held in memory. The file appears
/// under its name only once it is whole (`Zieldatei`).
class WavDatei {
public:
    /// Prepares `pfad`, replacing an existing file only with `ueberschreiben`. Throws `Fehler`
    /// naming the file when it cannot be created or `proben` samples do not fit into one WAV file.
    WavDatei(const std::string& pfad, std::uint64_t proben, int abtastrate, bool ueberschreiben = false);
    ~WavDatei();
    WavDatei(const WavDatei&) = delete;
    WavDatei& operator=(const WavDatei&) = delete;

    /// Appends samples; more than announced is a `Fehler`.
    void anhaengen(std::span<const float> proben);
    /// Flushes, closes and publishes; throws `Fehler` when writing failed or fewer samples came
    /// than announced, and then leaves no file.
    void schliessen();

private:
    std::string _pfad;
    Zieldatei _datei;
    std::uint64_t _angekuendigt;
    std::uint64_t _geschrieben = 0;
};

} // namespace glimmwarte
