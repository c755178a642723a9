#pragma once

#include "frames/Bytepuffer.h"
#include "sources/Abspielzustand.h"
#include "sources/Bildquelle.h"
#include "sources/Warteschlange.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace glimmwarte {

/// Plays a raw recording back as if it were the camera: frame 0, 1, …, n − 1, 0, … every 40 ms
/// on its own queue, for ever. The file is mapped, not read into memory, where that is possible.
/// `pruefen`, `starten`, `stoppen` and `zustand` belong to the main thread. A source plays once:
/// after `stoppen`, a new one is made for the next playback.
class DateiQuelle final : public Bildquelle, public std::enable_shared_from_this<DateiQuelle> {
public:
    static constexpr std::chrono::milliseconds periode{40};

    /// Reads nothing yet.
    explicit DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr = systemUhr());
    ~DateiQuelle() override;

    /// Loads the recording and checks it: `bereit` when it holds at least one whole frame,
    /// `gescheitert` with the reason otherwise. Only the first call reads; a playback plays what
    /// it read, so that a caller can check before it lets go of the source playing now.
    Abspielzustand pruefen();
    /// Checks first where `pruefen` was not called. Reports `datei` with the file name before the
    /// first frame, or `keineKamera` when the check failed.
    void starten(Liefern liefern, Melden melden) override;
    /// Returns when a tick that was running has finished; no frame follows.
    void stoppen() override;

    Abspielzustand zustand() const { return _zustand; }
    const std::filesystem::path& url() const { return _url; }
    Warteschlange& warteschlange() { return _warteschlange; }

private:
    void anhalten();

    std::filesystem::path _url;
    Warteschlange _warteschlange;
    Abspielzustand _zustand = Abspielzustand::ungeprueft();
    /// What `pruefen` read, until `starten` hands it to the clock.
    std::optional<Bytepuffer> _daten;
    std::shared_ptr<Ereignisquelle> _takt;
    std::int64_t _nummer = 0; // touched on the queue only
};

} // namespace glimmwarte
