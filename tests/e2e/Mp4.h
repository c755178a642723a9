#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glimmwarte::test {

/// One top-level box of an MP4 file.
struct Kasten {
    std::string typ;
    std::uint64_t anfang = 0;
    std::uint64_t groesse = 0;
};

/// The top-level boxes in file order; nothing unless they cover the file exactly, end to end, as
/// they do in a file that was written to its end.
std::optional<std::vector<Kasten>> mp4Kaesten(const std::filesystem::path& pfad);

/// Whether the file's top-level boxes are whole and `moov` comes before `mdat`, so that a player
/// can start before it has the whole file.
bool moovVorMdat(const std::vector<Kasten>& kaesten);

} // namespace glimmwarte::test
