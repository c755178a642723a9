#pragma once

#include "sources/Bildquelle.h"
#include "sources/Warteschlange.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace glimmwarte {

/// Plays a raw recording back as if it were the camera: frame 0, 1, …, n − 1, 0, … every 40 ms
/// on its own queue, for ever. The file is mapped, not read into memory, where that is possible.
class DateiQuelle final : public Bildquelle, public std::enable_shared_from_this<DateiQuelle> {
public:
    static constexpr std::chrono::milliseconds periode{40};

    /// Reads nothing yet.
    explicit DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr = systemUhr());
    ~DateiQuelle() override;

    /// `datei` with the file name before the first frame, or `keineKamera` when the path is not a
    /// readable regular file of at least one frame.
    void starten(Liefern liefern, Melden melden) override;
    /// Returns when a tick that was running has finished; no frame follows.
    void stoppen() override;

    const std::filesystem::path& url() const { return _url; }
    Warteschlange& warteschlange() { return _warteschlange; }

private:
    void anhalten();

    std::filesystem::path _url;
    Warteschlange _warteschlange;
    std::shared_ptr<Ereignisquelle> _takt;
    std::int64_t _nummer = 0; // touched on the queue only
};

} // namespace glimmwarte
