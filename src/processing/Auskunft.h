#pragma once

#include <optional>
#include <string>

namespace glimmwarte {

/// The value under a picture position. The fields are present together or absent together.
struct Auskunft {
    /// Where the value lies in the current display range, 0 … 1.
    std::optional<double> stufe;
    /// The value in sensor steps, signed in the difference image.
    std::optional<std::string> text;
    /// The same value as a number.
    std::optional<double> wert;

    friend bool operator==(const Auskunft&, const Auskunft&) = default;
};

} // namespace glimmwarte
