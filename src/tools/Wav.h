#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace glimmwarte {

/// A mono WAV file of 32-bit floats (format tag 3, with the fact chunk that non-integer formats
/// carry), written as it goes: the number of samples is fixed at the start, so the header is
/// right from the first byte and a long rendering need not be held in memory.
class WavDatei {
public:
    /// Creates or replaces `pfad`. Throws `Fehler` naming the file when it cannot be created or
    /// `proben` samples do not fit into one WAV file.
    WavDatei(const std::string& pfad, std::uint64_t proben, int abtastrate);
    ~WavDatei();
    WavDatei(const WavDatei&) = delete;
    WavDatei& operator=(const WavDatei&) = delete;

    /// Appends samples; more than announced is a `Fehler`.
    void anhaengen(std::span<const float> proben);
    /// Flushes and closes; throws `Fehler` when writing failed or fewer samples came than announced.
    void schliessen();

private:
    struct Schliessen {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    void schreiben(const std::uint8_t* bytes, std::size_t laenge);

    std::string _pfad;
    std::unique_ptr<std::FILE, Schliessen> _datei;
    std::uint64_t _angekuendigt;
    std::uint64_t _geschrieben = 0;
};

} // namespace glimmwarte
