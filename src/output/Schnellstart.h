#pragma once

#include "output/FfmpegGriffe.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace glimmwarte {

/// Turns the fragmented MP4 at `pfad` into one with its index in front, by copying its packets
/// unchanged into a hidden file beside it that then takes its name. On failure the fragmented
/// file stays as it is and the German cause, with the system's or FFmpeg's text in brackets, is
/// given back. A link is followed; what is not a regular file is left alone. The fragmented file
/// starts at zero; `beginn` in units of `zeitbasis` is when its first picture is shown in the copy.
std::optional<std::string> schnellstartMachen(const std::filesystem::path& pfad, std::int64_t beginn,
                                              AVRational zeitbasis);

} // namespace glimmwarte
