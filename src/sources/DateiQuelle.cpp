#include "DateiQuelle.h"

#include "frames/Rohdatei.h"
#include "sources/Abbildung.h"

#include <stdexcept>

namespace glimmwarte {

DateiQuelle::DateiQuelle(std::filesystem::path url, std::shared_ptr<Uhr> uhr)
    : _url(std::move(url)), _warteschlange(GLIMMWARTE_APP_ID ".datei", std::move(uhr)) {}

DateiQuelle::~DateiQuelle() {
    anhalten();
}

void DateiQuelle::starten(Liefern liefern, Melden melden) {
    const std::weak_ptr<DateiQuelle> schwach = weak_from_this();
    if (schwach.expired()) {
        throw std::logic_error("DateiQuelle muss einem std::shared_ptr gehören");
    }
    auto daten = dateiLaden(_url);
    if (!daten || daten->size() < static_cast<std::size_t>(HikBild::rohBytes)) {
        melden(QuellenZustand::keineKamera());
        return;
    }
    melden(QuellenZustand::datei(_url.filename().string()));

    // The tick owns the recording; it goes with the timer.
    auto tick = [schwach, datei = Rohdatei(std::move(*daten)), liefern = std::move(liefern)] {
        const auto selbst = schwach.lock();
        if (!selbst) {
            return;
        }
        if (auto bild = datei.bild(selbst->_nummer)) {
            ++selbst->_nummer;
            liefern(*bild);
        }
    };
    _takt = _warteschlange.zeitgeber(_warteschlange.uhr().jetzt(), periode, std::move(tick));
}

void DateiQuelle::stoppen() {
    anhalten();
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
