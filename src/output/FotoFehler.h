#pragma once

#include <QString>

namespace glimmwarte {

/// Why a photo was not saved. The description is shown after "Foto nicht gesichert: ".
struct FotoFehler {
    enum class Art {
        /// The destination could not be opened, for instance because the folder is missing.
        fileWriteNoPermission,
        /// The bitmap could not be made or the PNG could not be finished.
        fileWriteUnknown,
        /// A later write failed; the description is the system's own text.
        schreiben,
    };

    Art art;
    QString beschreibung;

    static FotoFehler keineBerechtigung() {
        return {Art::fileWriteNoPermission,
                QStringLiteral(
                    "Die Datei konnte nicht gesichert werden: keine Schreibberechtigung für den Ordner.")};
    }
    static FotoFehler unbekannt() {
        return {
            Art::fileWriteUnknown,
            QStringLiteral("Die Datei konnte nicht gesichert werden: unbekannter Fehler beim Schreiben.")};
    }
};

} // namespace glimmwarte
