#pragma once

#include "processing/Farbtabelle.h"

namespace glimmwarte::DifferenzPalette {

/// The diverging table for signed differences: 0 much colder (pale blue), 127/128 unchanged
/// (near-black), 255 much warmer (pale yellow). Built once per process, safe for concurrent first use.
const Farbtabelle& tabelle();

} // namespace glimmwarte::DifferenzPalette
