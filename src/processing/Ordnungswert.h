#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace glimmwarte {

/// The value at index `k` of `werte` sorted ascending, without sorting: the same value a full
/// sort would put there. `werte` is working memory and is left permuted. Throws
/// std::out_of_range unless k < size.
///
/// An index near either end (a percentile of a sample) keeps only the k + 1 smallest or the
/// size − k largest values in a heap at the front of `werte`: about one comparison per value,
/// and unlike partitioning it does not depend on lucky pivots. An index near the middle uses
/// std::nth_element. The values must be ordered (no NaN), as for a sort.
float ordnungswert(std::span<float> werte, std::size_t k);

/// A display range read off a sample of an image.
struct Anzeigebereich {
    float lo;
    float hi;
};

/// With `strecken` the values at indices n / 100 and n − 1 − n / 100 of the sorted sample (about
/// its 1st and 99th percentile), else its minimum and maximum; `hi` is raised to at least
/// `lo` + 4, so that a flat image is not stretched over the whole palette. An empty sample gives
/// 0 … 4. `probe` is working memory, as for `ordnungswert`.
Anzeigebereich anzeigebereich(std::span<float> probe, bool strecken = true);

/// Every `schritt`-th value of `werte` from the first, in order, into `probe`, whose buffer is
/// reused: the sample a display range is read off.
void ausduennen(std::span<const float> werte, std::size_t schritt, std::vector<float>& probe);

} // namespace glimmwarte
