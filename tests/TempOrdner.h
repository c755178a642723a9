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

/// The whole file, empty when it cannot be read.
std::string dateiLesen(const std::filesystem::path& pfad);

/// A raw recording of `bilder` frames, frame n being `rahmen(n)`.
void aufnahmeSchreiben(const std::filesystem::path& pfad, int bilder,
                       const std::function<std::vector<std::uint8_t>(int)>& rahmen);

} // namespace glimmwarte::test
