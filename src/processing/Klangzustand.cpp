#include "processing/Klangzustand.h"

#include <cmath>

namespace glimmwarte {

void rendern(Klangzustand& klang, float ziel, float lautstaerke, float* ausgabe, std::size_t n) {
    constexpr float vollkreis = 6.283185f;
    // Gliding toward silence would end in subnormal numbers, which cost the processor many times
    // as much; so close to the target it is taken as reached (−180 dB).
    constexpr float erreicht = 1e-9f;
    float frequenz = klang.frequenz;
    float amplitude = klang.amplitude;
    float phase = klang.phase;
    const float abtastrate = klang.abtastrate;
    for (std::size_t i = 0; i < n; ++i) {
        frequenz = frequenz + (ziel - frequenz) * 0.0015f;
        amplitude = amplitude + (lautstaerke - amplitude) * 0.001f;
        if (std::fabs(lautstaerke - amplitude) < erreicht) {
            amplitude = lautstaerke;
        }
        phase = frequenz * vollkreis / abtastrate + phase;
        if (phase > vollkreis) {
            phase -= vollkreis;
        }
        if (ausgabe != nullptr) {
            ausgabe[i] = std::sin(phase) * amplitude;
        }
    }
    klang.frequenz = frequenz;
    klang.amplitude = amplitude;
    klang.phase = phase;
}

} // namespace glimmwarte
