/*
 * Gets a file's bytes either as a memory mapping or as a copy on the heap. Both ways open the file
 * through the same check for a regular file, and the descriptor closes when its holder goes.
 * `dateiLaden` tries the mapping first unless told to read, and otherwise opens the file afresh
 * and reads it. A mapped buffer is handed a shared owner of the mapping along with the bytes.
 */
#include "Abbildung.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace glimmwarte {

namespace {

// Owns one descriptor; −1 stands for none, so a moved-from object closes nothing.
class Deskriptor {
public:
    explicit Deskriptor(int fd) : _fd(fd) {}
    Deskriptor(Deskriptor&& andere) noexcept : _fd(std::exchange(andere._fd, -1)) {}
    Deskriptor& operator=(Deskriptor&&) = delete;
    ~Deskriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int fd() const { return _fd; }

private:
    int _fd;
};

struct OffeneDatei {
    Deskriptor deskriptor;
    std::size_t groesse;
};

// Opens `pfad` for reading when it is a regular file; `fehler` gets the errno otherwise.
std::optional<OffeneDatei> regulaerOeffnen(const std::filesystem::path& pfad, int& fehler) {
    // O_NONBLOCK keeps a FIFO at that path from blocking the open; it is refused below anyway.
    Deskriptor d(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (d.fd() < 0) {
        fehler = errno;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(d.fd(), &info) != 0) {
        fehler = errno;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        fehler = EINVAL;
        return std::nullopt;
    }
    return OffeneDatei{std::move(d), static_cast<std::size_t>(info.st_size)};
}

// Reads until `read` returns 0; `erwartet` is only the first size. With 100 bytes expected and
// read, the buffer grows to 65,636 for one more read: asking for 0 bytes would return 0 and pass
// for the end. The surplus is cut off afterwards.
std::optional<std::vector<std::uint8_t>> allesLesen(int fd, std::size_t erwartet, int& fehler) {
    std::vector<std::uint8_t> inhalt(erwartet);
    std::size_t gelesen = 0;
    for (;;) {
        if (gelesen == inhalt.size()) {
            // The file may have grown since fstat; read on until its end.
            inhalt.resize(inhalt.size() + 65536);
        }
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n < 0) {
            // A signal came before any byte did, so asking again loses nothing.
            if (errno == EINTR) {
                continue;
            }
            fehler = errno;
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    inhalt.resize(gelesen);
    return inhalt;
}

} // namespace

std::optional<Abbildung> Abbildung::oeffnen(const std::filesystem::path& pfad, int* fehler) {
    int f = 0;
    const auto datei = regulaerOeffnen(pfad, f);
    if (datei && datei->groesse == 0) {
        f = EINVAL; // an empty mapping does not exist
    } else if (datei) {
        void* adresse = ::mmap(nullptr, datei->groesse, PROT_READ, MAP_PRIVATE, datei->deskriptor.fd(), 0);
        if (adresse != MAP_FAILED) {
            // The mapping stays valid after the descriptor closes, which happens as `datei` goes
            // out of scope here.
            return Abbildung(adresse, datei->groesse);
        }
        f = errno;
    }
    if (fehler) {
        *fehler = f;
    }
    return std::nullopt;
}

Abbildung::Abbildung(Abbildung&& andere) noexcept
    : _adresse(std::exchange(andere._adresse, nullptr)), _laenge(std::exchange(andere._laenge, 0)) {}

// Lets go of its own mapping before taking the other; without the check, assigning an object to
// itself would unmap the file it is meant to keep.
Abbildung& Abbildung::operator=(Abbildung&& andere) noexcept {
    if (this != &andere) {
        if (_adresse) {
            ::munmap(_adresse, _laenge);
        }
        _adresse = std::exchange(andere._adresse, nullptr);
        _laenge = std::exchange(andere._laenge, 0);
    }
    return *this;
}

Abbildung::~Abbildung() {
    if (_adresse) {
        ::munmap(_adresse, _laenge);
    }
}

// The errno of a failed mapping is dropped, as reading may still succeed; `fehler` tells only why
// the read failed.
std::optional<Bytepuffer> dateiLaden(const std::filesystem::path& pfad, Laden art, int* fehler) {
    if (art == Laden::abbildenWoMoeglich) {
        if (auto abbildung = Abbildung::oeffnen(pfad)) {
            auto halter = std::make_shared<const Abbildung>(std::move(*abbildung));
            // The span is taken from the object on the heap, which `halter` keeps mapped for as
            // long as it is shared.
            return Bytepuffer(halter->bytes(), halter);
        }
    }
    // Read when asked to, or for an empty file or one on a file system that cannot be mapped.
    int f = 0;
    std::optional<std::vector<std::uint8_t>> inhalt;
    if (const auto datei = regulaerOeffnen(pfad, f)) {
        inhalt = allesLesen(datei->deskriptor.fd(), datei->groesse, f);
    }
    if (!inhalt) {
        if (fehler) {
            *fehler = f;
        }
        return std::nullopt;
    }
    return Bytepuffer(std::move(*inhalt));
}

} // namespace glimmwarte
