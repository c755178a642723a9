/*
 * Picks one frame of a recording by number, alone or with the processing history that leads up to
 * it. lesen checks only the form of the number, since the length is known only once geladen has
 * the file; bild and verarbeitet both go through geladen and so share the range check.
 */
#include "tools/roh/Bildwahl.h"

#include "processing/Postfach.h"
#include "tools/Fehler.h"
#include "tools/Fortschritt.h"
#include "tools/Rohaufnahme.h"

#include <limits>

namespace glimmwarte {

Bildwahl Bildwahl::lesen(Argumente& argumente) {
    Bildwahl w;
    w.pfad = argumente.positional("DATEI");
    const std::string text = argumente.positional("NUMMER");
    const auto n = ganzzahlLesen(text, 0, std::numeric_limits<std::int64_t>::max());
    if (!n) {
        argumente.falsch("NUMMER erwartet eine ganze Zahl ab 0, nicht „" + text + "“");
    }
    w.nummer = *n;
    w.aufruf = argumente.aufruf();
    return w;
}

namespace {

Rohdatei geladen(const Bildwahl& wahl) {
    Rohdatei datei = aufnahmeLaden(wahl.pfad);
    // Numbers start at 0: with 10 frames, 9 is the last and 10 is refused.
    if (wahl.nummer >= datei.anzahl()) {
        throw Befehlsfehler("NUMMER " + std::to_string(wahl.nummer) + " liegt hinter dem letzten Bild " +
                                std::to_string(datei.anzahl() - 1),
                            wahl.aufruf);
    }
    return datei;
}

} // namespace

HikBild Bildwahl::bild() const {
    // A stored frame always has the decoder's length, so every number in range gives a frame.
    return *geladen(*this).bild(nummer);
}

std::shared_ptr<Verarbeiter>
Bildwahl::verarbeitet(const Darstellung& darstellung,
                      const std::function<void(Verarbeiter&)>& einrichten) const {
    const Rohdatei datei = geladen(*this);
    Postfach post;
    auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    verarbeiter->darstellung(darstellung);
    // The default is an empty function, and calling that would throw std::bad_function_call.
    if (einrichten) {
        einrichten(*verarbeiter);
    }
    // geladen has bounded `nummer`, so the + 1 cannot overflow; frame 3 means four steps, reported
    // as 1 to 4.
    Fortschritt fortschritt(nummer + 1);
    for (std::int64_t n = 0; n <= nummer; ++n) {
        verarbeiter->verarbeiten(*datei.bild(n));
        post.abarbeiten();
        fortschritt.melden(n + 1);
    }
    return verarbeiter;
}

} // namespace glimmwarte
