#pragma once

#include <filesystem>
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

} // namespace glimmwarte::test
