/*
 * Checks how the number of usable cores is worked out from cgroup v2 CPU limits and the CPU
 * affinity. Each case is a table row that gets written out as a small file tree in a temporary
 * folder; the functions under test then read that tree instead of the system's own, so the quota
 * results don't depend on the machine. The second test does depend on it and therefore takes its
 * expected value from the affinity mask.
 */
#include "TempOrdner.h"

#include "tools/Kerne.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sched.h>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

// A fake /proc/self/cgroup and cgroup tree: the list's text, and cpu.max files by group path.
struct Gruppenfall {
    std::string name;
    std::string liste;
    std::vector<std::pair<std::string, std::string>> dateien;
    // Expected quota in whole cores; nullopt means no limit applies. The tree is built without it.
    std::optional<int> kerne;
};

void schreiben(const std::filesystem::path& pfad, const std::string& text) {
    std::filesystem::create_directories(pfad.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // anything reads it.
    std::ofstream(pfad) << text;
}

Kernquellen nachbauen(const TempOrdner& ordner, const Gruppenfall& f) {
    const Kernquellen q{ordner / "cgroup", ordner / "wurzel"};
    schreiben(q.cgroupListe, f.liste);
    for (const auto& [gruppe, text] : f.dateien) {
        // An empty group name puts cpu.max directly into the root, as the container case needs.
        schreiben(q.cgroupWurzel / gruppe / "cpu.max", text);
    }
    return q;
}

int affinitaet() {
    cpu_set_t maske;
    CPU_ZERO(&maske);
    // Pid 0 asks for the calling thread. The -1 on failure makes the caller's check for at least
    // one core fail.
    return ::sched_getaffinity(0, sizeof maske, &maske) == 0 ? CPU_COUNT(&maske) : -1;
}

} // namespace

TEST(Kerne, KontingentAusCpuMax) {
    // Quota divided by period, rounded up: 250001 / 100000 gives 3, and 50000 / 100000 gives 1,
    // not 0. Along the path to the root the smallest limit wins, so 4 beats the parent's 6.
    const std::vector<Gruppenfall> faelle = {
        {"ganz", "0::/a/b\n", {{"a/b", "200000 100000\n"}}, 2},
        {"aufgerundet", "0::/a/b\n", {{"a/b", "250001 100000\n"}}, 3},
        {"unter einem Kern", "0::/a\n", {{"a", "50000 100000\n"}}, 1},
        {"ohne Grenze", "0::/a/b\n", {{"a/b", "max 100000\n"}}, std::nullopt},
        {"Eltern begrenzen", "0::/a/b\n", {{"a/b", "max 100000\n"}, {"a", "300000 100000\n"}}, 3},
        {"das kleinste zählt", "0::/a/b\n", {{"a/b", "400000 100000\n"}, {"a", "600000 100000\n"}}, 4},
        {"Container: die eigene Wurzel", "0::/\n", {{"", "150000 50000\n"}}, 3},
        {"gemischte Hierarchien", "12:cpu,cpuacct:/x\n4:memory:/y\n0::/z\n", {{"z", "100000 100000\n"}}, 1},
        {"nur cgroup v1", "12:cpu,cpuacct:/x\n", {{"x", "100000 100000\n"}}, std::nullopt},
        {"keine Datei", "0::/a\n", {}, std::nullopt},
        {"unlesbar", "0::/a\n", {{"a", "viel 100000\n"}}, std::nullopt},
        {"Periode null", "0::/a\n", {{"a", "100000 0\n"}}, std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const TempOrdner ordner;
        EXPECT_EQ(kontingentKerne(nachbauen(ordner, f)), f.kerne);
    }
    const TempOrdner leer;
    EXPECT_EQ(kontingentKerne({leer / "fehlt", leer / "wurzel"}), std::nullopt);
}

TEST(Kerne, NutzbarSindDieErlaubtenKerneHoechstensBisZumKontingent) {
    const int erlaubt = affinitaet();
    ASSERT_GE(erlaubt, 1);
    const TempOrdner ordner;
    EXPECT_EQ(nutzbareKerne(nachbauen(ordner, {"eng", "0::/a\n", {{"a", "100000 100000\n"}}, 1})), 1);
    const TempOrdner weit;
    // The quota allows 100000000 / 100000 = 1000 cores, so the affinity is the smaller bound here.
    EXPECT_EQ(nutzbareKerne(nachbauen(weit, {"weit", "0::/a\n", {{"a", "100000000 100000\n"}}, 1000})),
              erlaubt);
    const TempOrdner frei;
    EXPECT_EQ(nutzbareKerne(nachbauen(frei, {"frei", "0::/a\n", {{"a", "max 100000\n"}}, {}})), erlaubt);
}
