#include "Verarbeiter.h"

#include "processing/Zeichner.h"

#include <cstdio>

namespace glimmwarte {

std::shared_ptr<Verarbeiter> Verarbeiter::erzeugen(Poster poster, Uebersetzer uebersetzen) {
    return std::shared_ptr<Verarbeiter>(new Verarbeiter(std::move(poster), std::move(uebersetzen)));
}

Verarbeiter::Verarbeiter(Poster poster, Uebersetzer uebersetzen)
    : _poster(std::move(poster)), _uebersetzen(std::move(uebersetzen)) {}

std::string Verarbeiter::text(std::string_view wort) const {
    return _uebersetzen ? _uebersetzen(wort) : std::string(wort);
}

void Verarbeiter::verarbeiten(const HikBild& bild) {
    // 1. The settings, the line and the crosshair for the whole frame, and the pending requests.
    const Schnappschuss s = schnappschuss();
    const Darstellung& d = s.darstellung;

    // 2. New difference reference, if one was wanted: part of the difference road.
    // 3. New stack, if one was wanted: part of the stacking road.

    // 4. The plain frame's markers, range and values.
    Lauf lauf = vorgaben(bild, s);

    // 5. The difference road, then the stacking road, may replace the defaults here. Until they
    //    exist every frame takes the plain road, which changes nothing.

    // 6. The frame picture, unless a road made a bitmap. Without one the frame is dropped.
    if (!lauf.bitmap) {
        lauf.bitmap = Zeichner::bild(bild, d);
        if (!lauf.bitmap) {
            return;
        }
    }

    // 7. Waterfall row and bitmap: part of the waterfall stage.
    // 8. Heat tone and the crosshair it sounds: part of the tone stage.

    // 9. The display image; the line only while the waterfall tool is on.
    Anzeigebild anzeige{std::move(*lauf.bitmap),
                        lauf.warm,
                        lauf.kalt,
                        std::move(lauf.warmText),
                        std::move(lauf.kaltText),
                        lauf.fadenkreuz,
                        d.wasserfall ? std::optional<Linienzug>(s.linie) : std::nullopt,
                        std::move(lauf.hinweis)};

    // 10. Publish in one hold. The previous frame's values change places with the new ones, so
    //     that they are freed after the lock was released.
    std::optional<HikBild> letztes = bild;
    std::optional<Anzeigebild> veroeffentlicht = anzeige;
    std::optional<Aktuell> aktuell = Aktuell{std::move(lauf.werte), lauf.lo, lauf.hi, lauf.differenzGezeigt};
    std::shared_ptr<Aufnehmer> aufnehmer;
    {
        std::lock_guard lock(sperre);
        _letztes.swap(letztes);
        _anzeige.swap(veroeffentlicht);
        ++_zaehler;
        _aktuell.swap(aktuell);
        aufnehmer = _aufnahme;
    }

    // 11. The recorder works on this thread, after the lock was released.
    if (aufnehmer) {
        aufnehmer->anhaengen(anzeige, bild, d);
    }

    // 12. Hand the images to the views on the main thread.
    zeigen(std::move(anzeige), d, std::move(lauf.wasserfallBild));
}

Verarbeiter::Schnappschuss Verarbeiter::schnappschuss() {
    std::lock_guard lock(sperre);
    Schnappschuss s{_darstellung, _linie, _fadenkreuz, bezugNeuGewuenscht, staplerNeuGewuenscht};
    bezugNeuGewuenscht = false;
    staplerNeuGewuenscht = false;
    return s;
}

Verarbeiter::Lauf Verarbeiter::vorgaben(const HikBild& bild, const Schnappschuss& s) const {
    Lauf lauf;
    lauf.warm = bild.heiss();
    lauf.kalt = bild.kalt();
    lauf.warmText = text("warm");
    lauf.kaltText = text("kalt");
    const bool strecken = s.darstellung.strecken;
    lauf.lo = static_cast<float>(strecken ? bild.unten() : bild.minimum());
    lauf.hi = static_cast<float>(strecken ? bild.oben() : bild.maximum());
    lauf.werte = Wertebild(bild);
    return lauf;
}

void Verarbeiter::zeigen(Anzeigebild anzeige, const Darstellung& d, std::optional<Bitmap> wasserfallBild) {
    if (!_poster) {
        return;
    }
    _poster([schwach = weak_from_this(), anzeige = std::move(anzeige), d,
             wasserfallBild = std::move(wasserfallBild)] {
        if (auto v = schwach.lock()) {
            if (auto a = v->_ansicht.lock()) {
                a->zeigen(anzeige, d);
            }
        }
        if (!d.wasserfall) {
            return;
        }
        if (auto v = schwach.lock()) {
            if (auto w = v->_wasserfallAnsicht.lock()) {
                w->zeigen(wasserfallBild);
            }
        }
    });
}

Darstellung Verarbeiter::darstellung() const {
    std::lock_guard lock(sperre);
    return _darstellung;
}

void Verarbeiter::darstellung(const Darstellung& neu) {
    std::lock_guard lock(sperre);
    if (neu.differenz != _darstellung.differenz) {
        bezugNeuGewuenscht = true;
    }
    if (neu.superres != _darstellung.superres) {
        staplerNeuGewuenscht = true;
    }
    _darstellung = neu;
}

void Verarbeiter::fadenkreuz(std::optional<Punkt> punkt) {
    std::lock_guard lock(sperre);
    _fadenkreuz = punkt;
}

void Verarbeiter::linie(Linienzug linie) {
    std::lock_guard lock(sperre);
    _linie = linie;
}

void Verarbeiter::neuerBezug() {
    std::lock_guard lock(sperre);
    bezugNeuGewuenscht = true;
}

std::shared_ptr<Aufnehmer> Verarbeiter::aufnahme() const {
    std::lock_guard lock(sperre);
    return _aufnahme;
}

void Verarbeiter::aufnahme(std::shared_ptr<Aufnehmer> aufnehmer) {
    std::lock_guard lock(sperre);
    _aufnahme = std::move(aufnehmer);
}

std::optional<HikBild> Verarbeiter::letztes() const {
    std::lock_guard lock(sperre);
    return _letztes;
}

std::optional<Anzeigebild> Verarbeiter::anzeige() const {
    std::lock_guard lock(sperre);
    return _anzeige;
}

std::int64_t Verarbeiter::zaehler() {
    std::lock_guard lock(sperre);
    const std::int64_t n = _zaehler;
    _zaehler = 0;
    return n;
}

bool Verarbeiter::differenzBereit() const {
    std::lock_guard lock(sperre);
    return _differenz != nullptr;
}

Auskunft Verarbeiter::auskunft(Punkt p) const {
    std::optional<Aktuell> aktuell;
    {
        std::lock_guard lock(sperre);
        aktuell = _aktuell;
    }
    if (!aktuell || p.x < 0 || p.x > 255 || p.y < 0 || p.y > 191) {
        return {};
    }
    const float v = aktuell->werte.wert(static_cast<std::size_t>(p.y * 256 + p.x));
    float d = aktuell->hi - aktuell->lo;
    if (d <= 0.001f) {
        d = 0.001f;
    }
    float stufe = (v - aktuell->lo) / d;
    if (!(stufe > 0.0f)) {
        stufe = 0.0f;
    } else if (stufe > 1.0f) {
        stufe = 1.0f;
    }
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, aktuell->differenz ? "%+.0f" : "%.0f", static_cast<double>(v));
    return {static_cast<double>(stufe), std::string(puffer)};
}

void Verarbeiter::ansicht(std::weak_ptr<Bildempfaenger> empfaenger) {
    _ansicht = std::move(empfaenger);
}

void Verarbeiter::wasserfallAnsicht(std::weak_ptr<Wasserfallempfaenger> empfaenger) {
    _wasserfallAnsicht = std::move(empfaenger);
}

} // namespace glimmwarte
