#include "Verarbeiter.h"

#include "processing/Differenz.h"
#include "processing/DifferenzPalette.h"
#include "processing/Einfaerben.h"
#include "processing/Linie.h"
#include "processing/Ordnungswert.h"
#include "processing/WaermeTon.h"
#include "processing/Zeichner.h"

#include <algorithm>
#include <cstdio>

namespace glimmwarte {

namespace {

// Where `v` lies in the display range lo … hi, held to 0 … 1; a range of 0.001 or less counts as
// 0.001. The readout and the heat tone share it.
float stufeIn(float v, float lo, float hi) {
    float d = hi - lo;
    if (d <= 0.001f) {
        d = 0.001f;
    }
    const float stufe = (v - lo) / d;
    if (!(stufe > 0.0f)) {
        return 0.0f;
    }
    return stufe > 1.0f ? 1.0f : stufe;
}

// Held to the 256 × 192 value image.
Punkt imBild(Punkt p) {
    return {std::clamp<std::int64_t>(p.x, 0, 255), std::clamp<std::int64_t>(p.y, 0, 191)};
}

} // namespace

std::shared_ptr<Verarbeiter> Verarbeiter::erzeugen(Poster poster, Uebersetzer uebersetzen) {
    return std::shared_ptr<Verarbeiter>(new Verarbeiter(std::move(poster), std::move(uebersetzen)));
}

Verarbeiter::Verarbeiter(Poster poster, Uebersetzer uebersetzen)
    : _poster(std::move(poster)), _uebersetzen(std::move(uebersetzen)) {}

std::string Verarbeiter::text(std::string_view wort) const {
    return _uebersetzen ? _uebersetzen(wort) : std::string(wort);
}

void Verarbeiter::verarbeiten(const HikBild& bild) {
    std::lock_guard lauf(laufSperre);
    laufen(bild, false);
}

void Verarbeiter::nochmal() {
    std::lock_guard lauf(laufSperre);
    // Only runs change the frame, and none runs meanwhile.
    if (const std::optional<HikBild> bild = letztes()) {
        laufen(*bild, true);
    }
}

void Verarbeiter::laufen(const HikBild& bild, bool nochmal) {
    // 1. The settings, the line and the crosshair for the whole frame, and the pending requests.
    const Schnappschuss s = schnappschuss(nochmal);
    const Darstellung& d = s.darstellung;

    // 2. New difference reference, if one was wanted.
    if (s.bezugNeu) {
        neuerBezugAnfangen();
    }
    // 3. New stack and new waterfall, if they were wanted.
    if (s.staplerNeu) {
        stapler.zuruecksetzen();
    }
    if (s.wasserfallNeu) {
        wasserfallLeeren();
    }

    // 4. The plain frame's markers, range and values.
    Lauf lauf = vorgaben(bild, s);

    // 5. The road: difference first, then stacking; otherwise the plain road changes nothing.
    if (d.differenz) {
        differenzWeg(bild, s, lauf);
    } else if (d.superres) {
        stapelWeg(bild, s, lauf);
    }

    // 6. The frame picture, unless a road made a bitmap. Without one the frame is dropped.
    if (!lauf.bitmap) {
        lauf.bitmap = Zeichner::bild(bild, d);
        if (!lauf.bitmap) {
            return;
        }
    }

    // 7. Waterfall row and bitmap.
    wasserfallStufe(s, lauf);
    // 8. Heat tone and the crosshair it sounds.
    tonStufe(s, lauf);

    // 9. The display image; the line only while the waterfall tool is on.
    Anzeigebild anzeige{std::move(*lauf.bitmap),
                        lauf.warm,
                        lauf.kalt,
                        std::move(lauf.warmText),
                        std::move(lauf.kaltText),
                        lauf.fadenkreuz,
                        d.wasserfall ? std::optional<Linienzug>(s.linie) : std::nullopt,
                        std::move(lauf.hinweis)};
    anzeige.skalaVon = lauf.lo;
    anzeige.skalaBis = lauf.hi;
    anzeige.warmWert = lauf.werte.wert(static_cast<std::size_t>(lauf.warm.y * 256 + lauf.warm.x));
    anzeige.kaltWert = lauf.werte.wert(static_cast<std::size_t>(lauf.kalt.y * 256 + lauf.kalt.x));
    anzeige.differenz = lauf.differenzGezeigt;
    temperaturStufe(bild, s, anzeige);

    // 10. Publish in one hold. The previous frame's values change places with the new ones, so
    //     that they are freed after the lock was released.
    //     A re-run leaves the frame, the count and the recorder alone.
    std::optional<HikBild> letztes = bild;
    std::optional<Anzeigebild> veroeffentlicht = anzeige;
    std::optional<Aktuell> aktuell =
        Aktuell{std::move(lauf.werte), lauf.lo, lauf.hi, lauf.differenzGezeigt, anzeige.kalibrierung};
    std::shared_ptr<Aufnehmer> aufnehmer;
    {
        std::lock_guard lock(sperre);
        if (!s.nochmal) {
            _letztes.swap(letztes);
            ++_zaehler;
            aufnehmer = _aufnahme;
        }
        _anzeige.swap(veroeffentlicht);
        _anzeigeDarstellung = d;
        _aktuell.swap(aktuell);
    }

    // 11. The recorder works on this thread, after the lock was released.
    if (aufnehmer) {
        aufnehmer->anhaengen(anzeige, bild, d);
    }

    // 12. Hand the images to the views on the main thread.
    zeigen(std::move(anzeige), d, std::move(lauf.wasserfallBild));
}

Verarbeiter::Schnappschuss Verarbeiter::schnappschuss(bool nochmal) {
    std::lock_guard lock(sperre);
    Schnappschuss s{_darstellung,
                    _linie,
                    _fadenkreuz,
                    bezugNeuGewuenscht,
                    staplerNeuGewuenscht,
                    wasserfallNeuGewuenscht,
                    nochmal,
                    _kalibrierung,
                    kalibrierungNeu};
    bezugNeuGewuenscht = false;
    staplerNeuGewuenscht = false;
    wasserfallNeuGewuenscht = false;
    kalibrierungNeu = false;
    return s;
}

void Verarbeiter::temperaturStufe(const HikBild& bild, const Schnappschuss& s, Anzeigebild& anzeige) {
    if (s.kalibrierungNeu) {
        halt = s.kalibrierung ? Bezugshalt::fuer(*s.kalibrierung) : std::nullopt;
    }
    anzeige.kalibrierung = s.kalibrierung;
    if (anzeige.kalibrierung && halt) {
        // A held frame run again gives the offset it gave before: the hold only compares.
        anzeige.kalibrierung->b = halt->nachfuehren(bild.werte(), HikBild::breite, HikBild::hoehe);
        anzeige.halt = halt->stand();
    }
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

void Verarbeiter::neuerBezugAnfangen() {
    // The old reference is freed after the lock was released.
    std::shared_ptr<const Differenz> alt;
    {
        std::lock_guard lock(sperre);
        _differenz.swap(alt);
    }
    bezugSammlung.clear();
    glaettung = Zeitglaettung(0.3f, 40.0f);
}

std::shared_ptr<const Differenz> Verarbeiter::differenz() const {
    std::lock_guard lock(sperre);
    return _differenz;
}

void Verarbeiter::differenzWeg(const HikBild& bild, const Schnappschuss& s, Lauf& lauf) {
    const Darstellung& d = s.darstellung;
    if (!differenz() && !s.nochmal) {
        bezugSammlung.push_back(bild);
        if (static_cast<std::int64_t>(bezugSammlung.size()) >= Differenz::bezugBilder) {
            auto gebaut = Differenz::ausBildern(bezugSammlung);
            std::shared_ptr<const Differenz> neu;
            if (gebaut) {
                neu = std::make_shared<const Differenz>(std::move(*gebaut));
            }
            {
                std::lock_guard lock(sperre);
                _differenz = std::move(neu);
            }
            bezugSammlung.clear();
        }
    }
    const std::shared_ptr<const Differenz> bezug = differenz();
    if (!bezug) {
        // While collecting, the plain picture is shown with the hint.
        lauf.hinweis = text("Bezug wird aufgenommen …");
        return;
    }
    // A re-run shows what the smoother holds; it has taken in this frame already.
    const std::vector<float>& geglaettet =
        s.nochmal && glaettung.werte() ? *glaettung.werte() : glaettung.hinzu(bild.fliess());
    auto delta = std::make_shared<const std::vector<float>>(bezug->differenz(geglaettet));
    const float spanne = Differenz::spanne(*delta);
    Eingefaerbt farbig =
        einfaerben(*delta, 256, 192, -spanne, spanne, DifferenzPalette::tabelle(), d.ausrichtung);
    lauf.bitmap = Bitmap::aus(std::move(farbig.bgra), farbig.breite, farbig.hoehe, d.glatt);
    const Differenz::Extreme extreme = Differenz::extreme(*delta);
    lauf.warm = extreme.waermer;
    lauf.kalt = extreme.kaelter;
    lauf.warmText = text("wärmer");
    lauf.kaltText = text("kälter");
    lauf.werte = Wertebild(std::move(delta));
    lauf.lo = -spanne;
    lauf.hi = spanne;
    lauf.differenzGezeigt = true;
}

void Verarbeiter::stapelWeg(const HikBild& bild, const Schnappschuss& s, Lauf& lauf) {
    const Darstellung& d = s.darstellung;
    const auto& gestapelt = stapler.stapel();
    const bool leer = !gestapelt || gestapelt->empty();
    if (s.nochmal && leer) {
        // Emptied since the frame came: the plain picture until the next frame.
        return;
    }
    const std::vector<float>& stapel = s.nochmal ? *gestapelt : stapler.hinzu(bild.fliess());

    // The bounds come from every ninth value only.
    ausduennen(stapel, 9, stapelProbe);
    const auto [lo, hi] = anzeigebereich(stapelProbe, d.strecken);

    Eingefaerbt farbig = einfaerben(stapel, static_cast<int>(Stapler::breite),
                                    static_cast<int>(Stapler::hoehe), lo, hi, d.tabelle, d.ausrichtung);
    lauf.bitmap = Bitmap::aus(std::move(farbig.bgra), farbig.breite, farbig.hoehe, d.glatt);
    if (auto klein = stapler.bezug()) {
        // The stack stays where its first frame was while the scene drifts, so the newest
        // frame's extremes would miss the picture shown: the rings mark the stack's own.
        const Differenz::Extreme extreme = Differenz::extreme(*klein);
        lauf.warm = extreme.waermer;
        lauf.kalt = extreme.kaelter;
        lauf.werte = Wertebild(std::make_shared<const std::vector<float>>(std::move(*klein)));
    }
    lauf.lo = lo;
    lauf.hi = hi;
    std::lock_guard lock(sperre);
    _stapelBilder = stapler.bilder();
}

void Verarbeiter::wasserfallLeeren() {
    wasserfall.leeren();
    wasserfallArt.reset();
    std::lock_guard lock(sperre);
    _wasserfallZeilen = 0;
}

void Verarbeiter::wasserfallStufe(const Schnappschuss& s, Lauf& lauf) {
    if (!s.darstellung.wasserfall) {
        if (wasserfallArt) {
            wasserfallLeeren();
        }
        return;
    }
    if (!wasserfallArt || wasserfallArt->differenz != lauf.differenzGezeigt ||
        wasserfallArt->linie != s.linie) {
        wasserfall.leeren();
        wasserfallArt = WasserfallArt{lauf.differenzGezeigt, s.linie};
    }
    if (!s.nochmal) {
        wasserfall.hinzu(Linie::abtasten(lauf.werte.werte(), 256, 192, s.linie.von, s.linie.bis));
    }
    // Differences are coloured as in the picture: 0 is the dark middle of the table.
    auto farbig = lauf.differenzGezeigt
                      ? wasserfall.bgra(DifferenzPalette::tabelle(), Wasserfall::Bereich::umNull)
                      : wasserfall.bgra(s.darstellung.tabelle);
    if (farbig) {
        lauf.wasserfallBild = Bitmap::aus(std::move(farbig->bgra), farbig->breite, farbig->hoehe, false);
    }
    std::lock_guard lock(sperre);
    _wasserfallZeilen = wasserfall.anzahl();
}

void Verarbeiter::tonStufe(const Schnappschuss& s, Lauf& lauf) {
    if (!s.darstellung.ton) {
        return;
    }
    // The view clamps the crosshair into the picture; held here too, so that no position given
    // to the accessor can read outside the value image.
    const Punkt p = imBild(s.fadenkreuz.value_or(Punkt{128, 96}));
    const float stufe = stufeIn(lauf.werte.wert(static_cast<std::size_t>(p.y * 256 + p.x)), lauf.lo, lauf.hi);
    std::shared_ptr<Tonerzeuger> erzeuger;
    {
        std::lock_guard lock(sperre);
        erzeuger = _ton;
    }
    if (erzeuger) {
        erzeuger->ziel(WaermeTon::frequenz(stufe));
    }
    lauf.fadenkreuz = p;
}

void Verarbeiter::zeigen(Anzeigebild anzeige, const Darstellung& d, std::optional<Bitmap> wasserfallBild) {
    if (!_poster) {
        return;
    }
    _poster([schwach = weak_from_this(), anzeige = std::move(anzeige), d,
             wasserfallBild = std::move(wasserfallBild)] {
        const auto v = schwach.lock();
        if (!v) {
            return;
        }
        if (auto a = v->_ansicht.lock()) {
            a->zeigen(anzeige, d);
        }
        if (auto w = v->_wasserfallAnsicht.lock(); w && d.wasserfall) {
            w->zeigen(wasserfallBild);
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
    // The sampler takes one value per pixel of length, every frame.
    const Linienzug imRahmen{imBild(linie.von), imBild(linie.bis)};
    std::lock_guard lock(sperre);
    _linie = imRahmen;
}

void Verarbeiter::kalibrierung(std::optional<Kalibrierung> k) {
    std::lock_guard lock(sperre);
    _kalibrierung.swap(k);
    kalibrierungNeu = true;
}

std::optional<Kalibrierung> Verarbeiter::kalibrierung() const {
    std::lock_guard lock(sperre);
    return _kalibrierung;
}

void Verarbeiter::neuerBezug() {
    std::lock_guard lock(sperre);
    bezugNeuGewuenscht = true;
}

void Verarbeiter::zuruecksetzen() {
    std::lock_guard lock(sperre);
    bezugNeuGewuenscht = true;
    staplerNeuGewuenscht = true;
    wasserfallNeuGewuenscht = true;
}

std::shared_ptr<Aufnehmer> Verarbeiter::aufnahme() const {
    std::lock_guard lock(sperre);
    return _aufnahme;
}

void Verarbeiter::aufnahme(std::shared_ptr<Aufnehmer> aufnehmer) {
    {
        std::lock_guard lock(sperre);
        _aufnahme.swap(aufnehmer);
    }
    // Were this the last owner of the previous recorder, it ends here, outside the lock.
}

std::optional<HikBild> Verarbeiter::letztes() const {
    std::lock_guard lock(sperre);
    return _letztes;
}

std::optional<Anzeigebild> Verarbeiter::anzeige() const {
    std::lock_guard lock(sperre);
    return _anzeige;
}

std::optional<Verarbeiter::Veroeffentlichung> Verarbeiter::veroeffentlichung() const {
    std::lock_guard lock(sperre);
    if (!_letztes || !_anzeige) {
        return std::nullopt;
    }
    return Veroeffentlichung{*_letztes, *_anzeige, _anzeigeDarstellung};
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

std::int64_t Verarbeiter::stapelBilder() const {
    std::lock_guard lock(sperre);
    return _stapelBilder;
}

std::int64_t Verarbeiter::wasserfallZeilen() const {
    std::lock_guard lock(sperre);
    return _wasserfallZeilen;
}

void Verarbeiter::ton(std::shared_ptr<Tonerzeuger> erzeuger) {
    {
        std::lock_guard lock(sperre);
        _ton.swap(erzeuger);
    }
    // Were this the last owner of the previous generator, it ends here with its audio output.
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
    const float stufe = stufeIn(v, aktuell->lo, aktuell->hi);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, aktuell->differenz ? "%+.0f" : "%.0f", static_cast<double>(v));
    Auskunft a{static_cast<double>(stufe), std::string(puffer), static_cast<double>(v), aktuell->differenz,
               std::nullopt};
    if (aktuell->kalibrierung) {
        a.temperatur = aktuell->kalibrierung->temperatur(v, aktuell->differenz);
    }
    return a;
}

void Verarbeiter::ansicht(std::weak_ptr<Bildempfaenger> empfaenger) {
    _ansicht = std::move(empfaenger);
}

void Verarbeiter::wasserfallAnsicht(std::weak_ptr<Wasserfallempfaenger> empfaenger) {
    _wasserfallAnsicht = std::move(empfaenger);
}

} // namespace glimmwarte
