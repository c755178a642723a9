#pragma once

#include "output/Aufnahmeuhr.h"
#include "output/Ergebnis.h"
#include "output/Plattenabgleich.h"
#include "output/RohSchreiber.h"
#include "output/VideoSchreiber.h"
#include "output/Zeichenfaeden.h"
#include "processing/Aufnehmer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace glimmwarte {

/// One recording: an MP4 video of the annotated picture, 1024 × 768 on a grid of 25 slots per
/// second counted from the moment of creation, and optionally the untouched camera bytes of
/// exactly the frames that went into the video, in a `.yuyv` file.
class Aufnahme final : public Aufnehmer, public std::enable_shared_from_this<Aufnahme> {
public:
    /// What a frame does that finds the encoder still busy with those before it.
    enum class BeiBelegtem {
        /// Live: the frame waits in the encoder's short queue; only when that is full is it
        /// dropped with its raw frame, so the source's queue never waits.
        verwerfen,
        /// Converting a recording: the frame waits for a free drawing frame, so none is lost. It
        /// is drawn on a small pool of threads while the encoder works on earlier ones, and the
        /// encoder runs without a deadline (B-frames, lookahead, frame threads).
        warten,
    };

    /// Location, number of frames appended, and the writer's first error, if any.
    using Abschluss = std::function<void(const std::filesystem::path& video, std::int64_t bilder,
                                         std::optional<std::string> fehler)>;

    /// Creates the video (and the emptied raw file). On failure neither file is left behind and
    /// the error is a German description. Pins the time zone (`Zeichner::ortszeitFestlegen`), so
    /// that the caption's clock can be read on several threads: call it before they draw.
    static Ergebnis<std::shared_ptr<Aufnahme>, std::string>
    anlegen(std::filesystem::path videoURL, std::optional<std::filesystem::path> rohURL,
            std::shared_ptr<const Aufnahmeuhr> uhr = std::make_shared<SystemAufnahmeuhr>(),
            BeiBelegtem beiBelegtem = BeiBelegtem::verwerfen);

    /// Draws the picture into the next slot and hands it to the encoder, and writes the raw frame.
    /// A frame whose slot is taken is dropped with its raw frame, as is one that finds the encoder's
    /// queue full unless the recorder was made to wait.
    void anhaengen(const Anzeigebild& anzeige, const HikBild& roh, const Darstellung& darstellung) override;

    /// Takes no more frames, closes the raw file and lets the writer finish in the background.
    /// `fertig` is called on the writer's thread once the drawing threads have ended and a live
    /// recording's files are on the disk; a failure to put them there is the video's error or
    /// the raw file's. The recorder
    /// holds itself until then, so the caller may let go at once and the finishing never lands on
    /// the thread that let go. A second call does nothing, and its completion is never called.
    void beenden(Abschluss fertig);

    /// Waits until the encoder has taken every frame appended, so that the next frame is not
    /// dropped: for turning a recording into a video frame by frame.
    void warteAufKodierer();

    /// Threads that draw the pictures of a recorder made to wait.
    static constexpr int zeichenFaeden = 2;

    std::int64_t bilder() const;
    /// Why the raw file ended before the video did, if it did; the video is not affected.
    std::optional<std::string> rohFehler() const;
    bool fertig() const;
    /// From the completion on: why the video stayed fragmented although it was written whole.
    /// It plays all the same.
    const std::optional<std::string>& fragmentiert() const { return _schreiber->fragmentiert(); }
    const std::filesystem::path& videoURL() const { return _videoURL; }
    const std::optional<std::filesystem::path>& rohURL() const { return _rohURL; }

private:
    Aufnahme(std::filesystem::path videoURL, std::optional<std::filesystem::path> rohURL,
             std::shared_ptr<const Aufnahmeuhr> uhr, BeiBelegtem beiBelegtem);

    const std::filesystem::path _videoURL;
    const std::optional<std::filesystem::path> _rohURL;
    const std::shared_ptr<const Aufnahmeuhr> _uhr;
    const std::chrono::nanoseconds _beginn;
    const bool _warten;
    std::unique_ptr<VideoSchreiber> _schreiber;
    // Declared after the writer, so that its last pictures are drawn and handed back before the
    // writer goes: the writer encodes every frame reserved before it ends.
    std::optional<Zeichenfaeden> _faeden;
    // Live only: a converted recording is published when finished, and its caller may sync it.
    std::optional<Plattenabgleich> _abgleich;

    // Serialises `anhaengen` with `beenden`: no frame is drawn or written after the end.
    mutable std::mutex _sperre;
    std::optional<RohSchreiber> _roh;
    std::optional<std::string> _rohFehler;
    std::int64_t _letzteNummer = -1;
    std::int64_t _bilder = 0;
    // Shared with the drawing jobs, which may outlive a failed `anhaengen`.
    const std::shared_ptr<std::atomic<bool>> _zeichenFehler = std::make_shared<std::atomic<bool>>(false);
    bool _fertig = false;
};

} // namespace glimmwarte
