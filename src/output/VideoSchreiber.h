#pragma once

#include "output/Ergebnis.h"
#include "output/FfmpegGriffe.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace glimmwarte {

/// The MP4 writer: one H.264 track of 1024 × 768 on a grid of 25 slots per second. Pictures are
/// drawn in BGRA into a reused frame and handed over; a thread of the writer's own converts and
/// encodes them, so the caller's thread only draws.
///
/// Live, the caller draws into one frame while up to `liveWarteschlange` pictures handed over wait
/// for the encoder or are being encoded, in hand-over order, so that a picture that takes the
/// encoder longer than a slot costs no frame; the encoder keeps no picture back. Converting,
/// there are a few frames, reserved one by one and drawn by any thread, and the encoder may hold
/// pictures back to look ahead and reorder them.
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

    enum class Zweck {
        /// x264 `veryfast` with `zerolatency`: every picture leaves the encoder when it is handed
        /// over, no B-frames, no lookahead; the hand-over interface below.
        live,
        /// `veryfast` alone: frame threads, B-frames and lookahead, for a recording converted
        /// without a deadline; the reserving interface below.
        umwandeln,
    };
    /// Drawing frames of a converting writer: pictures in flight between reserving and encoding.
    static constexpr int umwandelnRahmen = 6;
    /// Live, pictures handed over and not yet encoded, the one in the encoder included: a few
    /// slots' worth, enough for a slow picture or a busy moment of the machine.
    static constexpr int liveWarteschlange = 3;

    /// A converting writer's frame reserved for one picture.
    struct Platz {
        int rahmen = -1;
        Flaeche flaeche;
    };

    /// Creates the file and writes its header. On failure no file is left behind and the error
    /// is a German sentence with FFmpeg's text in brackets.
    static Ergebnis<std::unique_ptr<VideoSchreiber>, std::string> oeffnen(const std::filesystem::path& pfad,
                                                                          Zweck zweck = Zweck::live);

    ~VideoSchreiber();
    VideoSchreiber(const VideoSchreiber&) = delete;
    VideoSchreiber& operator=(const VideoSchreiber&) = delete;

    /// Live: true when the encoder would take a picture now, its queue having room.
    bool frei();
    /// Live: the caller's drawing surface, which the encoder never reads; nothing once the writer is
    /// finishing or has failed.
    std::optional<Flaeche> flaeche();
    /// Live: hands the picture drawn into `flaeche()` to the encoder with presentation time slot / 25 s.
    /// While the encoder's queue is full it gives false and takes nothing, or with `warten` waits
    /// for room.
    /// False too once the writer is finishing or has failed: a picture handed over then would
    /// never reach the file.
    bool uebergeben(std::int64_t slot, bool warten = false);
    /// Blocks until the encoder has taken up and finished every picture handed over or reserved.
    void warteBisFrei();

    /// Converting: reserves the next frame in hand-over order for the picture of `slot`, waiting
    /// while every frame is in flight. Nothing once the writer is finishing or has failed.
    std::optional<Platz> reservieren(std::int64_t slot);
    /// Converting: the reserved frame is drawn. Any thread may call it, in any order; the encoder
    /// takes the frames in the order they were reserved. Every frame reserved must come back,
    /// even after `abschliessen`, which encodes them first.
    void gezeichnet(const Platz& platz);

    /// Takes no more pictures; the encoder thread encodes what it holds, flushes, writes the
    /// trailer, closes the file and then calls `fertig` on that thread with the first error of the
    /// whole recording, if any. Live, it copies the fragmented file into one with the index in
    /// front before that. Only the first call counts. Returns at once.
    void abschliessen(Abschluss fertig);
    /// Live, from the completion on: why the file stayed fragmented although the recording
    /// succeeded. It plays all the same.
    const std::optional<std::string>& fragmentiert() const { return _fragmentiert; }

private:
    struct Auftrag {
        int rahmen;
        std::int64_t slot;
        bool bereit;
    };

    VideoSchreiber() = default;
    void laufen();
    void kodieren(std::int64_t slot, const AVFrame& bgra);
    void paketeSchreiben();
    std::optional<std::string> beenden(bool schnellstart);
    void merken(std::string fehler);

    // The encoder thread's once it runs, except the drawing frames: live `_bgra[_zeichnen]`, which
    // belongs to the caller (`_zeichnen` changes only in `uebergeben`, to a frame in none of the
    // pictures handed over); converting every frame between `reservieren` and `gezeichnet`.
    ffmpeg::Format _format;
    ffmpeg::Codec _codec;
    AVStream* _strom = nullptr;
    std::vector<ffmpeg::Frame> _bgra;
    bool _umwandeln = false;
    std::filesystem::path _pfad;
    std::optional<std::string> _fragmentiert;
    // The fragmented file starts at time zero whatever the first picture's slot: without an
    // index written up front it has no place for it. The copy with the index puts it back.
    std::optional<std::int64_t> _ersterSlot;
    int _zeichnen = 0;
    ffmpeg::Frame _yuv;
    ffmpeg::Paket _paket;
    ffmpeg::Sws _sws;
    std::optional<std::string> _fehler;

    std::mutex _mutex;
    std::condition_variable _signal;
    bool _schluss = false;
    // Whether `abschliessen` ended it, not the destructor.
    bool _abgeschlossen = false;
    // Pictures handed over or reserved, in hand-over order; the encoder takes the first once it
    // is drawn. The frames in none of them are free, live except the caller's.
    std::deque<Auftrag> _auftraege;
    std::vector<int> _freie;
    // Set with the first error; `_fehler` itself stays the encoder thread's.
    bool _gescheitert = false;
    Abschluss _fertig;
    std::thread _faden;
};

} // namespace glimmwarte
