#pragma once

#include <stdexcept>
#include <string>

namespace glimmwarte {

/// A failure the user can act on (missing file, unreadable file, …). The tool prints the German
/// message as one line on standard error and exits with status 1.
class Fehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A wrong command line. The tool prints the German message and the usage line and exits with
/// status 2.
class Befehlsfehler : public std::runtime_error {
public:
    Befehlsfehler(const std::string& meldung, std::string aufruf)
        : std::runtime_error(meldung), _aufruf(std::move(aufruf)) {}
    const std::string& aufruf() const { return _aufruf; }

private:
    std::string _aufruf;
};

/// A short German description of the system error number `fehler`.
std::string fehlerUrsache(int fehler);

} // namespace glimmwarte
