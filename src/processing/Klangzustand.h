#pragma once

#include <cstddef>

namespace glimmwarte {

/// What the tone generator's render callback carries from one buffer to the next. Each start with
/// sound creates a fresh one, so pitch glides in from 440 Hz and loudness from silence.
struct Klangzustand {
    float frequenz = 440.0f;
    float amplitude = 0.0f;
    /// In radians, within 0 … 6.283185.
    float phase = 0.0f;
    /// Samples per second, fixed for one start.
    float abtastrate = 48000.0f;
};

/// Renders `n` mono samples of a sine whose pitch glides toward `ziel` (time constant about 667
/// samples) and whose amplitude glides toward `lautstaerke` (about 1000 samples), so that jumps of
/// the targets do not click. With `ausgabe` null the state still advances. Allocates nothing and
/// takes no lock; safe on the real-time audio thread.
void rendern(Klangzustand& klang, float ziel, float lautstaerke, float* ausgabe, std::size_t n);

} // namespace glimmwarte
