/*
 * Translates errno values into short German causes that callers append to the file's name. Codes
 * that mean the same to the user share one text; the rest show their number and the system's own
 * wording.
 */
#include "Fehler.h"

#include <cerrno>
#include <cstring>

namespace glimmwarte {

std::string fehlerUrsache(int fehler) {
    switch (fehler) {
    case ENOENT:
    case ENOTDIR:
        return "nicht gefunden";
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EISDIR:
        return "ist ein Ordner";
    case ENOSPC:
        return "kein Platz mehr auf dem Datenträger";
    case EROFS:
        return "nur lesbarer Datenträger";
    case EFBIG:
        return "Datei größer als erlaubt";
    default:
        return std::string("Systemfehler ") + std::to_string(fehler) + " (" + std::strerror(fehler) + ")";
    }
}

} // namespace glimmwarte
