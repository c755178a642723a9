#pragma once

#include "frames/Punkt.h"
#include "frames/RohRahmen.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glimmwarte {

/// A synthetic room as the camera would see it: a smooth background a few hundred steps wide, a
/// warm blob wandering across the picture, a small hot and a small cold spot, per-pixel noise of a
/// few steps, and a slow drift of the whole picture for stacking to register. Every frame is a
/// pure function of the seed and the frame number.
class Szene {
public:
    /// Where the hot and cold spots sit in the undrifted scene.
    static constexpr Punkt heissOrt{190, 55};
    static constexpr Punkt kaltOrt{60, 150};

    /// What a written value means in °C: T = a·v + b.
    struct Grad {
        double a;
        double b;
    };

    /// With `grad`, the room is laid out in temperatures, the plain scene read as 21 °C at 20000
    /// steps and 0.02 K a step (the background 21 to 28 °C, the hot spot about 60 °C, the cold
    /// one about 6 °C), and written as the values that map to them. `drift` raises every value by that many
    /// steps every ten seconds (250 frames), as a camera warming up does, while the temperatures stay.
    explicit Szene(std::uint64_t saat = 0, std::optional<Grad> grad = std::nullopt, double drift = 0);

    /// Shift of the whole picture in frame `n`, in pixels: within ±2 on both axes, moving
    /// 0.1 to 0.2 pixels per frame.
    struct Verschiebung {
        double x;
        double y;
    };
    Verschiebung verschiebung(std::int64_t n) const;

    /// The 256 × 192 values of frame `n`, row by row.
    std::vector<std::uint16_t> werte(std::int64_t n) const;
    /// The metadata words of frame `n` with the given marker.
    Kennzeile kennzeile(std::int64_t n, Kennzeile::Marke marke) const;

private:
    std::uint64_t _saat;
    std::optional<Grad> _grad;
    double _drift;
    double _driftPhase;
    double _blobPhaseX;
    double _blobPhaseY;
};

} // namespace glimmwarte
