/*
 * Maps a file and reads it as raw frames; a failed open or a file shorter than one frame ends in a
 * `Fehler`.
 */
#include "Aufnahme.h"

#include "tools/Dateiabbild.h"
#include "tools/Fehler.h"

namespace glimmwarte {

Rohdatei aufnahmeLaden(const std::string& pfad) {
    auto ergebnis = Dateiabbild::oeffnen(pfad);
    if (const auto* meldung = std::get_if<std::string>(&ergebnis)) {
        throw Fehler(*meldung);
    }
    Rohdatei datei(Dateiabbild::puffer(std::get<std::shared_ptr<const Dateiabbild>>(std::move(ergebnis))));
    // Callers can rely on at least one frame in the result.
    if (datei.anzahl() < 1) {
        throw Fehler("Datei " + pfad + ": kürzer als ein Bild (" + std::to_string(HikBild::rohBytes) +
                     " Bytes), hat " + std::to_string(datei.daten().size()));
    }
    return datei;
}

} // namespace glimmwarte
