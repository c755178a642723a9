/*
 * Turns a palette choice into a 256-entry colour table by interpolating linearly between a few
 * colour stops. The enum value indexes one table of ids, titles and stop lists, which `id`,
 * `titel` and `tabelle` read; `ausId` goes the other way, comparing the id of each palette from
 * `alle`. Nothing is cached or changed, so the calls need no order.
 */
#include "Palette.h"

#include <cmath>
#include <span>

namespace glimmwarte {

namespace {

struct Stopp {
    double position, rot, gruen, blau;
};

constexpr Stopp eisenStopps[] = {{0.00, 0.00, 0.00, 0.00}, {0.15, 0.13, 0.00, 0.45}, {0.35, 0.55, 0.00, 0.60},
                                 {0.55, 0.85, 0.20, 0.15}, {0.75, 0.98, 0.55, 0.00}, {0.90, 1.00, 0.85, 0.20},
                                 {1.00, 1.00, 1.00, 0.90}};
constexpr Stopp weissStopps[] = {{0.00, 0.00, 0.00, 0.00}, {1.00, 1.00, 1.00, 1.00}};
constexpr Stopp schwarzStopps[] = {{0.00, 1.00, 1.00, 1.00}, {1.00, 0.00, 0.00, 0.00}};
constexpr Stopp regenbogenStopps[] = {
    {0.00, 0.10, 0.00, 0.50}, {0.20, 0.00, 0.30, 1.00}, {0.40, 0.00, 0.90, 0.90}, {0.55, 0.10, 0.90, 0.10},
    {0.70, 1.00, 0.95, 0.00}, {0.85, 1.00, 0.45, 0.00}, {1.00, 0.90, 0.00, 0.00}};
constexpr Stopp infernoStopps[] = {
    {0.00, 0.00, 0.00, 0.02}, {0.15, 0.13, 0.04, 0.33}, {0.30, 0.34, 0.06, 0.43}, {0.45, 0.55, 0.13, 0.40},
    {0.60, 0.76, 0.22, 0.30}, {0.75, 0.93, 0.41, 0.14}, {0.90, 0.98, 0.69, 0.10}, {1.00, 0.99, 1.00, 0.64}};

struct Eintrag {
    std::string_view id;
    std::string_view titel;
    std::span<const Stopp> stopps;
};

// Indexed by `Fall`, so the rows must keep the order of the enum; a swapped row would give a
// palette another's id and colours.
constexpr Eintrag eintraege[] = {
    {"eisen", "Eisen", eisenStopps},
    {"weissHeiss", "Weiß heiß", weissStopps},
    {"schwarzHeiss", "Schwarz heiß", schwarzStopps},
    {"regenbogen", "Regenbogen", regenbogenStopps},
    {"inferno", "Inferno", infernoStopps},
};

std::uint8_t kanal(double a, double b, double f) {
    const double v = ((b - a) * f + a) * 255.0;
    if (v <= 0.0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::round(std::min(v, 255.0)));
}

} // namespace

std::optional<Palette> Palette::ausId(std::string_view id) {
    for (Palette p : alle()) {
        if (p.id() == id) {
            return p;
        }
    }
    return std::nullopt;
}

std::string_view Palette::id() const {
    return eintraege[_fall].id;
}

std::string_view Palette::titel() const {
    return eintraege[_fall].titel;
}

Farbtabelle Palette::tabelle() const {
    const auto stopps = eintraege[_fall].stopps;
    const std::size_t n = stopps.size();
    Farbtabelle t;
    t.fill(255);
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        // The last segment is the fallback, so a palette needs at least two stops. An x exactly on
        // an inner stop belongs to the segment ending there. In `eisen`, i = 51 gives x = 0.2,
        // hence k = 1, f = 0.25 and red (0.13 + 0.42 × 0.25) × 255 ≈ 60.
        std::size_t k = n - 2;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            if (x <= stopps[j + 1].position) {
                k = j;
                break;
            }
        }
        const Stopp& a = stopps[k];
        const Stopp& b = stopps[k + 1];
        double f = 0.0;
        if (b.position > a.position) {
            f = (x - a.position) / (b.position - a.position);
            f = f <= 0.0 ? 0.0 : std::min(f, 1.0);
        }
        // Bytes go out as blue, green, red; the fourth keeps the 255 from `fill`.
        t[4 * i] = kanal(a.blau, b.blau, f);
        t[4 * i + 1] = kanal(a.gruen, b.gruen, f);
        t[4 * i + 2] = kanal(a.rot, b.rot, f);
    }
    return t;
}

} // namespace glimmwarte
