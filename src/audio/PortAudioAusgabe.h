#pragma once

#include "processing/Audioausgabe.h"

#include <memory>

namespace glimmwarte {

/// The audio output on PortAudio: a callback stream, mono float32, on the default output device.
/// PortAudio is initialised on first use and terminated again by `stoppen`, so that every start
/// sees the devices present at that moment. ALSA and JACK print nothing while it works.
class PortAudioAusgabe final : public Audioausgabe {
public:
    PortAudioAusgabe();
    ~PortAudioAusgabe() override;
    PortAudioAusgabe(const PortAudioAusgabe&) = delete;
    PortAudioAusgabe& operator=(const PortAudioAusgabe&) = delete;

    double geraeteRate() override;
    bool starten(Rueckruf rueckruf, double abtastrate) override;
    void stoppen() override;

    /// Whether a stream is open.
    bool offen() const { return _strom != nullptr; }

private:
    struct StromSchliessen {
        void operator()(void* strom) const;
    };

    bool initialisieren();
    void beenden();

    bool _initialisiert = false;
    // Outlives the stream: the stream's callback reads it until the stream is closed.
    std::unique_ptr<Rueckruf> _rueckruf;
    std::unique_ptr<void, StromSchliessen> _strom;
};

} // namespace glimmwarte
