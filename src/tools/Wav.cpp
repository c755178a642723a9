/*
 * Writes float samples as a WAV stream behind a header that is complete before the first sample.
 * The constructor turns the promised sample count into the size fields, anhaengen counts what
 * really arrives, and schliessen publishes only when both numbers agree. The bytes go through the
 * Zieldatei member, whose destructor removes a temporary file that was not published.
 */
#include "tools/Wav.h"

#include "tools/Fehler.h"

#include <bit>
#include <limits>
#include <vector>

namespace glimmwarte {

namespace {

// 12 bytes for RIFF and WAVE, 26 for fmt, 12 for fact and 8 for the head of data; has to follow a
// change to the chunks written in the constructor.
constexpr std::uint32_t kopfBytes = 58;

// Little-endian whatever the machine.
void zahl(std::vector<std::uint8_t>& ziel, std::uint32_t w, int laenge) {
    for (int i = 0; i < laenge; ++i) {
        ziel.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
}

void text(std::vector<std::uint8_t>& ziel, const char (&vier)[5]) {
    ziel.insert(ziel.end(), vier, vier + 4);
}

std::uint64_t passend(const std::string& pfad, std::uint64_t proben) {
    // Keeps the RIFF size, 50 + 4 * proben, within 32 bits, so the casts in the constructor lose
    // nothing; the limit is 1073741809 samples.
    if (proben > (std::numeric_limits<std::uint32_t>::max() - kopfBytes) / 4) {
        throw Fehler(pfad + ": zu lang für eine WAV-Datei");
    }
    return proben;
}

} // namespace

WavDatei::WavDatei(const std::string& pfad, std::uint64_t proben, int abtastrate, bool ueberschreiben)
    : _pfad(pfad), _datei(pfad, {.ueberschreiben = ueberschreiben}), _angekuendigt(passend(pfad, proben)) {
    const auto daten = static_cast<std::uint32_t>(proben * 4);
    const auto rate = static_cast<std::uint32_t>(abtastrate);
    std::vector<std::uint8_t> k;
    text(k, "RIFF");
    zahl(k, kopfBytes - 8 + daten, 4);
    text(k, "WAVE");
    text(k, "fmt ");
    zahl(k, 18, 4);
    zahl(k, 3, 2); // IEEE float
    zahl(k, 1, 2); // one channel
    zahl(k, rate, 4);
    zahl(k, rate * 4, 4); // bytes per second
    zahl(k, 4, 2);        // bytes per sample frame
    zahl(k, 32, 2);       // bits per sample
    zahl(k, 0, 2);        // no extension
    text(k, "fact");
    zahl(k, 4, 4);
    zahl(k, static_cast<std::uint32_t>(proben), 4);
    text(k, "data");
    zahl(k, daten, 4);

    _datei.schreiben(k);
}

WavDatei::~WavDatei() = default;

void WavDatei::anhaengen(std::span<const float> proben) {
    // _geschrieben never exceeds _angekuendigt, so the subtraction cannot wrap round.
    if (proben.size() > _angekuendigt - _geschrieben) {
        throw Fehler(_pfad + ": mehr Proben als angekündigt");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(proben.size() * 4);
    for (const float p : proben) {
        zahl(bytes, std::bit_cast<std::uint32_t>(p), 4);
    }
    _datei.schreiben(bytes);
    _geschrieben += proben.size();
}

void WavDatei::schliessen() {
    if (_geschrieben != _angekuendigt) {
        throw Fehler(_pfad + ": weniger Proben als angekündigt");
    }
    _datei.veroeffentlichen();
}

} // namespace glimmwarte
