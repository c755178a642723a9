#pragma once

#include <filesystem>
#include <optional>

namespace glimmwarte {

/// Where the process's cgroup v2 group is named and where the groups are mounted; tests give
/// files in a temporary folder.
struct Kernquellen {
    std::filesystem::path cgroupListe = "/proc/self/cgroup";
    std::filesystem::path cgroupWurzel = "/sys/fs/cgroup";
};

/// The whole cores that the `cpu.max` quota allows ("QUOTE PERIODE", rounded up): the smallest
/// over the process's group and the groups above it. Nothing when there is no cgroup v2 line,
/// no such file, or every one says "max".
std::optional<int> kontingentKerne(const Kernquellen& quellen = {});

/// The cores the process may run on (its affinity mask), capped by `kontingentKerne`; at least 1.
int nutzbareKerne(const Kernquellen& quellen = {});

} // namespace glimmwarte
