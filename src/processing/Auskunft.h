#pragma once

#include <optional>
#include <string>

namespace glimmwarte {

/// The value under a picture position. The first three fields are present together or absent
/// together; all of them come from one published frame.
struct Auskunft {
    /// Where the value lies in the current display range, 0 … 1.
    std::optional<double> stufe;
    /// The value in sensor steps, signed in the difference image.
    std::optional<std::string> text;
    /// The same value as a number.
    std::optional<double> wert;
    /// Whether `wert` is a difference.
    bool differenz = false;
    /// Calibrated only: °C, or K in the difference image, with that frame's held offset.
    std::optional<double> temperatur;

    friend bool operator==(const Auskunft&, const Auskunft&) = default;
};

} // namespace glimmwarte
