#pragma once

#include "processing/Farbtabelle.h"

#include <array>
#include <optional>
#include <string_view>

namespace glimmwarte {

/// The five user-selectable palettes. Equality and persistence go by the raw value (`id`).
class Palette {
public:
    enum Fall : unsigned char { eisen, weissHeiss, schwarzHeiss, regenbogen, inferno };

    constexpr Palette(Fall fall = eisen) : _fall(fall) {}

    /// Exact, case-sensitive match of the raw value.
    static std::optional<Palette> ausId(std::string_view id);
    /// In declaration order, the order in which the window lists them.
    static constexpr std::array<Palette, 5> alle() {
        return {Palette(eisen), Palette(weissHeiss), Palette(schwarzHeiss), Palette(regenbogen),
                Palette(inferno)};
    }

    constexpr Fall fall() const { return _fall; }
    std::string_view id() const;
    /// The German title; the user interface passes it through its translation.
    std::string_view titel() const;
    /// Built afresh on every call; callers keep the result.
    Farbtabelle tabelle() const;

    friend constexpr bool operator==(Palette a, Palette b) { return a._fall == b._fall; }

private:
    Fall _fall;
};

} // namespace glimmwarte
