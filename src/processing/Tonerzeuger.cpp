#include "processing/Tonerzeuger.h"

#include "processing/Klangzustand.h"

#include <utility>

namespace glimmwarte {

Tonerzeuger::Tonerzeuger(bool stumm, std::unique_ptr<Audioausgabe> motor)
    : _motor(std::move(motor)), _stumm(stumm) {}

void Tonerzeuger::starten() {
    if (_laeuft) {
        return;
    }
    _laeuft = true;
    if (_stumm || !_motor) {
        return;
    }
    const double geraet = _motor->geraeteRate();
    const float abtastrate = geraet > 0.0 ? static_cast<float>(geraet) : 48000.0f;
    Zustand* zustand = &_zustand;
    Klangzustand klang;
    klang.abtastrate = abtastrate;
    // The whole callback: one copy of the targets under the small lock, then the render rule.
    auto rueckruf = [zustand, klang](float* ausgabe, std::size_t n) mutable {
        float ziel;
        float lautstaerke;
        {
            std::lock_guard lock(zustand->sperre);
            ziel = zustand->ziel;
            lautstaerke = zustand->lautstaerke;
        }
        rendern(klang, ziel, lautstaerke, ausgabe, n);
    };
    _motor->starten(std::move(rueckruf), abtastrate);
}

void Tonerzeuger::stoppen() {
    if (!_laeuft) {
        return;
    }
    _laeuft = false;
    if (_stumm || !_motor) {
        return;
    }
    _motor->stoppen();
}

float Tonerzeuger::ziel() const {
    std::lock_guard lock(_zustand.sperre);
    return _zustand.ziel;
}

void Tonerzeuger::ziel(float hz) {
    std::lock_guard lock(_zustand.sperre);
    _zustand.ziel = hz;
}

float Tonerzeuger::lautstaerke() const {
    std::lock_guard lock(_zustand.sperre);
    return _zustand.lautstaerke;
}

void Tonerzeuger::lautstaerke(float wert) {
    std::lock_guard lock(_zustand.sperre);
    _zustand.lautstaerke = wert;
}

} // namespace glimmwarte
