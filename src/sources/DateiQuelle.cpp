/*
 * Plays a recording from a timer on a serial queue. `pruefen` loads the bytes, `starten` turns
 * them into frames and starts the timer, and a tick in the playing state shows the next frame
 * through `zeigen`. Requests from outside go onto the same queue, so the frame counters need no
 * lock; the state is also read from other threads and sits behind `_sperre`. `stoppen` marks the
 * state first, then waits for the queue, and only then drops the recording and the callbacks.
 */
#include "DateiQuelle.h"

#include "sources/Abbildung.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace glimmwarte {

namespace {

// Only `unlesbar` keeps the number: EACCES becomes {unlesbar, EACCES}, while ENOENT becomes
// `fehlt` with 0.
Dateifehler ladefehler(int fehlernummer) {
    switch (fehlernummer) {
    case ENOENT:
    case ENOTDIR:
        return {Dateifehler::Art::fehlt};
    case EINVAL: // what the loader gives for anything but a regular file
        return {Dateifehler::Art::keineDatei};
    default:
        return {Dateifehler::Art::unlesbar, fehlernummer};
    }
}

// Paused and ended count as playing, since requests still have a frame to work from.
bool spielend(Abspielzustand::Art art) {
    return art == Abspielzustand::Art::spielt || Abspielzustand::haelt(art);
}

} // namespace

DateiQuelle::DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr)
    : _url(std::move(url)), _warteschlange(GLIMMWARTE_APP_ID ".datei", std::move(uhr)) {}

DateiQuelle::~DateiQuelle() {
    anhalten();
}

Abspielzustand DateiQuelle::zustand() const {
    std::lock_guard lock(_sperre);
    return _zustand;
}

// Until the start the count comes from the loaded bytes, rounded down: two and a half frames'
// worth gives 2.
std::int64_t DateiQuelle::bilder() const {
    if (_datei) {
        return _datei->anzahl();
    }
    return _daten ? static_cast<std::int64_t>(_daten->size() / HikBild::rohBytes) : 0;
}

Abspielzustand DateiQuelle::pruefen() {
    // A failure is kept like a success, so a later call returns the same reason without touching
    // the file.
    if (const Abspielzustand z = zustand(); z.art() != Art::ungeprueft) {
        return z;
    }
    int fehlernummer = 0;
    auto daten = dateiLaden(_url, Laden::abbildenWoMoeglich, &fehlernummer);
    Abspielzustand z = Abspielzustand::bereit();
    if (!daten) {
        z = Abspielzustand::gescheitert(ladefehler(fehlernummer));
    } else if (daten->size() == 0) {
        z = Abspielzustand::gescheitert({Dateifehler::Art::leer});
    } else if (daten->size() < static_cast<std::size_t>(HikBild::rohBytes)) {
        z = Abspielzustand::gescheitert({Dateifehler::Art::keinGanzesBild});
    } else {
        _daten = std::move(daten);
    }
    // Taken only now, so that a thread asking for the state does not wait for the disk.
    std::lock_guard lock(_sperre);
    _zustand = z;
    return z;
}

void DateiQuelle::starten(Liefern liefern, Melden melden) {
    // Without a shared owner the weak reference in the timer could never be locked, and no frame
    // would ever come.
    if (weak_from_this().expired()) {
        throw std::logic_error("DateiQuelle muss einem std::shared_ptr gehören");
    }
    // A second start ends here too, since the state is no longer `bereit`.
    if (pruefen().art() != Art::bereit) {
        melden(QuellenZustand::keineKamera());
        return;
    }
    melden(QuellenZustand::datei(_url.filename().string()));

    _datei.emplace(std::move(*_daten));
    _daten.reset();
    _liefern = std::move(liefern);
    {
        // Comes after the recording and the callback are in place: requests already queued do
        // nothing until the state says it plays, and then use both.
        std::lock_guard lock(_sperre);
        _zustand = Abspielzustand::spielt();
    }
    // The tick runs for as long as the source plays, paused or not, so that resuming keeps the
    // frames on their 40 ms grid.
    _takt = _warteschlange.zeitgeber(_warteschlange.uhr().jetzt(), periode, [schwach = weak_from_this()] {
        // The timer does not keep the source alive, but the lock holds it for the length of a
        // tick. If that is the last owner, the destructor runs on this queue.
        if (const auto selbst = schwach.lock()) {
            selbst->ticken();
        }
    });
}

void DateiQuelle::stoppen() {
    {
        // First, so that a request that starts from now on finds it and does nothing; those that
        // started before are waited for.
        std::lock_guard lock(_sperre);
        // A failed source keeps its reason for whoever asks after the stop.
        if (_zustand.art() != Art::gescheitert) {
            _zustand = Abspielzustand::gestoppt();
        }
    }
    anhalten();
    // Nothing on the queue touches them any more: the recording and the callbacks go now, as
    // they would with the clock.
    _datei.reset();
    _liefern = nullptr;
    _beobachten = nullptr;
}

void DateiQuelle::anhalten() {
    if (_takt) {
        _takt->abbrechen();
        _takt.reset();
    }
    // Waits for a running tick; from the queue itself (the last owner let go inside a tick)
    // there is nothing to wait for.
    if (!_warteschlange.aufDieserSchlange()) {
        _warteschlange.sync([] {});
    }
}

