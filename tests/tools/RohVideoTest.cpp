/*
 * Converts the generated demo recording to MP4 with the tool and has `ffprobe` report on the
 * result as JSON. The checks go from the stream as a whole (250 frames, 10 seconds, reordered
 * pictures) to the times of each packet, and at the end to the sorted display times.
 */
#include "Lauf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace glimmwarte::test;
using json = nlohmann::json;

namespace {

// `ffprobe` writes times in its JSON as strings, so they are converted before comparing.
double zahl(const json& wert) {
    return std::stod(wert.get<std::string>());
}

} // namespace

// The demo recording converted as a user converts it. The encoder reorders pictures for B-frames,
// so presentation and decoding times differ and both must be right.
TEST(GlimmwarteRohVideo, DemoWirdZehnSekundenMitRichtigenZeiten) {
    const TempOrdner ordner;
    const auto demo = ordner / "demo.yuyv";
    const auto mp4 = ordner / "demo.mp4";
    ASSERT_EQ(ausfuehren(GLIMMWARTE_SZENE, {demo.string()}).status, 0);
    const Lauf lauf = ausfuehren(GLIMMWARTE_ROH, {"video", demo.string(), mp4.string()});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;

    // With `-count_frames` the stream is actually decoded, so `nb_read_frames` counts pictures
    // that can be read rather than repeating a number from the header.
    const Lauf probe = ausfuehren("/usr/bin/ffprobe",
                                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                   "stream=nb_read_frames,duration,has_b_frames,time_base", "-show_entries",
                                   "packet=pts_time,dts_time,duration_time", "-of", "json", mp4.string()});
    ASSERT_EQ(probe.status, 0) << probe.fehler;
    const json j = json::parse(probe.aus);
    const json strom = j["streams"][0];
    EXPECT_EQ(strom["nb_read_frames"], "250");
    EXPECT_DOUBLE_EQ(zahl(strom["duration"]), 10.0);
    EXPECT_GT(strom["has_b_frames"].get<int>(), 0) << "ohne B-Bilder kodiert";

    const json& pakete = j["packets"];
    ASSERT_EQ(pakete.size(), 250U);
    EXPECT_DOUBLE_EQ(zahl(pakete[0]["pts_time"]), 0.0);
    std::vector<double> zeiten;
    for (std::size_t k = 0; k < pakete.size(); ++k) {
        zeiten.push_back(zahl(pakete[k]["pts_time"]));
        EXPECT_DOUBLE_EQ(zahl(pakete[k]["duration_time"]), 0.04) << k;
        // Packets come in decoding order. A picture must not be shown before it is decoded, and
        // decoding times must rise strictly, while display times may jump back and forth until
        // they are sorted below.
        EXPECT_LE(zahl(pakete[k]["dts_time"]), zeiten.back()) << k;
        if (k > 0) {
            EXPECT_GT(zahl(pakete[k]["dts_time"]), zahl(pakete[k - 1]["dts_time"])) << k;
        }
    }
    // Every slot once: shown in order, frame k is at k / 25 s.
    std::sort(zeiten.begin(), zeiten.end());
    for (std::size_t k = 0; k < zeiten.size(); ++k) {
        // The last frame, k = 249, starts at 9.96 s and with its 0.04 s ends at the 10 seconds
        // checked above.
        EXPECT_DOUBLE_EQ(zeiten[k], static_cast<double>(k) / 25.0) << k;
    }
}
