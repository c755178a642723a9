/*
 * Feeds a target pitch and a volume to an audio engine. The setters store both values atomically,
 * and the callback that `starten` hands to the engine loads them anew for each buffer, so changes
 * take effect while the tone runs. `starten` and `stoppen` pair up through `_laeuft`; when muted
 * or without an engine they only switch that flag.
 */
#include "processing/Tonerzeuger.h"

#include "processing/Klangzustand.h"

#include <utility>

namespace glimmwarte {

Tonerzeuger::Tonerzeuger(bool stumm, std::unique_ptr<Audioausgabe> motor)
    : _motor(std::move(motor)), _stumm(stumm) {}

std::optional<std::string> Tonerzeuger::starten() {
    if (_laeuft) {
        return std::nullopt;
    }
    _laeuft = true;
    if (_stumm || !_motor) {
        return std::nullopt;
    }
    const double geraet = _motor->geraeteRate();
    const float abtastrate = geraet > 0.0 ? static_cast<float>(geraet) : 48000.0f;
    // The callback keeps this raw pointer, so the object must stay in place until the engine has
    // stopped calling.
    Zustand* zustand = &_zustand;
    // Copied into the callback, which carries it from buffer to buffer; each start begins with a
    // new one.
    Klangzustand klang;
    klang.abtastrate = abtastrate;
    // The whole callback: the latest targets, then the render rule. Each target is a value of
    // its own, so reading the two apart is as good as together.
    auto rueckruf = [zustand, klang](float* ausgabe, std::size_t n) mutable {
        rendern(klang, zustand->ziel.load(std::memory_order_relaxed),
                zustand->lautstaerke.load(std::memory_order_relaxed), ausgabe, n);
    };
    if (!_motor->starten(std::move(rueckruf), abtastrate)) {
        return _motor->letzterFehler();
    }
    return std::nullopt;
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
    return _zustand.ziel.load(std::memory_order_relaxed);
}

void Tonerzeuger::ziel(float hz) {
    _zustand.ziel.store(hz, std::memory_order_relaxed);
}

float Tonerzeuger::lautstaerke() const {
    return _zustand.lautstaerke.load(std::memory_order_relaxed);
}

void Tonerzeuger::lautstaerke(float wert) {
    _zustand.lautstaerke.store(wert, std::memory_order_relaxed);
}

} // namespace glimmwarte
