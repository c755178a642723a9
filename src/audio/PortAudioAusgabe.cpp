#include "audio/PortAudioAusgabe.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

#include <mutex>
#include <utility>

namespace glimmwarte {

namespace {

void alsaSchweigt(const char*, int, const char*, int, const char*, ...) {}
void jackSchweigt(const char*) {}

// ALSA reports every missing card and plugin on stderr, and JACK every server it cannot reach,
// both while PortAudio enumerates devices. The application writes no log, so both are silenced
// once, before PortAudio is first initialised.
void stummSchalten() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        snd_lib_error_set_handler(alsaSchweigt);
        jack_set_error_function(jackSchweigt);
        jack_set_info_function(jackSchweigt);
    });
}

int rendernLassen(const void*, void* ausgabe, unsigned long n, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* nutzer) {
    (*static_cast<Audioausgabe::Rueckruf*>(nutzer))(static_cast<float*>(ausgabe), n);
    return paContinue;
}

} // namespace

void PortAudioAusgabe::StromSchliessen::operator()(void* strom) const {
    // Pa_StopStream returns only after the last callback has finished.
    Pa_StopStream(strom);
    Pa_CloseStream(strom);
}

PortAudioAusgabe::PortAudioAusgabe() = default;

PortAudioAusgabe::~PortAudioAusgabe() {
    stoppen();
}

bool PortAudioAusgabe::initialisieren() {
    if (!_initialisiert) {
        stummSchalten();
        _initialisierung = Pa_Initialize();
        _initialisiert = _initialisierung == paNoError;
    }
    return _initialisiert;
}

bool PortAudioAusgabe::gescheitert(int fehler) {
    _fehler = Pa_GetErrorText(fehler);
    beenden();
    return false;
}

void PortAudioAusgabe::beenden() {
    if (_initialisiert) {
        Pa_Terminate();
        _initialisiert = false;
    }
}

double PortAudioAusgabe::geraeteRate() {
    if (!initialisieren()) {
        return 0.0;
    }
    const PaDeviceIndex geraet = Pa_GetDefaultOutputDevice();
    if (geraet == paNoDevice) {
        return 0.0;
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(geraet);
    return info != nullptr && info->defaultSampleRate > 0.0 ? info->defaultSampleRate : 0.0;
}

bool PortAudioAusgabe::starten(Rueckruf rueckruf, double abtastrate) {
    // A running stream is replaced; PortAudio stays initialised from `geraeteRate`, so that the
    // devices are not enumerated twice for one start.
    _strom.reset();
    _rueckruf.reset();
    _fehler.clear();
    if (!initialisieren()) {
        return gescheitert(_initialisierung);
    }
    const PaDeviceIndex geraet = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = geraet == paNoDevice ? nullptr : Pa_GetDeviceInfo(geraet);
    if (info == nullptr) {
        return gescheitert(paDeviceUnavailable);
    }
    PaStreamParameters parameter{};
    parameter.device = geraet;
    parameter.channelCount = 1;
    parameter.sampleFormat = paFloat32;
    parameter.suggestedLatency = info->defaultLowOutputLatency;

    auto eigener = std::make_unique<Rueckruf>(std::move(rueckruf));
    PaStream* strom = nullptr;
    if (const PaError fehler =
            Pa_OpenStream(&strom, nullptr, &parameter, abtastrate, paFramesPerBufferUnspecified, paNoFlag,
                          rendernLassen, eigener.get());
        fehler != paNoError) {
        return gescheitert(fehler);
    }
    if (const PaError fehler = Pa_StartStream(strom); fehler != paNoError) {
        Pa_CloseStream(strom);
        return gescheitert(fehler);
    }
    _rueckruf = std::move(eigener);
    _strom.reset(strom);
    return true;
}

void PortAudioAusgabe::stoppen() {
    _strom.reset();
    _rueckruf.reset();
    beenden();
}

} // namespace glimmwarte
