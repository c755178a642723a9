#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmwarte {

struct Befehl;

/// The command line of one tool or verb. Options are taken out first (`flag`, `option`,
/// `ganzzahl`), then the positional arguments in order; `fertig` rejects whatever is left.
/// A value may follow its option as the next word or after "=" ("--palette=eisen"). The word
/// "--" ends the options: every word after it is a positional argument, even one starting with
/// "-". Every problem throws `Befehlsfehler` with the usage line given here.
class Argumente {
public:
    /// With a `befehl`, asking for an option it does not declare is a programming error
    /// (`std::logic_error`), and its short aliases ("-f") count as the long names.
    Argumente(std::vector<std::string> woerter, std::string aufruf, const Befehl* befehl = nullptr);
    /// The words after the program name.
    static std::vector<std::string> ausMain(int argc, char** argv);

    const std::string& aufruf() const { return _aufruf; }

    /// True when "--help" or "-h" stands before any "--".
    bool hilfeVerlangt() const;

    /// True when `name` (e.g. "--vertauscht") is present; removes it.
    bool flag(std::string_view name);
    /// The value of `name`, when present; removes it. A missing value is a wrong command line.
    std::optional<std::string> option(std::string_view name);
    /// Every value of an option that may be given several times, in order; removes them.
    std::vector<std::string> optionen(std::string_view name);
    /// An integer option within `min` … `max`, or `vorgabe` when absent.
    std::int64_t ganzzahl(std::string_view name, std::int64_t vorgabe, std::int64_t min, std::int64_t max);
    /// The next positional argument; `was` names it in the message when it is missing.
    std::string positional(std::string_view was);
    /// Throws when any word is left over.
    void fertig() const;

    /// Throws `Befehlsfehler` with `meldung` and this usage line.
    [[noreturn]] void falsch(const std::string& meldung) const;

private:
    // The spellings of `name`: itself and its declared short alias.
    std::vector<std::string> schreibweisen(std::string_view name) const;

    std::vector<std::string> _woerter;
    std::vector<std::string> _nachEnde;
    std::string _aufruf;
    const Befehl* _befehl;
};

/// True for a word that is meant as an option: it starts with "-" and is neither "-" alone nor a
/// negative number.
bool siehtWieOptionAus(std::string_view wort);

/// Parses a whole decimal integer in `min` … `max`; nothing on any other text.
std::optional<std::int64_t> ganzzahlLesen(std::string_view text, std::int64_t min, std::int64_t max);

} // namespace glimmwarte