void DateiQuelle::anfragen(std::function<void(DateiQuelle&, Art)> anfrage) {
    _warteschlange.async([schwach = weak_from_this(), anfrage = std::move(anfrage)] {
        const auto selbst = schwach.lock();
        if (!selbst) {
            return;
        }
        // The state is read when the request runs, not when it was made, so a step queued behind a
        // pause finds `pausiert`.
        if (const Art art = selbst->zustand().art(); spielend(art)) {
            anfrage(*selbst, art);
        }
    });
}

void DateiQuelle::pausieren() {
    anfragen([](DateiQuelle& q, Art art) {
        if (art == Art::spielt) {
            q.artSetzen(Art::pausiert);
            q.standMelden(Art::pausiert, false);
        }
    });
}

void DateiQuelle::fortsetzen() {
    anfragen([](DateiQuelle& q, Art art) {
        if (art == Art::spielt) {
            return;
        }
        if (art == Art::beendet) {
            q._naechstes = 0;
        }
        q.artSetzen(Art::spielt);
        q.standMelden(Art::spielt, false);
    });
}

void DateiQuelle::springen(std::int64_t bild) {
    anfragen([bild](DateiQuelle& q, Art art) {
        const std::int64_t ziel = q.gehalten(bild);
        if (art == Art::spielt) {
            // With frame 5 shown and 6 due, a jump to 6 changes nothing; a jump to 20 moves the
            // counter, and the next tick marks the frame as jumped to.
            if (ziel != q._naechstes) {
                q._naechstes = ziel;
                q._sprungOffen = true;
            }
        } else if (ziel != q._gezeigt) {
            // Held on frame 5, going to 6 simply follows on, while going to 9 is reported as a
            // jump.
            q.zeigen(ziel, Art::pausiert, ziel != q._gezeigt + 1);
        }
    });
}

void DateiQuelle::schritt(std::int64_t bilder) {
    anfragen([bilder](DateiQuelle& q, Art art) {
        // Before the first frame `_gezeigt` is −1 and counts as 0, so a step of 1 leads to frame
        // 1. Of ten frames, 3 on from frame 8 stops at 9.
        const std::int64_t ziel = q.gehalten(std::max<std::int64_t>(q._gezeigt, 0) + bilder);
        if (ziel != q._gezeigt) {
            q.zeigen(ziel, Art::pausiert, ziel != q._gezeigt + 1);
        } else if (art == Art::spielt) {
            // No other frame to go to, as at either end of the file, but a step pauses all the
            // same.
            q.artSetzen(Art::pausiert);
            q.standMelden(Art::pausiert, false);
        }
    });
}

// Does not go through `anfragen`, which would drop a setting made before the start.
void DateiQuelle::schleife(bool an) {
    _warteschlange.async([schwach = weak_from_this(), an] {
        if (const auto selbst = schwach.lock()) {
            selbst->_schleife = an;
        }
    });
}

void DateiQuelle::ticken() {
    if (zustand().art() != Art::spielt) {
        return;
    }
    const std::int64_t nummer = _naechstes;
    const bool letztes = nummer == _datei->anzahl() - 1;
    const bool gesprungen = _sprungOffen;
    _sprungOffen = false;
    // Of three frames, frame 2 ends the playback with the loop off; with it on the state stays
    // `spielt` and frame 0 follows.
    zeigen(nummer, letztes && !_schleife ? Art::beendet : Art::spielt, gesprungen);
}

void DateiQuelle::zeigen(std::int64_t nummer, Art art, bool gesprungen) {
    auto bild = _datei->bild(nummer);
    if (!bild) {
        return;
    }
    _gezeigt = nummer;
    // A step can overtake a jump still waiting for its tick; the mark must not stick to the frame
    // after it.
    _sprungOffen = false;
    // Wraps at the end: after frame 2 of three comes 0.
    _naechstes = (nummer + 1) % _datei->anzahl();
    artSetzen(art);
    standMelden(art, gesprungen);
    _liefern(*bild);
}

void DateiQuelle::artSetzen(Art art) {
    std::lock_guard lock(_sperre);
    // A source stopping meanwhile keeps its state.
    if (spielend(_zustand.art())) {
        _zustand = art == Art::spielt     ? Abspielzustand::spielt()
                   : art == Art::pausiert ? Abspielzustand::pausiert()
                                          : Abspielzustand::beendet();
    }
}

void DateiQuelle::standMelden(Art art, bool gesprungen) const {
    if (_beobachten) {
        // A pause can come before the first tick, with `_gezeigt` still −1; it is reported as
        // frame 0.
        _beobachten({std::max<std::int64_t>(_gezeigt, 0), _datei->anzahl(), art}, gesprungen);
    }
}

std::int64_t DateiQuelle::gehalten(std::int64_t bild) const {
    // `clamp` needs an upper bound no lower than 0, which holds because `pruefen` refuses a
    // recording without a whole frame.
    return std::clamp<std::int64_t>(bild, 0, _datei->anzahl() - 1);
}

} // namespace glimmwarte
