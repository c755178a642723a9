// Reads frames by any number from recordings of fuzzer-made lengths around whole frames.
#include "Eingabe.h"

#include "frames/Rohdatei.h"

#include <algorithm>
#include <cstdint>

using namespace glimmwarte;
using namespace glimmwarte::fuzz;

// Draws a frame number and a length from the input, fills a recording with the remaining bytes,
// then checks the frame count and the returned frame against a separately computed index.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
    Eingabe eingabe(daten, laenge);
    const auto nummer = static_cast<std::int64_t>(eingabe.zahl(8));
    const auto ganze = static_cast<std::int64_t>(eingabe.zahl(1) % 4);
    const auto abstand = static_cast<std::int64_t>(eingabe.zahl(2) % 2001) - 1000;
    // With `ganze` 0 a negative `abstand` would wrap to a huge size, so the sum stops at 0.
    const auto bytes =
        static_cast<std::size_t>(std::max<std::int64_t>(0, ganze * HikBild::rohBytes + abstand));

    const Rohdatei datei{Bytepuffer(eingabe.puffer(bytes))};
    const std::int64_t n = datei.anzahl();
    pruefen(n == static_cast<std::int64_t>(bytes / HikBild::rohBytes));
    const auto bild = datei.bild(nummer);
    pruefen(bild.has_value() == (n > 0));
    // Past this point `n` is at least 1, which the remainder below needs as its divisor.
    if (!bild) {
        return 0;
    }
    // The wrapped index, worked out without the signed remainder.
    const auto un = static_cast<std::uint64_t>(n);
    // Adding 1 before negating keeps the smallest int64 from overflowing.
    const std::uint64_t betrag =
        nummer < 0 ? static_cast<std::uint64_t>(-(nummer + 1)) + 1 : static_cast<std::uint64_t>(nummer);
    const std::uint64_t rest = betrag % un;
    // Negative numbers count back from the end: with 3 frames, -1 gives 2, while -3 leaves no
    // remainder and gives 0, not 3.
    const std::uint64_t index = nummer < 0 && rest != 0 ? un - rest : rest;
    const auto start = datei.daten().bytes().begin() + static_cast<std::ptrdiff_t>(index * HikBild::rohBytes);
    pruefen(std::equal(bild->roh().begin(), bild->roh().end(), start));
    return 0;
}
