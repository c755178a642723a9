#pragma once

#include "output/Ergebnis.h"
#include "output/FfmpegGriffe.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace glimmwarte {

/// The MP4 writer: one H.264 track of 1024 × 768 on a grid of 25 slots per second. Pictures are
/// drawn in BGRA into a reused frame and handed over; a thread of the writer's own converts and
/// encodes them, so the caller's thread only draws. There are two drawing frames, so the caller
/// can draw the next picture while the encoder still works on the last one.
class VideoSchreiber {
public:
    static constexpr int breite = 1024;
    static constexpr int hoehe = 768;
    static constexpr int bitrate = 4'000'000;

    /// Where the next picture is drawn: BGRA rows of `zeilenBytes` each (at least 4 × breite).
    struct Flaeche {
        std::uint8_t* daten = nullptr;
        int zeilenBytes = 0;
    };
    using Abschluss = std::function<void(std::optional<std::string> fehler)>;

    /// Creates the file and writes its header. On failure no file is left behind and the error
    /// is a German sentence with FFmpeg's text in brackets.
    static Ergebnis<std::unique_ptr<VideoSchreiber>, std::string> oeffnen(const std::filesystem::path& pfad);

    ~VideoSchreiber();
    VideoSchreiber(const VideoSchreiber&) = delete;
    VideoSchreiber& operator=(const VideoSchreiber&) = delete;

    /// True when the encoder is idle and would take a picture now.
    bool frei();
    /// The caller's drawing surface, which the encoder never reads; nothing once the writer is
    /// finishing or has failed.
    std::optional<Flaeche> flaeche();
    /// Hands the picture drawn into `flaeche()` to the encoder with presentation time slot / 25 s.
    /// While the encoder is busy it gives false and takes nothing, or with `warten` waits for it.
    /// False too once the writer is finishing or has failed: a picture handed over then would
    /// never reach the file.
    bool uebergeben(std::int64_t slot, bool warten = false);
    /// Blocks until the encoder has taken up and finished the last picture handed over.
    void warteBisFrei();
    /// Takes no more pictures; the encoder thread encodes what it holds, flushes, writes the
    /// trailer, closes the file and then calls `fertig` on that thread with the first error of the
    /// whole recording, if any. Only the first call counts. Returns at once.
    void abschliessen(Abschluss fertig);

private:
    VideoSchreiber() = default;
    void laufen();
    void kodieren(std::int64_t slot, const AVFrame& bgra);
    void paketeSchreiben();
    std::optional<std::string> beenden();
    void merken(std::string fehler);

    // The encoder thread's once it runs, except the drawing frame `_bgra[_zeichnen]`, which
    // belongs to the caller; `_zeichnen` changes only in `uebergeben`, while the encoder is idle.
    ffmpeg::Format _format;
    ffmpeg::Codec _codec;
    AVStream* _strom = nullptr;
    ffmpeg::Frame _bgra[2];
    int _zeichnen = 0;
    int _kodieren = 1;
    ffmpeg::Frame _yuv;
    ffmpeg::Paket _paket;
    ffmpeg::Sws _sws;
    std::optional<std::string> _fehler;

    std::mutex _mutex;
    std::condition_variable _signal;
    bool _beschaeftigt = false;
    bool _schluss = false;
    // Set with the first error; `_fehler` itself stays the encoder thread's.
    bool _gescheitert = false;
    std::int64_t _slot = 0;
    Abschluss _fertig;
    std::thread _faden;
};

} // namespace glimmwarte
