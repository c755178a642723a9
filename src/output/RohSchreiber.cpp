/*
 * Writes raw frames through a plain file descriptor that one object owns at a time. A descriptor
 * of -1 means closed, and every method relies on that: writing then gives false, and closing again
 * does nothing. The length counts only frames that went in whole, so a failed write can be cut
 * back to the last frame boundary.
 */
#include "output/RohSchreiber.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace glimmwarte {

Ergebnis<RohSchreiber, std::string> RohSchreiber::oeffnen(const std::filesystem::path& pfad) {
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "Die Rohdatei konnte nicht angelegt werden (" + std::system_category().message(errno) + ").";
    }
    return RohSchreiber(fd);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
RohSchreiber::RohSchreiber(RohSchreiber&& anderer) noexcept
    : _fd(std::exchange(anderer._fd, -1)), _laenge(anderer._laenge), _fehler(std::move(anderer._fehler)) {}

RohSchreiber& RohSchreiber::operator=(RohSchreiber&& anderer) noexcept {
    if (this != &anderer) {
        schliessen();
        _fd = std::exchange(anderer._fd, -1);
        _laenge = anderer._laenge;
        _fehler = std::move(anderer._fehler);
    }
    return *this;
}

RohSchreiber::~RohSchreiber() {
    schliessen();
}

bool RohSchreiber::schreiben(std::span<const std::uint8_t> bytes) {
    const std::size_t ganz = bytes.size();
    // `write` may take only part: if 60 of 100 bytes go in, the next pass offers the remaining 40.
    while (_fd >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as an I/O error, otherwise the loop might never end.
        if (n <= 0) {
            _fehler = "Die Rohdatei konnte nicht weitergeschrieben werden (" +
                      std::system_category().message(n < 0 ? errno : EIO) + ").";
            // The file ends with the last frame that went in whole; if even that fails, readers
            // still skip an incomplete tail.
            [[maybe_unused]] const int egal = ::ftruncate(_fd, static_cast<off_t>(_laenge));
            schliessen();
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    if (_fd < 0) {
        return false;
    }
    _laenge += ganz;
    return true;
}

void RohSchreiber::schliessen() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

} // namespace glimmwarte
