#pragma once

#include "frames/Punkt.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace glimmwarte {

/// The live readouts, collected four times a second. Fields that are not a number never compare
/// equal, so a record holding one is always published anew.
struct Werte {
    /// Where the value under the pointer lies in the display range, 0 … 1.
    std::optional<double> maus;
    /// The value under the pointer as the pipeline formats it.
    std::optional<QString> mausWert;
    /// The calibrated temperature there in °C, or in the difference image its difference in K.
    std::optional<double> mausTemperatur;
    bool mausDifferenz = false;
    bool differenzBereit = false;
    std::int64_t stapelBilder = 0;
    std::int64_t wasserfallZeilen = 0;
    /// The tone's target in Hz; only while the tone tool is on.
    std::optional<float> tonFrequenz;
    /// The pixel `maus` and `mausWert` refer to.
    std::optional<Punkt> mausPunkt;
    std::int64_t bilderProSekunde = 0;
    bool metadatenOK = false;

    friend bool operator==(const Werte&, const Werte&) = default;
};

} // namespace glimmwarte

Q_DECLARE_METATYPE(glimmwarte::Werte)
