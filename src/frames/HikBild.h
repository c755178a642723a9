#pragma once

#include "HikMetadaten.h"
#include "Punkt.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// One decoded camera frame. An immutable value: copies share the arrays, so passing a frame
/// between threads costs a few reference counts.
class HikBild {
public:
    static constexpr int breite = 256;
    static constexpr int hoehe = 192;
    static constexpr int rohHoehe = 196;
    static constexpr int zeilenBytes = 512;
    static constexpr int rohBytes = rohHoehe * zeilenBytes;
    static constexpr int rand = 2;
    static constexpr int pixel = breite * hoehe;

    /// The one decoder. `roh` is the source memory (may be empty), `bytesProZeile` its row stride.
    /// Gives nothing when the stride is below 512 or the range is shorter than 195 × stride + 512;
    /// only the first 512 bytes of each row are read.
    static std::optional<HikBild> dekodieren(std::span<const std::uint8_t> roh, std::size_t bytesProZeile);

    /// Pixel (x, y) is at index y × 256 + x.
    const std::vector<std::uint16_t>& werte() const { return _daten->werte; }
    std::uint16_t wert(std::int64_t x, std::int64_t y) const {
        return _daten->werte[static_cast<std::size_t>(y * breite + x)];
    }
    /// `werte` as floats, in the same order; made on first use and shared by all copies.
    const std::vector<float>& fliess() const;

    const std::optional<HikMetadaten>& meta() const { return _meta; }
    std::uint16_t minimum() const { return _minimum; }
    std::uint16_t maximum() const { return _maximum; }
    std::uint16_t unten() const { return _unten; }
    std::uint16_t oben() const { return _oben; }
    Punkt heiss() const { return _heiss; }
    Punkt kalt() const { return _kalt; }
    bool vertauscht() const { return _vertauscht; }
    /// Exactly 100,352 bytes: the first 512 bytes of each of the 196 rows.
    const std::vector<std::uint8_t>& roh() const { return _daten->roh; }

private:
    struct Daten {
        std::vector<std::uint16_t> werte;
        std::vector<std::uint8_t> roh;
        mutable std::once_flag fliessEinmal;
        mutable std::vector<float> fliess;
    };
    HikBild() = default;

    std::shared_ptr<const Daten> _daten;
    std::optional<HikMetadaten> _meta;
    std::uint16_t _minimum = 0;
    std::uint16_t _maximum = 0;
    std::uint16_t _unten = 0;
    std::uint16_t _oben = 0;
    Punkt _heiss;
    Punkt _kalt;
    bool _vertauscht = false;
};

} // namespace glimmwarte
