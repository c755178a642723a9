#pragma once

#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// Per-pixel temporal smoother: a small change is taken over by the share `anteil` per frame, a
/// change larger than `sprung` sensor steps at once, so noise calms down without a trail behind
/// real changes. A value type; a fresh one has no image yet.
class Zeitglaettung {
public:
    Zeitglaettung(float anteil, float sprung) : _anteil(anteil), _sprung(sprung) {}

    /// Blends `neu` into the running image and returns it. The first frame, or one whose length
    /// differs from the running image, replaces it and comes back unchanged. The reference stays
    /// valid until the next call; the image is updated in place once its length is settled.
    const std::vector<float>& hinzu(std::span<const float> neu);

    const std::optional<std::vector<float>>& werte() const { return _werte; }
    float anteil() const { return _anteil; }
    float sprung() const { return _sprung; }

private:
    std::optional<std::vector<float>> _werte;
    float _anteil;
    float _sprung;
};

} // namespace glimmwarte
