#pragma once

#include "processing/Kalibrierung.h"

#include <cstdint>
#include <optional>
#include <span>

namespace glimmwarte {

/// Holds a calibration's offset against the camera's drift with a reference area that stays in
/// the scene: every frame, b is set so that the area reads the temperature the user gave it; a
/// is kept. A shutter event or the camera warming up moves every pixel at once, and that is
/// what it follows. It pauses, keeping the last offset, while the area lies outside the picture
/// or its change since the hold began departs from the change of the frame's median by more than
/// `grenze` steps: then something other than drift moved it (a hand in front of it).
class Bezugshalt {
public:
    static constexpr double grenze = 50;

    enum class Stand { haelt, ausserhalb, abweichend };

    /// For the calibration's reference area; nothing when it has none.
    static std::optional<Bezugshalt> fuer(const Kalibrierung& k);

    /// Takes one frame of `breite` × `hoehe` sensor values and gives the offset to use for it.
    double nachfuehren(std::span<const std::uint16_t> werte, int breite, int hoehe);

    Stand stand() const { return _stand; }
    double b() const { return _b; }

private:
    Bezugshalt(double a, double b, Bezugspunkt punkt) : _a(a), _b(b), _punkt(punkt) {}

    double _a;
    double _b;
    Bezugspunkt _punkt;
    // The area's value and the median when the hold began: drift moves both alike.
    std::optional<double> _flaecheAnfang;
    double _medianAnfang = 0;
    Stand _stand = Stand::haelt;
};

/// The median of a frame's values, from every other pixel of every other row.
double grobMedian(std::span<const std::uint16_t> werte, int breite, int hoehe);

} // namespace glimmwarte
