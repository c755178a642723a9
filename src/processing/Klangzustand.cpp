#include "processing/Klangzustand.h"

#include <algorithm>
#include <cmath>

namespace glimmwarte {

void rendern(Klangzustand& klang, float ziel, float lautstaerke, float* ausgabe, std::size_t n) {
    constexpr float vollkreis = 6.283185f;
    // Gliding toward silence would end in subnormal numbers, which cost the processor many times
    // as much; so close to the target it is taken as reached (−180 dB). Looked at after each block
    // of 64 samples, off the amplitude's chain of dependent steps: from there the glide would need
    // tens of thousands of samples to reach the subnormals.
    constexpr float erreicht = 1e-9f;
    constexpr std::size_t block = 64;
    float frequenz = klang.frequenz;
    float amplitude = klang.amplitude;
    float phase = klang.phase;
    const float abtastrate = klang.abtastrate;
    for (std::size_t anfang = 0; anfang < n; anfang += block) {
        const std::size_t ende = std::min(n, anfang + block);
        for (std::size_t i = anfang; i < ende; ++i) {
            frequenz = frequenz + (ziel - frequenz) * 0.0015f;
            amplitude = amplitude + (lautstaerke - amplitude) * 0.001f;
            phase = frequenz * vollkreis / abtastrate + phase;
            if (phase > vollkreis) {
                phase -= vollkreis;
            }
            if (ausgabe != nullptr) {
                ausgabe[i] = std::sin(phase) * amplitude;
            }
        }
        if (std::fabs(lautstaerke - amplitude) < erreicht) {
            amplitude = lautstaerke;
        }
    }
    klang.frequenz = frequenz;
    klang.amplitude = amplitude;
    klang.phase = phase;
}

} // namespace glimmwarte
