#pragma once

#include "Bytepuffer.h"
#include "HikBild.h"

#include <cstdint>
#include <optional>

namespace glimmwarte {

/// Numbered, wrapping access to the frames of a loaded raw recording (frames of 100,352 bytes
/// back to back, no header; an incomplete tail is ignored). Works on bytes already loaded.
class Rohdatei {
public:
    explicit Rohdatei(Bytepuffer daten) : _daten(std::move(daten)) {}

    const Bytepuffer& daten() const { return _daten; }
    /// Number of whole frames.
    std::int64_t anzahl() const { return static_cast<std::int64_t>(_daten.size() / HikBild::rohBytes); }
    /// Frame `nummer`, wrapped into 0 … anzahl − 1 (negative numbers count back from the end).
    std::optional<HikBild> bild(std::int64_t nummer) const;

private:
    Bytepuffer _daten;
};

} // namespace glimmwarte
