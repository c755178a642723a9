#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glimmwarte::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempOrdner {
public:
    TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;
    ~TempOrdner();
    const std::filesystem::path& pfad() const { return _pfad; }
    std::filesystem::path operator/(const std::string& name) const { return _pfad / name; }

private:
    std::filesystem::path _pfad;
};

/// What a finished program left behind.
struct Lauf {
    int status = -1;
    std::string aus;
    std::string fehler;
};

/// Runs `programm` with `argumente` (no shell), capturing both output streams through files in a
/// temporary folder, and waits for it.
Lauf ausfuehren(const std::string& programm, const std::vector<std::string>& argumente);

/// The non-empty lines of `text`.
std::vector<std::string> zeilen(const std::string& text);

/// The whole file, empty when it cannot be read.
std::string dateiLesen(const std::filesystem::path& pfad);

/// A raw recording of `bilder` frames, frame n being `rahmen(n)`.
void aufnahmeSchreiben(const std::filesystem::path& pfad, int bilder,
                       const std::function<std::vector<std::uint8_t>(int)>& rahmen);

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
