#pragma once

#include <optional>

namespace glimmwarte {

/// Why a recording cannot be played.
struct Dateifehler {
    enum class Art {
        /// Nothing at the path, or a part of it is no folder.
        fehlt,
        /// A folder, a device or a pipe.
        keineDatei,
        /// There, but it could not be opened or read: `fehlernummer` says why.
        unlesbar,
        leer,
        /// Shorter than one frame.
        keinGanzesBild,
    };

    Art art;
    /// The errno of `unlesbar`; 0 otherwise.
    int fehlernummer = 0;

    bool operator==(const Dateifehler&) const = default;
};

/// Where a file source stands: made (`ungeprueft`), checked (`bereit`), `spielt`, held on one frame
/// (`pausiert`), held on the last frame because the loop was off (`beendet`), `gestoppt`, or
/// `gescheitert` with the reason. Only `gescheitert` carries something.
class Abspielzustand {
public:
    enum class Art { ungeprueft, bereit, spielt, pausiert, beendet, gestoppt, gescheitert };

    static Abspielzustand ungeprueft() { return {Art::ungeprueft, std::nullopt}; }
    static Abspielzustand bereit() { return {Art::bereit, std::nullopt}; }
    static Abspielzustand spielt() { return {Art::spielt, std::nullopt}; }
    static Abspielzustand pausiert() { return {Art::pausiert, std::nullopt}; }
    static Abspielzustand beendet() { return {Art::beendet, std::nullopt}; }
    static Abspielzustand gestoppt() { return {Art::gestoppt, std::nullopt}; }
    static Abspielzustand gescheitert(Dateifehler fehler) { return {Art::gescheitert, fehler}; }

    Art art() const { return _art; }
    /// Paused or at the end: the frame shown stays until the user moves on.
    static bool haelt(Art art) { return art == Art::pausiert || art == Art::beendet; }
    /// Why it failed; only in `gescheitert`.
    const std::optional<Dateifehler>& fehler() const { return _fehler; }

    bool operator==(const Abspielzustand&) const = default;

private:
    Abspielzustand(Art art, std::optional<Dateifehler> fehler) : _art(art), _fehler(fehler) {}

    Art _art;
    std::optional<Dateifehler> _fehler;
};

} // namespace glimmwarte
