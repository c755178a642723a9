#pragma once

#include "processing/Audioausgabe.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace glimmwarte {

/// Plays a sine whose pitch and loudness glide toward the latest targets. The pipeline sets `ziel`
/// once per frame, the studio sets `lautstaerke` and starts and stops it from the main thread. A
/// muted generator keeps its targets and flips `laeuft`, but never touches its audio output.
class Tonerzeuger {
public:
    /// `motor` may be null for a generator that is only ever muted.
    Tonerzeuger(bool stumm, std::unique_ptr<Audioausgabe> motor);
    Tonerzeuger(const Tonerzeuger&) = delete;
    Tonerzeuger& operator=(const Tonerzeuger&) = delete;

    /// Each start with sound renders from a fresh state. Gives the output's reason when it could
    /// not start; the generator counts as running all the same, and `stoppen` cleans up as usual.
    std::optional<std::string> starten();
    void stoppen();

    bool laeuft() const { return _laeuft; }
    bool stumm() const { return _stumm; }

    /// Target frequency in Hz (initially 440).
    float ziel() const;
    void ziel(float hz);
    /// Target amplitude (initially 0.25); the caller keeps it within 0 … 1.
    float lautstaerke() const;
    void lautstaerke(float wert);

private:
    // The audio thread reads these without ever waiting for another thread.
    static_assert(std::atomic<float>::is_always_lock_free);
    struct Zustand {
        std::atomic<float> ziel{440.0f};
        std::atomic<float> lautstaerke{0.25f};
    };

    // Declared before the output so that it outlives a stream still running at destruction.
    Zustand _zustand;
    std::unique_ptr<Audioausgabe> _motor;
    bool _laeuft = false;
    const bool _stumm;
};

} // namespace glimmwarte
