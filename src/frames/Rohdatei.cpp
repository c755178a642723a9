#include "Rohdatei.h"

namespace glimmwarte {

std::optional<HikBild> Rohdatei::bild(std::int64_t nummer) const {
    const std::int64_t n = anzahl();
    if (n < 1) {
        return std::nullopt;
    }
    const std::int64_t i = ((nummer % n) + n) % n;
    // The decoder copies the frame into its own buffer, so decoding straight from the shared bytes
    // reads exactly one frame and never touches the rest of the recording.
    const auto bereich =
        _daten.bytes().subspan(static_cast<std::size_t>(i) * HikBild::rohBytes, HikBild::rohBytes);
    return HikBild::dekodieren(bereich, HikBild::zeilenBytes);
}

} // namespace glimmwarte
