/*
 * Maps a regular file read-only and hands it out under shared ownership. oeffnen checks the path
 * step by step and returns each system failure as text instead of throwing; puffer then couples
 * the mapped bytes to their owner, so a buffer can outlive the caller's own pointer.
 */
#include "Dateiabbild.h"

#include "tools/Fehler.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmwarte {

namespace {

// Closes the descriptor on every way out of oeffnen. Copying is deleted because two owners would
// close the same number twice.
class Deskriptor {
public:
    explicit Deskriptor(int fd) : _fd(fd) {}
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    ~Deskriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int fd() const { return _fd; }

private:
    int _fd;
};

} // namespace

std::variant<std::shared_ptr<const Dateiabbild>, std::string> Dateiabbild::oeffnen(const std::string& pfad) {
    auto meldung = [&](int fehler) { return "Datei " + pfad + ": " + fehlerUrsache(fehler); };
    // O_NONBLOCK keeps a FIFO from blocking the open; it is rejected as not a plain file below.
    const Deskriptor datei(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (datei.fd() < 0) {
        // errno is copied into the argument before building the text can change it.
        return meldung(errno);
    }
    struct stat info {};
    if (::fstat(datei.fd(), &info) != 0) {
        return meldung(errno);
    }
    // Opening a directory for reading succeeds, so it has to be caught here.
    if (S_ISDIR(info.st_mode)) {
        return meldung(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return "Datei " + pfad + ": keine gewöhnliche Datei";
    }
    const auto laenge = static_cast<std::size_t>(info.st_size);
    if (laenge == 0) {
        // mmap refuses an empty length; an empty file is simply no bytes.
        return std::shared_ptr<const Dateiabbild>(new Dateiabbild(nullptr, 0));
    }
    // The mapping stays valid after the descriptor is closed on return.
    void* anfang = ::mmap(nullptr, laenge, PROT_READ, MAP_PRIVATE, datei.fd(), 0);
    if (anfang == MAP_FAILED) {
        return meldung(errno);
    }
    return std::shared_ptr<const Dateiabbild>(
        new Dateiabbild(static_cast<const std::uint8_t*>(anfang), laenge));
}

Dateiabbild::~Dateiabbild() {
    // Null stands for the empty file, for which nothing was mapped.
    if (_anfang != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(_anfang), _laenge);
    }
}

Bytepuffer Dateiabbild::puffer(std::shared_ptr<const Dateiabbild> abbild) {
    // Taken before the move in the next statement leaves abbild empty.
    const auto bytes = abbild->bytes();
    return Bytepuffer(bytes, std::move(abbild));
}

} // namespace glimmwarte
