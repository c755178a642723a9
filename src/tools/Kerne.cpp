#include "Kerne.h"

#include "tools/Argumente.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sched.h>
#include <string>
#include <thread>

namespace glimmwarte {

namespace {

// The group path of the unified hierarchy: the line "0::/PFAD".
std::optional<std::string> gruppenPfad(const std::filesystem::path& liste) {
    std::ifstream ein(liste);
    for (std::string zeile; std::getline(ein, zeile);) {
        if (zeile.starts_with("0::")) {
            return zeile.substr(3);
        }
    }
    return std::nullopt;
}

// One cpu.max file: nothing when it is missing, says "max" or cannot be read as two numbers.
std::optional<int> kontingent(const std::filesystem::path& datei) {
    std::ifstream ein(datei);
    std::string quote;
    std::string periode;
    if (!(ein >> quote >> periode)) {
        return std::nullopt;
    }
    constexpr auto groesste = std::numeric_limits<std::int64_t>::max();
    const auto q = ganzzahlLesen(quote, 1, groesste);
    const auto p = ganzzahlLesen(periode, 1, groesste);
    if (!q || !p) {
        return std::nullopt;
    }
    const std::int64_t kerne = *q / *p + (*q % *p != 0 ? 1 : 0);
    return static_cast<int>(std::min<std::int64_t>(kerne, std::numeric_limits<int>::max()));
}

int affinitaetKerne() {
    cpu_set_t maske;
    CPU_ZERO(&maske);
    if (::sched_getaffinity(0, sizeof maske, &maske) == 0) {
        return CPU_COUNT(&maske);
    }
    // More processors than a cpu_set_t holds: the count the library knows.
    return static_cast<int>(std::thread::hardware_concurrency());
}

} // namespace

std::optional<int> kontingentKerne(const Kernquellen& quellen) {
    const auto pfad = gruppenPfad(quellen.cgroupListe);
    if (!pfad) {
        return std::nullopt;
    }
    // A parent's quota caps its children as well; inside a container the root seen is the
    // container's own group, whose file is the one that matters.
    std::optional<int> kleinstes;
    std::filesystem::path gruppe = std::filesystem::path(*pfad).relative_path();
    while (true) {
        if (const auto k = kontingent(quellen.cgroupWurzel / gruppe / "cpu.max")) {
            kleinstes = std::min(kleinstes.value_or(*k), *k);
        }
        if (gruppe.empty()) {
            break;
        }
        gruppe = gruppe.parent_path();
    }
    return kleinstes;
}

int nutzbareKerne(const Kernquellen& quellen) {
    int kerne = affinitaetKerne();
    if (const auto k = kontingentKerne(quellen)) {
        kerne = std::min(kerne, *k);
    }
    return std::max(kerne, 1);
}

} // namespace glimmwarte
