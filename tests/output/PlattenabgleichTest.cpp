#include "output/Plattenabgleich.h"
#include "TempOrdner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <thread>

namespace glimmwarte {
namespace {

using namespace std::chrono_literals;

std::size_t offeneDeskriptoren() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

// Rounds follow one another while the files are written, a missing file is named and the others
// still synced, and the end takes a last round at once instead of waiting for the next tick.
TEST(Plattenabgleich, GleichtImTaktAbUndEndetMitEinerLetztenRunde) {
    test::TempOrdner ordner;
    const auto video = ordner / "v.mp4";
    std::ofstream(video) << "fragment";
    const std::size_t vorher = offeneDeskriptoren();
    {
        Plattenabgleich abgleich({video, ordner / "fehlt.yuyv"}, 1ms);
        std::ofstream(video, std::ios::app) << "noch eins";
        for (int i = 0; i < 5000 && abgleich.runden() < 3; ++i) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_GE(abgleich.runden(), 3);
        const std::vector<int> fehler = abgleich.beenden();
        EXPECT_EQ(fehler, (std::vector<int>{0, ENOENT}));
        EXPECT_EQ(abgleich.beenden(), fehler);
    }
    EXPECT_EQ(offeneDeskriptoren(), vorher);

    Plattenabgleich langsam({video}, 1h);
    EXPECT_EQ(langsam.beenden(), std::vector<int>{0});
    EXPECT_EQ(langsam.runden(), 1);
}

} // namespace
} // namespace glimmwarte
