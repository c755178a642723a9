/*
 * Loads raw recordings with readable error messages and keeps a tool from writing over its own
 * input. aufnahmeLaden accepts a file with at least one whole frame and merely notes a cut-off
 * end.
 */
#include "Rohaufnahme.h"

#include "sources/Abbildung.h"
#include "tools/Fehler.h"
#include "tools/Programm.h"

#include <cerrno>
#include <filesystem>
#include <set>

namespace glimmwarte {

namespace {

// Why `pfad` could be opened but not loaded: only a regular file is.
std::string nichtGeladen(const std::string& pfad) {
    // Passing an error code keeps status from throwing; the file type alone decides below.
    std::error_code egal;
    const auto status = std::filesystem::status(pfad, egal);
    if (std::filesystem::is_directory(status)) {
        return fehlerUrsache(EISDIR);
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "keine gewöhnliche Datei";
    }
    return "nicht lesbar";
}

} // namespace

Rohdatei aufnahmeLaden(const std::string& pfad) {
    int fehler = 0;
    auto puffer = dateiLaden(pfad, Laden::abbildenWoMoeglich, &fehler);
    if (!puffer) {
        // EINVAL says too little about the cause, so the path is examined again; other numbers are
        // described directly.
        throw Fehler("Datei " + pfad + ": " +
                     (fehler != EINVAL ? fehlerUrsache(fehler) : nichtGeladen(pfad)));
    }
    Rohdatei datei(std::move(*puffer));
    if (datei.anzahl() < 1) {
        throw Fehler("Datei " + pfad + ": kürzer als ein Bild (" + std::to_string(HikBild::rohBytes) +
                     " Bytes), hat " + std::to_string(datei.daten().size()));
    }
    // A recording cut off while it was written; said once, however often a verb loads it.
    static std::set<std::string> gemeldet;
    // Two whole frames plus 100 bytes leave a rest of 100.
    const std::size_t rest = datei.daten().size() % HikBild::rohBytes;
    // insert yields true only for a path not yet in the set. Testing rest first keeps complete
    // recordings out of it.
    if (rest != 0 && gemeldet.insert(pfad).second) {
        hinweis("Datei " + pfad + ": die letzten " + std::to_string(rest) +
                " Bytes ergeben kein ganzes Bild und bleiben unbeachtet");
    }
    return datei;
}

bool dieselbeDatei(const std::string& a, const std::string& b) {
    std::error_code fa;
    std::error_code fb;
    // Compares the files themselves, which sees through links but fails if a path does not exist.
    if (std::filesystem::equivalent(a, b, fa)) {
        return true;
    }
    // Resolves the part of each path that exists and normalises the remainder. This overwrites fa,
    // so the earlier failure no longer counts; an error in either call gives false.
    const auto ka = std::filesystem::weakly_canonical(a, fa);
    const auto kb = std::filesystem::weakly_canonical(b, fb);
    return !fa && !fb && ka == kb;
}

void nichtDieAufnahme(const Argumente& argumente, const std::string& aufnahme, const std::string& ausgabe,
                      const std::string& was) {
    // Belongs before the output is opened for writing, while the recording is still intact.
    if (dieselbeDatei(ausgabe, aufnahme)) {
        argumente.falsch(was + " ist die Aufnahme selbst");
    }
}

} // namespace glimmwarte
