#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmwarte {

/// The command line of one tool or verb. Options are taken out first (`flag`, `option`,
/// `ganzzahl`), then the positional arguments in order; `fertig` rejects whatever is left.
/// Every problem throws `Befehlsfehler` with the usage line given here.
class Argumente {
public:
    Argumente(std::vector<std::string> woerter, std::string aufruf);
    /// The words after the program name.
    static std::vector<std::string> ausMain(int argc, char** argv);

    const std::string& aufruf() const { return _aufruf; }

    /// True when `name` (e.g. "--vertauscht") is present; removes it.
    bool flag(std::string_view name);
    /// The word after `name`, when present; removes both. A missing value is a wrong command line.
    std::optional<std::string> option(std::string_view name);
    /// An integer option within `min` … `max`, or `vorgabe` when absent.
    std::int64_t ganzzahl(std::string_view name, std::int64_t vorgabe, std::int64_t min, std::int64_t max);
    /// The next positional argument; `was` names it in the message when it is missing.
    std::string positional(std::string_view was);
    /// Throws when any word is left over.
    void fertig() const;

    /// Throws `Befehlsfehler` with `meldung` and this usage line.
    [[noreturn]] void falsch(const std::string& meldung) const;

private:
    std::vector<std::string> _woerter;
    std::string _aufruf;
};

/// Parses a whole decimal integer in `min` … `max`; nothing on any other text.
std::optional<std::int64_t> ganzzahlLesen(std::string_view text, std::int64_t min, std::int64_t max);

} // namespace glimmwarte
