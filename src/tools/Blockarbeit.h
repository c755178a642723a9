#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace glimmwarte {

/// Splits the items 0 … `anzahl` − 1 into blocks of `blockgroesse` (the last one may be shorter),
/// has `faeden` threads compute each block's output with `rechnen(anfang, ende)` and hands the
/// outputs to `abgeben(ausgabe, ende)` strictly in block order on the calling thread, so the
/// result is the one of a single thread. At most 2 × `faeden` blocks are computed ahead of the
/// one being handed on, so memory stays bounded whatever `anzahl` is. With one thread everything
/// runs on the calling thread. A block whose function throws ends the work: the blocks before it
/// are still handed on, as on one thread, and its exception is rethrown once every thread has
/// ended.
void blockweise(std::int64_t anzahl, std::int64_t blockgroesse, int faeden,
                const std::function<std::string(std::int64_t anfang, std::int64_t ende)>& rechnen,
                const std::function<void(std::string&& ausgabe, std::int64_t ende)>& abgeben);

} // namespace glimmwarte
