#pragma once

#include "frames/HikBild.h"
#include "sources/QuellenZustand.h"

#include <functional>

namespace glimmwarte {

/// An image source. `starten` is called once, on the main thread; `liefern` then runs on the
/// source's own serial queue, one frame at a time; `melden` may run on any thread, also inside
/// `starten`. After `stoppen` returns neither callback runs again. Sources are owned through a
/// `std::shared_ptr`, since their queued work holds them weakly.
class Bildquelle {
public:
    using Liefern = std::function<void(const HikBild&)>;
    using Melden = std::function<void(const QuellenZustand&)>;

    virtual ~Bildquelle() = default;
    virtual void starten(Liefern liefern, Melden melden) = 0;
    virtual void stoppen() = 0;
};

} // namespace glimmwarte
