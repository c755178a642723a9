#include "Bitmap.h"

namespace glimmwarte {

std::optional<Bitmap> Bitmap::aus(std::vector<std::uint8_t> bgra, int breite, int hoehe, bool glatt) {
    // Checked by division, so that no size can overflow the comparison.
    const std::size_t zeile = static_cast<std::size_t>(breite) * 4;
    if (breite <= 0 || hoehe <= 0 || bgra.size() % zeile != 0 ||
        bgra.size() / zeile != static_cast<std::size_t>(hoehe)) {
        return std::nullopt;
    }
    Bitmap b;
    b._bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bgra));
    b._breite = breite;
    b._hoehe = hoehe;
    b._glatt = glatt;
    return b;
}

} // namespace glimmwarte
