#include "DateiQuelle.h"

#include "frames/Rohdatei.h"
#include "sources/Abbildung.h"

#include <cerrno>
#include <stdexcept>

namespace glimmwarte {

namespace {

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

} // namespace

DateiQuelle::DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr)
    : _url(std::move(url)), _warteschlange(GLIMMWARTE_APP_ID ".datei", std::move(uhr)) {}

DateiQuelle::~DateiQuelle() {
    anhalten();
}

Abspielzustand DateiQuelle::pruefen() {
    if (_zustand.art() != Abspielzustand::Art::ungeprueft) {
        return _zustand;
    }
    int fehlernummer = 0;
    auto daten = dateiLaden(_url, Laden::abbildenWoMoeglich, &fehlernummer);
    if (!daten) {
        _zustand = Abspielzustand::gescheitert(ladefehler(fehlernummer));
    } else if (daten->size() == 0) {
        _zustand = Abspielzustand::gescheitert({Dateifehler::Art::leer});
    } else if (daten->size() < static_cast<std::size_t>(HikBild::rohBytes)) {
        _zustand = Abspielzustand::gescheitert({Dateifehler::Art::keinGanzesBild});
    } else {
        _daten = std::move(daten);
        _zustand = Abspielzustand::bereit();
    }
    return _zustand;
}

void DateiQuelle::starten(Liefern liefern, Melden melden) {
    const std::weak_ptr<DateiQuelle> schwach = weak_from_this();
    if (schwach.expired()) {
        throw std::logic_error("DateiQuelle muss einem std::shared_ptr gehören");
    }
    if (pruefen().art() != Abspielzustand::Art::bereit) {
        melden(QuellenZustand::keineKamera());
        return;
    }
    melden(QuellenZustand::datei(_url.filename().string()));

    // The tick owns the recording; it goes with the timer.
    auto tick = [schwach, datei = Rohdatei(std::move(*_daten)), liefern = std::move(liefern)] {
        const auto selbst = schwach.lock();
        if (!selbst) {
            return;
        }
        if (auto bild = datei.bild(selbst->_nummer)) {
            ++selbst->_nummer;
            liefern(*bild);
        }
    };
    _daten.reset();
    _zustand = Abspielzustand::spielt();
    _takt = _warteschlange.zeitgeber(_warteschlange.uhr().jetzt(), periode, std::move(tick));
}

void DateiQuelle::stoppen() {
    anhalten();
    if (_zustand.art() != Abspielzustand::Art::gescheitert) {
        _zustand = Abspielzustand::gestoppt();
    }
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

} // namespace glimmwarte
