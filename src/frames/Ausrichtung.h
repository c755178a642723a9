#pragma once

#include "Punkt.h"

#include <cstdint>

namespace glimmwarte {

/// Display orientation: clockwise quarter turns and a left-right mirror that acts before the turn.
/// None of the mappings clamps; positions outside the grid map by the same arithmetic.
class Ausrichtung {
public:
    constexpr Ausrichtung() = default;
    /// Any number of quarter turns; its two lowest bits are kept (5 → 1, −1 → 3).
    constexpr Ausrichtung(int vierteldrehungen, bool spiegeln)
        : _vierteldrehungen(static_cast<int>(static_cast<unsigned>(vierteldrehungen) & 3U)),
          _spiegeln(spiegeln) {}

    constexpr int vierteldrehungen() const { return _vierteldrehungen; }
    constexpr bool spiegeln() const { return _spiegeln; }

    constexpr bool quer() const { return (_vierteldrehungen & 1) == 0; }
    constexpr int breite() const { return quer() ? 256 : 192; }
    constexpr int hoehe() const { return quer() ? 192 : 256; }

    /// Picture position to display position in the 256 × 192 picture.
    constexpr Punkt anzeige(Punkt p) const { return anzeige(p, 256, 192); }

    /// The same mapping for a grid of `breite` × `hoehe` given in picture orientation.
    constexpr Punkt anzeige(Punkt p, std::int64_t breite, std::int64_t hoehe) const {
        const std::int64_t x = _spiegeln ? breite - 1 - p.x : p.x;
        const std::int64_t y = p.y;
        switch (_vierteldrehungen) {
        case 1:
            return {hoehe - 1 - y, x};
        case 2:
            return {breite - 1 - x, hoehe - 1 - y};
        case 3:
            return {y, breite - 1 - x};
        default:
            return {x, y};
        }
    }

    /// Display position back to the picture position; the exact inverse of `anzeige`.
    constexpr Punkt kamera(Punkt d) const {
        Punkt p;
        switch (_vierteldrehungen) {
        case 1:
            p = {d.y, 191 - d.x};
            break;
        case 2:
            p = {255 - d.x, 191 - d.y};
            break;
        case 3:
            p = {255 - d.y, d.x};
            break;
        default:
            p = d;
            break;
        }
        if (_spiegeln) {
            p.x = 255 - p.x;
        }
        return p;
    }

    friend constexpr bool operator==(const Ausrichtung&, const Ausrichtung&) = default;

private:
    int _vierteldrehungen = 0;
    bool _spiegeln = false;
};

} // namespace glimmwarte
