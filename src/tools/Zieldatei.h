#pragma once

#include "tools/Argumente.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimmwarte {

/// One output file of a tool. A regular file is written to a hidden `.NAME.XXXXXX` next to it and
/// appears under its name only when `veroeffentlichen` succeeds, so that a failed or interrupted
/// run leaves neither a half-written file nor, with `ueberschreiben`, a damaged old one. An
/// existing target that is not a regular file (a device, a pipe, /dev/stdout) is written
/// directly and never removed.
class Zieldatei {
public:
    struct Optionen {
        /// Replace an existing regular file instead of refusing it.
        bool ueberschreiben = false;
        /// The file is written by another library that opens it by its name
        /// (`schreibpfad`); nothing is opened here.
        bool nurName = false;
        /// Keep what was written when the run is interrupted, cut to whole pieces of this many
        /// bytes; 0 removes it like every other output.
        std::size_t behaltenJe = 0;
    };

    /// Checks the target and creates the temporary file. Throws `Fehler` with a German message
    /// when the folder is missing, the name is a folder, or a regular file of that name exists
    /// and may not be replaced.
    Zieldatei(std::string pfad, Optionen optionen);
    Zieldatei(const Zieldatei&) = delete;
    Zieldatei& operator=(const Zieldatei&) = delete;
    /// Removes the temporary file unless it was published.
    ~Zieldatei();

    /// The name the user gave.
    const std::string& pfad() const { return _pfad; }
    /// Where the bytes go: the temporary file, or the target itself when written directly.
    const std::string& schreibpfad() const;

    /// Appends `bytes`; throws `Fehler` naming the file and the cause when the system refuses.
    void schreiben(std::span<const std::uint8_t> bytes);
    /// Flushes, closes and gives the file its name. Throws `Fehler` when that fails, also when a
    /// file of that name appeared in the meantime and may not be replaced.
    void veroeffentlichen();
    /// For `behaltenJe`: cuts what was written to whole pieces and publishes it, or removes it
    /// when not one piece is whole. Gives the number of pieces.
    std::int64_t ganzeBehalten();

    struct Eintrag;

private:
    // Writes the buffer and then `bytes`.
    void leeren(std::span<const std::uint8_t> bytes);

    std::string _pfad;
    std::shared_ptr<Eintrag> _eintrag;
    std::vector<std::uint8_t> _puffer;
};

/// `-f` or `--ueberschreiben`, taken out of the command line.
bool ueberschreibenLesen(Argumente& argumente);

/// Rejects as a wrong command line an output whose extension names another format than
/// `endung` (".png", ".mp4", …); a name without a known extension passes.
void endungPruefen(const Argumente& argumente, const std::string& pfad, std::string_view endung,
                   const std::string& was);

/// Called once by the signal thread: removes every temporary file, keeps and publishes those
/// that are to be kept, and tells so on standard error.
void zieldateienAufgeben();

} // namespace glimmwarte
