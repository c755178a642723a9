/*
 * Checks the WAV writer by reading its file back byte by byte and by letting ffprobe interpret it.
 * The number of samples is fixed when a WavDatei is made, samples are then appended in blocks of
 * any length, and schliessen() completes the file. The second test breaks these rules and the file
 * system's in turn, each time expecting a Fehler.
 */
#include "Lauf.h"

#include "tools/Fehler.h"
#include "tools/Wav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

std::vector<std::uint8_t> lesen(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t o) {
    // The top byte is widened to unsigned before the shift; as a promoted int, a value of 128 or
    // more would run into the sign bit.
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<std::uint32_t>(b[o + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t o) {
    return static_cast<std::uint16_t>(b[o] | b[o + 1] << 8);
}

} // namespace

TEST(Wav, KopfUndProbenAlsFliesskomma) {
    const TempOrdner ordner;
    const auto pfad = ordner / "t.wav";
    std::vector<float> proben(4800);
    for (std::size_t i = 0; i < proben.size(); ++i) {
        proben[i] = std::sin(static_cast<float>(i) * 0.1f) * 0.5f;
    }
    WavDatei wav(pfad.string(), proben.size(), 48000);
    // Two unequal blocks, 1000 and 3800 samples, must join without a gap or a second header.
    wav.anhaengen(std::span(proben).first(1000));
    wav.anhaengen(std::span(proben).subspan(1000));
    wav.schliessen();

    const auto b = lesen(pfad);
    // The 58 bytes before the samples are 12 for RIFF and WAVE, 26 for the format chunk with its
    // extension size, 12 for the fact chunk and 8 for the data chunk's head.
    ASSERT_EQ(b.size(), 58 + proben.size() * 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(b, 20), 3);       // format tag: IEEE float
    EXPECT_EQ(u16(b, 22), 1);       // channels
    EXPECT_EQ(u32(b, 24), 48000U);  // sample rate
    EXPECT_EQ(u32(b, 28), 192000U); // bytes per second
    EXPECT_EQ(u16(b, 32), 4);       // block align
    EXPECT_EQ(u16(b, 34), 32);      // bits per sample
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 42), "fact");
    EXPECT_EQ(u32(b, 46), proben.size());
    EXPECT_EQ(std::string(b.begin() + 50, b.begin() + 54), "data");
    EXPECT_EQ(u32(b, 54), proben.size() * 4);
    for (std::size_t i = 0; i < proben.size(); ++i) {
        // The bits are reinterpreted, not converted, so each sample must come back exactly.
        ASSERT_EQ(std::bit_cast<float>(u32(b, 58 + 4 * i)), proben[i]) << i;
    }

    // FFmpeg reads it as one channel of 32-bit floats at 48 kHz for 0.1 s.
    const Lauf lauf = ausfuehren("/usr/bin/ffprobe", {"-v", "error", "-show_entries",
                                                      "stream=codec_name,sample_rate,channels,duration",
                                                      "-of", "json", pfad.string()});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    const auto strom = nlohmann::json::parse(lauf.aus)["streams"][0];
    EXPECT_EQ(strom["codec_name"], "pcm_f32le");
    EXPECT_EQ(strom["sample_rate"], "48000");
    EXPECT_EQ(strom["channels"], 1);
    EXPECT_NEAR(std::stod(strom["duration"].get<std::string>()), 0.1, 1e-6);
}

TEST(Wav, NichtSchreibbarOderFalscheAnzahlIstEinFehler) {
    const TempOrdner ordner;
    const std::vector<float> proben(10, 0.0f);
    EXPECT_THROW(WavDatei((ordner / "fehlt" / "t.wav").string(), 10, 48000), Fehler);
    EXPECT_THROW(WavDatei(ordner.pfad().string(), 10, 48000), Fehler);
    // With its header this file would take 4,294,967,302 bytes, more than 32 bits can count; the
    // constructor refuses it from the number alone.
    EXPECT_THROW(WavDatei((ordner / "lang.wav").string(), 1'073'741'811, 48000), Fehler);
    {
        // A full disk shows only when the buffered bytes are flushed.
        WavDatei voll("/dev/full", proben.size(), 48000);
        voll.anhaengen(proben);
        EXPECT_THROW(voll.schliessen(), Fehler);
    }
    WavDatei zuviel((ordner / "a.wav").string(), 9, 48000);
    // One sample more than announced fails at once, while one too few, as below, can only be
    // noticed on closing.
    EXPECT_THROW(zuviel.anhaengen(proben), Fehler);
    WavDatei zuwenig((ordner / "b.wav").string(), 11, 48000);
    zuwenig.anhaengen(proben);
    EXPECT_THROW(zuwenig.schliessen(), Fehler);
}
