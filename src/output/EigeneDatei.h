#pragma once

#include <filesystem>
#include <system_error>

namespace glimmwarte {

/// Removes what a failed start left at `pfad`, but only a regular file: a device or pipe given
/// as the destination is not ours to delete, nor is a link (/dev/stdout, say), whatever it
/// points to.
inline void eigeneDateiEntfernen(const std::filesystem::path& pfad) {
    std::error_code egal;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(pfad, egal))) {
        std::filesystem::remove(pfad, egal);
    }
}

} // namespace glimmwarte
