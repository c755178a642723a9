#pragma once

#include "TempOrdner.h"

#include <string>
#include <vector>

#include <sys/types.h>

namespace glimmwarte::test {

/// What a finished program left behind.
struct Lauf {
    int status = -1;
    std::string aus;
    std::string fehler;
};

/// Runs `programm` with `argumente` (no shell), capturing both output streams through files in a
/// temporary folder, and waits for it.
Lauf ausfuehren(const std::string& programm, const std::vector<std::string>& argumente);

/// As `ausfuehren`, but with standard error on a new pseudo-terminal, and standard output too when
/// `ausgabeDort`; `fehler` is what the terminal received (its line discipline turns "\n" into
/// "\r\n").
Lauf amTerminal(const std::string& programm, const std::vector<std::string>& argumente,
                bool ausgabeDort = false);

/// Starts `programm` with `argumente`, both output streams going to /dev/null, for a run the test
/// interrupts; `abwarten` gives its raw wait status.
pid_t starten(const std::string& programm, const std::vector<std::string>& argumente);
int abwarten(pid_t pid);

/// The non-empty lines of `text`.
std::vector<std::string> zeilen(const std::string& text);

/// A command line that fails: its status (1 failure, 2 wrong command line) and a part of the
/// first line on standard error.
struct Fehlerfall {
    std::vector<std::string> woerter;
    int status;
    std::string meldung;
};

/// Runs every case and checks status, empty standard output, one line on standard error (two,
/// with the usage line, for status 2) and the message in the first line. A non-empty `aufruf` is
/// what the usage line must begin with after "Aufruf: ".
void fehlerPruefen(const std::string& programm, const std::vector<Fehlerfall>& faelle,
                   const std::string& aufruf = {});

} // namespace glimmwarte::test
