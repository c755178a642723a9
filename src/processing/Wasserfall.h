#pragma once

#include "processing/Einfaerben.h"
#include "processing/Farbtabelle.h"

#include <optional>
#include <span>
#include <vector>

namespace glimmwarte {

/// A ring buffer of line profiles, each stretched to `breite` values; `zeilen` rows are kept and
/// the newest overwrites the oldest. A value type.
class Wasserfall {
public:
    /// Both sizes at least 1, else std::invalid_argument. The buffer starts zeroed and empty.
    Wasserfall(int breite, int zeilen);

    /// Makes it empty; the buffer keeps its stale values, which are never shown.
    void leeren();

    /// Stores `proben` as the newest row, stretched or squeezed linearly to `breite` columns,
    /// first sample to the first column and last to the last. No samples, no change.
    void hinzu(std::span<const float> proben);

    /// The row of age `alter` (0 = newest), `breite` values; valid until the next `hinzu`.
    std::span<const float> zeile(int alter) const;

    /// How `bgra` chooses its display range.
    enum class Bereich {
        /// About the 1st to the 99th percentile of every fifth value, at least 4 steps apart.
        perzentile,
        /// ± `Differenz::spanne` of the rows, so that 0 falls on the middle of the table: for
        /// rows of differences, coloured as the difference image colours them.
        umNull,
    };

    /// The rows newest on top as `breite` × `anzahl` BGRA pixels coloured through `tabelle`
    /// over the range `bereich` chooses, or nothing while empty. Reuses internal working memory:
    /// not for concurrent calls on one waterfall.
    std::optional<Eingefaerbt> bgra(const Farbtabelle& tabelle, Bereich bereich = Bereich::perzentile) const;

    int breite() const { return _breite; }
    int zeilen() const { return _zeilen; }
    int anzahl() const { return _anzahl; }
    const std::vector<float>& puffer() const { return _puffer; }

private:
    int _breite;
    int _zeilen;
    std::vector<float> _puffer;
    int _kopf = 0;
    int _anzahl = 0;
    // Working memory of `bgra`, kept between calls; not part of the value.
    mutable std::vector<float> _bild;
    mutable std::vector<float> _proben;
};

} // namespace glimmwarte
