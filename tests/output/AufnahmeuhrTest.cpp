/*
 * Drives a pausable recording clock from a base clock set by hand, so a pause of many seconds
 * costs the tests no real time. The first test checks the readings of the clock itself. The second
 * hands such a clock to a recording and lets ffprobe judge the finished file. In both, the base
 * runs on during a pause and the time derived from it must leave that span out.
 */
#include "Bilder.h"
#include "Ffprobe.h"
#include "output/Aufnahme.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

namespace glimmwarte {
namespace {

using namespace std::chrono_literals;

TEST(AnhaltbareAufnahmeuhr, StehtWaehrendDerPauseUndGehtDannWeiter) {
    const auto grund = std::make_shared<GestellteAufnahmeuhr>();
    AnhaltbareAufnahmeuhr uhr(grund);
    grund->stellen(5s);
    EXPECT_EQ(uhr.jetzt(), 5s);
    uhr.anhalten();
    grund->stellen(9s);
    // Pausing twice must keep the first stop: the reading stays at 5 s and does not jump to the
    // base's 9 s.
    uhr.anhalten();
    EXPECT_TRUE(uhr.angehalten());
    EXPECT_EQ(uhr.jetzt(), 5s);
    grund->stellen(12s);
    uhr.weiter();
    // The pause lasted from 5 s to 12 s on the base. A second resume must not change that offset
    // of 7 s, so base 13 s reads 13 - 7 = 6 s.
    uhr.weiter();
    EXPECT_FALSE(uhr.angehalten());
    EXPECT_EQ(uhr.jetzt(), 5s);
    grund->stellen(13s);
    EXPECT_EQ(uhr.jetzt(), 6s);
    // Pauses add up.
    uhr.anhalten();
    // This pause adds 20 - 13 = 7 s to the earlier 7 s, so base 21 s reads 21 - 14 = 7 s.
    grund->stellen(20s);
    uhr.weiter();
    grund->stellen(21s);
    EXPECT_EQ(uhr.jetzt(), 7s);
}

// A recording on that clock: 25 frames, a pause of ten seconds in which none come, 25 frames. The
// video is two seconds long and its frames follow each other on the 40 ms grid.
TEST(AnhaltbareAufnahmeuhr, VideoGehtNachDerPauseOhneLueckeWeiter) {
    QTemporaryDir ordner;
    const std::filesystem::path video = ordner.filePath("v.mp4").toStdString();
    const auto grund = std::make_shared<GestellteAufnahmeuhr>();
    const auto uhr = std::make_shared<AnhaltbareAufnahmeuhr>(grund);
    auto angelegt = Aufnahme::anlegen(video, std::nullopt, uhr);
    ASSERT_TRUE(angelegt) << angelegt.fehler();
    const auto aufnahme = angelegt.wert();
    const Darstellung d;
    const HikBild bild = test::bildMit(1000);
    const auto anhaengen = [&](std::chrono::nanoseconds ab) {
        for (int k = 0; k < 25; ++k) {
            grund->stellen(ab + k * 40ms);
            aufnahme->anhaengen(test::anzeigeVon(bild, d), bild, d);
            // The hand-set clock runs through the slots faster than real time, so each frame waits
            // for the encoder before the next one comes.
            aufnahme->warteAufKodierer();
        }
    };
    anhaengen(0ms);
    uhr->anhalten();
    grund->stellen(11s);
    uhr->weiter();
    // The clock stopped at the 25th frame, 24 · 40 = 960 ms, and base 11 s still reads that.
    // Starting 40 ms later gives 1000 ms, the next free slot; starting at 11 s would hit the 960
    // ms slot again.
    anhaengen(11s + 40ms);

    std::promise<std::int64_t> ende;
    aufnahme->beenden([&](const std::filesystem::path&, std::int64_t n, std::optional<std::string> fehler) {
        EXPECT_FALSE(fehler) << *fehler;
        ende.set_value(n);
    });
    // Waiting on the future keeps the locals captured by reference alive until the callback has
    // run, and the file is probed only after that.
    ASSERT_EQ(ende.get_future().get(), 50);
    const QJsonObject bericht = test::ffprobe(QString::fromStdString(video.string()));
    const QJsonObject strom = bericht["streams"].toArray().at(0).toObject();
    EXPECT_EQ(strom["nb_read_frames"].toString(), "50");
    EXPECT_DOUBLE_EQ(strom["duration"].toString().toDouble(), 2.0);
}

} // namespace
} // namespace glimmwarte
