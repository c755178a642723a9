#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

namespace glimmwarte {

/// "Bild k von n" on one line that overwrites itself, for the verbs that work through many frames.
/// Shown only on a terminal, at most every 200 ms besides the first and the last frame; the line
/// ends with a newline at `beenden` or on destruction, so that a message after it starts clean.
class Fortschritt {
public:
    using Uhr = std::function<std::chrono::steady_clock::time_point()>;

    /// On standard error when it is a terminal, otherwise silent.
    explicit Fortschritt(std::int64_t gesamt);
    /// Into `ziel` (nullptr: silent), timed by `uhr`.
    Fortschritt(std::int64_t gesamt, std::ostream* ziel, Uhr uhr);
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;
    ~Fortschritt();

    /// `erledigt` of the frames are done.
    void melden(std::int64_t erledigt);
    /// Ends the line when anything was shown; later reports show nothing.
    void beenden();

    static constexpr std::chrono::milliseconds abstand{200};

private:
    std::int64_t _gesamt;
    std::ostream* _ziel;
    Uhr _uhr;
    bool _gezeigt = false;
    std::chrono::steady_clock::time_point _zuletzt;
};

} // namespace glimmwarte
