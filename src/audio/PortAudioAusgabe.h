#pragma once

#include "processing/Audioausgabe.h"

#include <memory>
#include <string>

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
    /// PortAudio's text for the error.
    std::string letzterFehler() const override { return _fehler; }
    void stoppen() override;

    /// Whether a stream is open.
    bool offen() const { return _strom != nullptr; }

private:
    struct StromSchliessen {
        void operator()(void* strom) const;
    };

    bool initialisieren();
    void beenden();
    /// Notes why the start failed and lets PortAudio go; gives false for `starten`.
    bool gescheitert(int fehler);

    bool _initialisiert = false;
    int _initialisierung = 0;
    std::string _fehler;
    // Outlives the stream: the stream's callback reads it until the stream is closed.
    std::unique_ptr<Rueckruf> _rueckruf;
    std::unique_ptr<void, StromSchliessen> _strom;
};

} // namespace glimmwarte
