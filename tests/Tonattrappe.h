#pragma once

#include "processing/Audioausgabe.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glimmwarte::test {

/// What the stand-in for the sound card saw: every call, and the render callback, which a test
/// then calls as the audio thread would.
struct Tonprotokoll {
    int rateFragen = 0;
    int starts = 0;
    int stopps = 0;
    double rate = 0.0;
    Audioausgabe::Rueckruf rueckruf;
    /// While set, every start fails for this reason.
    std::optional<std::string> ablehnung;

    /// `n` samples from the callback.
    std::vector<float> abrufen(std::size_t n) {
        std::vector<float> puffer(n);
        rueckruf(puffer.data(), n);
        return puffer;
    }
    /// The loudest of `n` samples.
    float spitze(std::size_t n) {
        float groesste = 0.0f;
        for (const float v : abrufen(n)) {
            groesste = std::max(groesste, std::fabs(v));
        }
        return groesste;
    }
};

/// The sound card: reports `geraet` as its rate and starts unless the protocol holds a refusal.
class Tonattrappe final : public Audioausgabe {
public:
    explicit Tonattrappe(std::shared_ptr<Tonprotokoll> p, double geraet = 48000.0)
        : _p(std::move(p)), _geraet(geraet) {}
    double geraeteRate() override {
        ++_p->rateFragen;
        return _geraet;
    }
    bool starten(Rueckruf rueckruf, double abtastrate) override {
        ++_p->starts;
        _p->rate = abtastrate;
        if (_p->ablehnung) {
            return false;
        }
        _p->rueckruf = std::move(rueckruf);
        return true;
    }
    std::string letzterFehler() const override { return _p->ablehnung.value_or(std::string()); }
    void stoppen() override {
        ++_p->stopps;
        _p->rueckruf = nullptr;
    }

private:
    std::shared_ptr<Tonprotokoll> _p;
    double _geraet;
};

} // namespace glimmwarte::test
