#pragma once

#include "frames/Rohdatei.h"
#include "processing/Kalibrierung.h"

#include <cstdint>
#include <vector>

namespace glimmwarte {

/// A calibration applied to the frames of a recording: T = a·v + b, b for each frame. With a
/// reference area the offsets are those its hold gives when the frames play in order from the
/// first, as in the window; otherwise the calibration's own for every frame.
struct Gradangabe {
    double a = 0;
    std::vector<double> b;

    /// For frames 0 … `bilder` − 1 of `datei`.
    static Gradangabe fuer(const Rohdatei& datei, const Kalibrierung& k, std::int64_t bilder);

    double grad(std::int64_t nummer, double roh) const {
        return a * roh + b[static_cast<std::size_t>(nummer)];
    }
};

/// `grad` rounded to hundredths of a kelvin, for files: finer than the camera resolves.
double aufHundertstel(double grad);

} // namespace glimmwarte
