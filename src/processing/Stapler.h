#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// Stacking super-resolution: registers each sensor frame (256 × 192) against the running image
/// to a fraction of a pixel and blends it, resampled, into a grid twice as fine (512 × 384). All
/// images are row-major floats in sensor steps, camera orientation. One instance, owned by the
/// pipeline and used on its processing thread only.
class Stapler {
public:
    /// Refinement factor in each direction.
    static constexpr std::int64_t faktor = 2;
    static constexpr std::int64_t breite = 256 * faktor;
    static constexpr std::int64_t hoehe = 192 * faktor;

    /// A displacement in sensor pixels: the content of the new frame lies `dx` further right and
    /// `dy` further down than in the reference.
    struct Versatz {
        float dx = 0.0f;
        float dy = 0.0f;
        friend bool operator==(const Versatz&, const Versatz&) = default;
    };

    /// The result of `verschiebung`: the displacement and `guete`, the cost of the chosen whole
    /// displacement (the cost of standing still when that was kept).
    struct Messung {
        float dx = 0.0f;
        float dy = 0.0f;
        float guete = 0.0f;
    };

    Stapler() = default;
    Stapler(const Stapler&) = delete;
    Stapler& operator=(const Stapler&) = delete;
    Stapler(Stapler&&) = default;
    Stapler& operator=(Stapler&&) = default;

    /// Registers `neu` (49,152 values) against `bezug()` with a search radius of 3, resamples it
    /// onto the fine grid shifted by that displacement and blends it in. Returns the running
    /// image, valid until the next call that changes it.
    const std::vector<float>& hinzu(std::span<const float> neu);

    /// The running image reduced to sensor resolution (mean of each 2 × 2 block), or nothing
    /// while the stack is empty.
    std::optional<std::vector<float>> bezug() const;

    /// Empties the stack. `letzteVerschiebung`, `anteil` and `sprung` stay.
    void zuruecksetzen();

    /// Whole-pixel block matching of two sensor images (49,152 values each) over displacements
    /// −`suche` … +`suche` by the sum of absolute differences on every second pixel of every
    /// second row, then a parabola through the neighbouring costs on each axis. A displacement
    /// is taken when it costs at most 0.97 × and less than standing still, else (0, 0) with the
    /// cost of standing still; so a frame without structure in the window never moves.
    static Messung verschiebung(std::span<const float> neu, std::span<const float> bezug, int suche);

    float anteil() const { return _anteil; }
    void anteil(float wert) { _anteil = wert; }
    float sprung() const { return _sprung; }
    void sprung(float wert) { _sprung = wert; }
    const std::optional<std::vector<float>>& stapel() const { return _stapel; }
    std::int64_t bilder() const { return _bilder; }
    Versatz letzteVerschiebung() const { return _letzteVerschiebung; }

private:
    float _anteil = 0.15f;
    float _sprung = 30.0f;
    std::optional<std::vector<float>> _stapel;
    std::int64_t _bilder = 0;
    Versatz _letzteVerschiebung;
    // The stack reduced, made by `hinzu` for `bezug` and the next registration; valid while the
    // stack is not empty.
    std::vector<float> _reduziert;
    // Reused per frame so that `hinzu` allocates nothing once the stack exists.
    std::vector<float> _zeilen;
};

/// The vertex offset of a parabola through the costs u, c, w at −1, 0, +1, held to −0.5 … +0.5;
/// 0 when the costs do not curve upwards (u − 2c + w ≤ 0).
float parabelVersatz(float u, float c, float w);

} // namespace glimmwarte
