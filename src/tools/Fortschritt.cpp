/*
 * Rewrites one counter line by returning to its start with \r. A null _ziel means silence, whether
 * from construction or after beenden.
 */
#include "Fortschritt.h"

#include <iostream>
#include <unistd.h>

namespace glimmwarte {

Fortschritt::Fortschritt(std::int64_t gesamt)
    : Fortschritt(gesamt, ::isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr,
                  std::chrono::steady_clock::now) {}

Fortschritt::Fortschritt(std::int64_t gesamt, std::ostream* ziel, Uhr uhr)
    : _gesamt(gesamt), _ziel(ziel), _uhr(std::move(uhr)) {}

Fortschritt::~Fortschritt() {
    beenden();
}

void Fortschritt::melden(std::int64_t erledigt) {
    if (_ziel == nullptr) {
        return;
    }
    const auto jetzt = _uhr();
    const bool letztes = erledigt >= _gesamt;
    // With a report shown at 0 ms, one at 120 ms is dropped and one at 200 ms appears.
    if (_gezeigt && !letztes && jetzt - _zuletzt < abstand) {
        return;
    }
    *_ziel << "\rBild " << erledigt << " von " << _gesamt << std::flush;
    _gezeigt = true;
    _zuletzt = jetzt;
}

void Fortschritt::beenden() {
    if (_ziel != nullptr && _gezeigt) {
        *_ziel << '\n' << std::flush;
    }
    // Makes a second call, such as the destructor's, write nothing.
    _ziel = nullptr;
}

} // namespace glimmwarte
