#pragma once

#include "frames/Bytepuffer.h"
#include "frames/Rohdatei.h"
#include "sources/Abspielzustand.h"
#include "sources/Bildquelle.h"
#include "sources/Warteschlange.h"
#include "sources/Wiedergabestand.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace glimmwarte {

/// Plays a raw recording back as if it were the camera: frame 0, 1, …, n − 1, 0, … every 40 ms
/// on its own queue, in a loop unless the loop is switched off, when it stops on the last frame
/// (`beendet`). It can be paused, resumed and moved to any frame. The file is mapped, not read
/// into memory, where that is possible. `pruefen`, `beobachten`, `starten` and `stoppen` belong to
/// the main thread; `pausieren`, `fortsetzen`, `springen`, `schritt`, `schleife` and `zustand`
/// may be called from any thread: the first five are taken on the queue in the order they were
/// called, between the ticks; the first four do nothing before `starten` and after `stoppen`. A
/// source plays once: after `stoppen`, a new one is made for the next playback.
class DateiQuelle final : public Bildquelle, public std::enable_shared_from_this<DateiQuelle> {
public:
    static constexpr std::chrono::milliseconds periode{40};

    /// Called on the queue before each frame is delivered and after each change of state, with
    /// the new stand; `gesprungen` when the frame does not follow the one before it, because a
    /// jump or a step brought it.
    using Beobachten = std::function<void(const Wiedergabestand& stand, bool gesprungen)>;

    /// Reads nothing yet.
    explicit DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr = systemUhr());
    ~DateiQuelle() override;

    /// Loads the recording and checks it: `bereit` when it holds at least one whole frame,
    /// `gescheitert` with the reason otherwise. Only the first call reads; a playback plays what
    /// it read, so that a caller can check before it lets go of the source playing now.
    Abspielzustand pruefen();
    /// Before `starten`.
    void beobachten(Beobachten beobachter) { _beobachten = std::move(beobachter); }
    /// Checks first where `pruefen` was not called. Reports `datei` with the file name before the
    /// first frame, or `keineKamera` when the check failed.
    void starten(Liefern liefern, Melden melden) override;
    /// Returns when a tick or a request that was running has finished; no frame follows, and the
    /// recording is let go.
    void stoppen() override;

    /// Holds the frame shown; the clock goes on ticking, but no frame is delivered.
    void pausieren();
    /// Plays on from the frame after the one shown, at the next tick; after the end from frame 0.
    void fortsetzen();
    /// To frame `bild`, held to the file. While playing the next tick delivers it; while held it
    /// is delivered at once and playback stays paused.
    void springen(std::int64_t bild);
    /// `bilder` frames on (back when negative) from the one shown, held to the file: pauses, and
    /// delivers that frame at once.
    void schritt(std::int64_t bilder);
    /// On by default; may be set before `starten`.
    void schleife(bool an);

    Abspielzustand zustand() const;
    /// The number of whole frames; 0 until a check found the recording playable, and after
    /// `stoppen`. Main thread.
    std::int64_t bilder() const;
    const std::filesystem::path& url() const { return _url; }
    Warteschlange& warteschlange() { return _warteschlange; }

private:
    using Art = Abspielzustand::Art;

    void anhalten();
    /// Runs `anfrage` on the queue with the playing state, unless the source does not play (yet
    /// or any more).
    void anfragen(std::function<void(DateiQuelle&, Art)> anfrage);
    void ticken();
    /// Delivers frame `nummer` (0 … n − 1) in state `art`, after reporting it.
    void zeigen(std::int64_t nummer, Art art, bool gesprungen);
    void artSetzen(Art art);
    void standMelden(Art art, bool gesprungen) const;
    std::int64_t gehalten(std::int64_t bild) const;

    std::filesystem::path _url;
    Warteschlange _warteschlange;
    /// Guards `_zustand`, which the queue changes during playback.
    mutable std::mutex _sperre;
    Abspielzustand _zustand = Abspielzustand::ungeprueft();
    /// What `pruefen` read, until `starten` hands it to the playback.
    std::optional<Bytepuffer> _daten;
    std::shared_ptr<Ereignisquelle> _takt;
    Beobachten _beobachten;

    // Set by `starten` before anything runs on the queue; read there only.
    std::optional<Rohdatei> _datei;
    Liefern _liefern;
    // Touched on the queue only.
    std::int64_t _naechstes = 0;
    std::int64_t _gezeigt = -1;
    bool _schleife = true;
    bool _sprungOffen = false;
};

} // namespace glimmwarte
