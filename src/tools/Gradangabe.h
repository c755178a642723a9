#pragma once

#include "frames/Rohdatei.h"
#include "processing/Bezugshalt.h"
#include "processing/Kalibrierung.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glimmwarte {

/// A calibration applied to the frames of a recording: T = a·v + b, b for each frame. With a
/// reference area the offsets are those its hold gives when the frames play in order from the
/// first; otherwise the calibration's own for every frame.
struct Gradangabe {
    double a = 0;
    std::vector<double> b;
    /// How the hold fared with each frame; empty without a reference area.
    std::vector<Bezugshalt::Stand> halt;

    /// For frames 0 … `bilder` − 1 of `datei`.
    static Gradangabe fuer(const Rohdatei& datei, const Kalibrierung& k, std::int64_t bilder);

    double grad(std::int64_t nummer, double roh) const {
        return a * roh + b[static_cast<std::size_t>(nummer)];
    }
};

/// `grad` rounded to hundredths of a kelvin, for files: finer than the camera resolves. Never −0.
double aufHundertstel(double grad);
/// The same with two decimals and a decimal point, whatever the locale.
std::string hundertstelText(double grad);
/// "haelt", "ausserhalb" or "abweichend".
const char* haltName(Bezugshalt::Stand stand);

} // namespace glimmwarte
