#include "processing/WaermeTon.h"

#include <cmath>

namespace glimmwarte::WaermeTon {

float frequenz(double stufe) {
    // Written as "not above 0" so that NaN cannot reach the generator, whose glide would keep it.
    const double begrenzt = !(stufe > 0.0) ? 0.0 : (stufe > 1.0 ? 1.0 : stufe);
    const float s = static_cast<float>(begrenzt);
    return tiefste * std::exp2(oktaven * s);
}

} // namespace glimmwarte::WaermeTon
