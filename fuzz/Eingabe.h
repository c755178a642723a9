#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace glimmwarte::fuzz {

/// Reads the fuzzer's bytes front to back; past the end it gives zeros.
class Eingabe {
public:
    Eingabe(const std::uint8_t* daten, std::size_t laenge) : _daten(daten), _laenge(laenge) {}

    std::uint64_t zahl(int bytes) {
        std::uint64_t z = 0;
        for (int i = 0; i < bytes; ++i) {
            z = z << 8 | (_pos < _laenge ? _daten[_pos] : 0);
            ++_pos;
        }
        return z;
    }

    /// Exactly `laenge` bytes (its own heap block, so a read past its end is caught), filled by
    /// repeating the rest of the input.
    std::vector<std::uint8_t> puffer(std::size_t laenge) const {
        std::vector<std::uint8_t> p(laenge);
        const std::size_t rest = _pos < _laenge ? _laenge - _pos : 0;
        for (std::size_t i = 0; i < laenge && rest > 0; i += rest) {
            std::memcpy(p.data() + i, _daten + _pos, std::min(rest, laenge - i));
        }
        return p;
    }

private:
    const std::uint8_t* _daten;
    std::size_t _laenge;
    std::size_t _pos = 0;
};

/// A broken invariant: stop so that libFuzzer keeps the input.
inline void pruefen(bool gilt) {
    if (!gilt) {
        std::abort();
    }
}

} // namespace glimmwarte::fuzz
