#pragma once

#include "frames/HikBild.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// A value image of 256 × 192 floats in sensor steps, row-major: a frame's own values, or an
/// image a tool computed. For a frame the float array (`HikBild::fliess`) is made only when
/// someone asks for the whole of it; single values are read from the frame directly, with the
/// same result.
class Wertebild {
public:
    Wertebild() = default;
    explicit Wertebild(HikBild bild) : _bild(std::move(bild)) {}
    /// `werte` must hold 49,152 values.
    explicit Wertebild(std::shared_ptr<const std::vector<float>> werte) : _eigene(std::move(werte)) {}

    bool leer() const { return !_bild && !_eigene; }
    float wert(std::size_t index) const {
        return _bild ? static_cast<float>(_bild->werte()[index]) : (*_eigene)[index];
    }
    std::span<const float> werte() const {
        if (_bild) {
            return _bild->fliess();
        }
        return _eigene ? std::span<const float>(*_eigene) : std::span<const float>();
    }

private:
    std::optional<HikBild> _bild;
    std::shared_ptr<const std::vector<float>> _eigene;
};

} // namespace glimmwarte
