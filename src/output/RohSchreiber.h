#pragma once

#include "output/Ergebnis.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace glimmwarte {

/// Appends raw camera frames to a `.yuyv` file. After the first failed write the file is closed
/// and every later frame is ignored: the raw file ends there, the video goes on.
class RohSchreiber {
public:
    /// Creates the file, or empties one that exists. The error carries the system's own text.
    static Ergebnis<RohSchreiber, std::string> oeffnen(const std::filesystem::path& pfad);

    RohSchreiber(RohSchreiber&& anderer) noexcept;
    RohSchreiber& operator=(RohSchreiber&& anderer) noexcept;
    RohSchreiber(const RohSchreiber&) = delete;
    RohSchreiber& operator=(const RohSchreiber&) = delete;
    ~RohSchreiber();

    bool offen() const { return _fd >= 0; }
    /// Writes all of `bytes`, or cuts off what got through, closes the file and gives false.
    bool schreiben(std::span<const std::uint8_t> bytes);
    /// Why the raw file was closed early, in German with the system's own text; empty while all
    /// writes went through.
    const std::string& fehler() const { return _fehler; }
    /// Closing errors are of no use to anyone at this point and are ignored.
    void schliessen();

private:
    explicit RohSchreiber(int fd) : _fd(fd) {}
    int _fd = -1;
    std::size_t _laenge = 0;
    std::string _fehler;
};

} // namespace glimmwarte
