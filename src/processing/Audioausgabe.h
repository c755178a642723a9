#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace glimmwarte {

/// The platform's audio output: one mono float32 stream driven by a render callback. The one real
/// implementation sits in `audio/`.
class Audioausgabe {
public:
    /// Fills `n` samples at `ausgabe` (which may be null: then nothing is written). Called on the
    /// real-time audio thread: must neither block nor allocate.
    using Rueckruf = std::function<void(float* ausgabe, std::size_t n)>;

    virtual ~Audioausgabe() = default;

    /// The sample rate of the default output device, or 0 when there is none or it is unknown.
    virtual double geraeteRate() = 0;
    /// Opens and starts a stream on the default output device. False when there is no device or it
    /// refuses; nothing is left open then.
    virtual bool starten(Rueckruf rueckruf, double abtastrate) = 0;
    /// Why the last start failed, in the audio system's words; empty when it did not fail or the
    /// output gives no reason.
    virtual std::string letzterFehler() const { return {}; }
    /// Stops and closes the stream, after which the callback is no longer called and released.
    /// Harmless when nothing runs.
    virtual void stoppen() = 0;
};

} // namespace glimmwarte
