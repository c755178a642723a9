#pragma once

#include "frames/HikBild.h"
#include "frames/Punkt.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// A reference image and the arithmetic of the difference against it. All images are 256 × 192
/// floats in sensor steps, row-major, camera orientation. An immutable value.
class Differenz {
public:
    /// Frames averaged into a reference.
    static constexpr std::int64_t bezugBilder = 8;
    /// Smallest display half-range in sensor steps.
    static constexpr float mindestSpanne = 12.0f;

    /// The positions of the strongest warming and cooling, (column, row).
    struct Extreme {
        Punkt waermer;
        Punkt kaelter;
        friend bool operator==(const Extreme&, const Extreme&) = default;
    };

    explicit Differenz(std::vector<float> bezug) : _bezug(std::move(bezug)) {}

    /// The per-pixel mean of the frames' raw values (not smoothed ones), summed in single
    /// precision in array order. Nothing for no frames.
    static std::optional<Differenz> ausBildern(std::span<const HikBild> bilder);

    const std::vector<float>& bezug() const { return _bezug; }

    /// `aktuell` − `bezug`, as many values as `bezug`; positions beyond the shorter of the two
    /// stay 0. Positive means warmer than the reference.
    std::vector<float> differenz(std::span<const float> aktuell) const;

    /// Display half-range: the larger of `mindestSpanne` and the 99.5 % robust magnitude.
    static float spanne(std::span<const float> differenz);

    /// Largest and smallest value of a full 256 × 192 image, ignoring a border of two pixels;
    /// on ties the first in row-major scanning order. Both are (2, 2) when nothing beats it.
    static Extreme extreme(std::span<const float> differenz);

private:
    std::vector<float> _bezug;
};

} // namespace glimmwarte
