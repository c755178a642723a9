#include "tools/Zieldatei.h"

#include "frames/Nebendatei.h"
#include "tools/Fehler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmwarte {

struct Zieldatei::Eintrag {
    // Held while bytes are written, so that the signal thread never cuts a file mid-write.
    std::mutex sperre;
    std::string anzeige;
    std::string ziel;
    // Empty when the target is written directly or the file was published or removed.
    std::string temp;
    int fd = -1;
    bool ueberschreiben = false;
    std::size_t behaltenJe = 0;
};

namespace {

// The unpublished temporary files, for the signal thread. Never destroyed: a signal may arrive
// while static objects are torn down.
struct Register {
    std::mutex sperre;
    std::vector<std::shared_ptr<Zieldatei::Eintrag>> offen;
};

Register& reg() {
    static auto* r = new Register;
    return *r;
}

void abmelden(const Zieldatei::Eintrag* e) {
    auto& offen = reg().offen;
    offen.erase(std::remove_if(offen.begin(), offen.end(), [e](const auto& o) { return o.get() == e; }),
                offen.end());
}

constexpr std::size_t pufferGroesse = 256 * 1024;

int allesSchreiben(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::write(fd, p, n);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (r == 0) {
            return EIO;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return 0;
}

[[noreturn]] void nichtVeroeffentlicht(const Zieldatei::Eintrag& e, int fehler) {
    if (fehler == EEXIST) {
        throw Fehler("Datei " + e.anzeige +
                     " gibt es inzwischen; sie bleibt, wie sie ist (-f überschreibt sie)");
    }
    throw Fehler("Datei " + e.anzeige + " ließ sich nicht anlegen: " + fehlerUrsache(fehler));
}

// Cuts the file to whole pieces and publishes it, or removes it when none is whole. Gives the
// number of pieces, -1 with `fehler` set when publishing failed. Callers hold both locks.
std::int64_t behalten(Zieldatei::Eintrag& e, int& fehler) {
    struct stat s {};
    const auto laenge = ::fstat(e.fd, &s) == 0 ? static_cast<std::size_t>(s.st_size) : 0;
    const std::size_t stuecke = laenge / e.behaltenJe;
    fehler = ::ftruncate(e.fd, static_cast<off_t>(stuecke * e.behaltenJe)) == 0 ? 0 : errno;
    ::close(e.fd);
    e.fd = -1;
    if (fehler == 0 && stuecke > 0) {
        fehler = veroeffentlichen(e.temp, e.ziel, e.ueberschreiben);
    }
    if (fehler != 0 || stuecke == 0) {
        ::unlink(e.temp.c_str());
    }
    e.temp.clear();
    return fehler == 0 ? static_cast<std::int64_t>(stuecke) : -1;
}

// /dev/stdout, /dev/fd/1 and /proc/self/fd/1 name what the caller already has open, maybe a
// regular file the shell redirected to; they are written as they are, whatever they point to.
bool durchDasSystem(const std::string& pfad) {
    std::error_code egal;
    const std::filesystem::path p = std::filesystem::absolute(pfad, egal);
    const std::string ordner = std::filesystem::weakly_canonical(p.parent_path(), egal).string();
    if (ordner == "/proc" || ordner.starts_with("/proc/")) {
        return true;
    }
    const std::string ziel = std::filesystem::read_symlink(p, egal).string();
    return !egal && ziel.starts_with("/proc/");
}

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N names, else -1.
// It is taken as it is: opened anew, it would start at offset 0 and, truncated, destroy what
// a `>>` or `1<>` redirection keeps.
int eigenerDeskriptor(const std::string& pfad) {
    std::error_code egal;
    const std::string p = std::filesystem::absolute(pfad, egal).lexically_normal().string();
    if (p == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (p == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string& vorne : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                     "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (p.starts_with(vorne)) {
            const std::string zahl = p.substr(vorne.size());
            if (!zahl.empty() && zahl.size() < 10 &&
                std::all_of(zahl.begin(), zahl.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return std::stoi(zahl);
            }
        }
    }
    return -1;
}

} // namespace

Zieldatei::Zieldatei(std::string pfad, Optionen optionen)
    : _pfad(std::move(pfad)), _eintrag(std::make_shared<Eintrag>()) {
    Eintrag& e = *_eintrag;
    e.anzeige = _pfad;
    e.ziel = _pfad;
    e.ueberschreiben = optionen.ueberschreiben;
    e.behaltenJe = optionen.behaltenJe;
    if (_pfad.empty()) {
        throw Fehler("Ausgabe: leerer Dateiname");
    }
    struct stat s {};
    const bool da = ::stat(_pfad.c_str(), &s) == 0;
    const int statFehler = da ? 0 : errno;
    struct stat l {};
    const bool verweis = ::lstat(_pfad.c_str(), &l) == 0 && S_ISLNK(l.st_mode);
    if (da && S_ISDIR(s.st_mode)) {
        throw Fehler("Ausgabe " + _pfad + ": " + fehlerUrsache(EISDIR));
    }
    if (da && (!S_ISREG(s.st_mode) || durchDasSystem(_pfad))) {
        if (!optionen.nurName) {
            const int eigen = eigenerDeskriptor(_pfad);
            e.fd = eigen >= 0
                       ? ::fcntl(eigen, F_DUPFD_CLOEXEC, 0)
                       : ::open(_pfad.c_str(), O_WRONLY | O_CLOEXEC | (S_ISREG(s.st_mode) ? O_TRUNC : 0));
            if (e.fd < 0) {
                throw Fehler("Ausgabe " + _pfad + ": " + fehlerUrsache(errno));
            }
        }
        return;
    }
    if ((da || verweis) && !optionen.ueberschreiben) {
        throw Fehler("Datei " + _pfad + " gibt es schon (-f überschreibt sie)");
    }
    if (!da && statFehler != ENOENT && statFehler != ENOTDIR) {
        throw Fehler("Ausgabe " + _pfad + ": " + fehlerUrsache(statFehler));
    }
    if (da && verweis) {
        // Replaced where it lies, so that the link keeps pointing at it.
        e.ziel = std::filesystem::canonical(_pfad).string();
    }

    const std::filesystem::path ziel(e.ziel);
    const std::string ordner = ziel.has_parent_path() ? ziel.parent_path().string() : std::string(".");
    struct stat o {};
    if (::stat(ordner.c_str(), &o) != 0) {
        const int f = errno;
        if (f == ENOENT || f == ENOTDIR) {
            throw Fehler("Ordner " + ordner + " gibt es nicht");
        }
        throw Fehler("Ordner " + ordner + ": " + fehlerUrsache(f));
    }
    if (!S_ISDIR(o.st_mode)) {
        throw Fehler(ordner + " ist kein Ordner");
    }
    // Created and registered under the lock, so that a signal finds every temporary file; the
    // place in the register is made first, so that registering cannot fail once the file exists.
    std::lock_guard sperre(reg().sperre);
    reg().offen.reserve(reg().offen.size() + 1);
    Nebendatei temp = Nebendatei::anlegen(ziel);
    if (temp.fd < 0) {
        const int f = temp.fehler;
        throw Fehler(
            "Ordner " + ordner + ": " +
            (f == EACCES || f == EPERM ? std::string("keine Schreibberechtigung") : fehlerUrsache(f)));
    }
    e.temp = temp.pfad;
    e.fd = temp.fd;
    if (da) {
        // The replacement keeps the permissions of the file it replaces, a private one stays private.
        ::fchmod(e.fd, s.st_mode & 07777);
    }
    if (optionen.nurName) {
        ::close(e.fd);
        e.fd = -1;
    }
    reg().offen.push_back(_eintrag);
}

Zieldatei::~Zieldatei() {
    Eintrag& e = *_eintrag;
    std::lock_guard sperre(reg().sperre);
    {
        std::lock_guard schreibsperre(e.sperre);
        if (e.fd >= 0) {
            ::close(e.fd);
            e.fd = -1;
        }
    }
    if (!e.temp.empty()) {
        ::unlink(e.temp.c_str());
        e.temp.clear();
    }
    abmelden(&e);
}

const std::string& Zieldatei::schreibpfad() const {
    return _eintrag->temp.empty() ? _eintrag->ziel : _eintrag->temp;
}

void Zieldatei::schreiben(std::span<const std::uint8_t> bytes) {
    // A file that is kept on interruption takes every write at once.
    if (_eintrag->behaltenJe == 0 && _puffer.size() + bytes.size() < pufferGroesse) {
        _puffer.insert(_puffer.end(), bytes.begin(), bytes.end());
        return;
    }
    leeren(bytes);
}

void Zieldatei::leeren(std::span<const std::uint8_t> bytes) {
    Eintrag& e = *_eintrag;
    if (_puffer.empty() && bytes.empty()) {
        return;
    }
    std::lock_guard schreibsperre(e.sperre);
    int fehler = e.fd < 0 ? EBADF : allesSchreiben(e.fd, _puffer.data(), _puffer.size());
    _puffer.clear();
    if (fehler == 0) {
        fehler = allesSchreiben(e.fd, bytes.data(), bytes.size());
    }
    if (fehler != 0) {
        throw Fehler("Datei " + e.anzeige + " ließ sich nicht schreiben: " + fehlerUrsache(fehler));
    }
}

void Zieldatei::veroeffentlichen() {
    Eintrag& e = *_eintrag;
    leeren({});
    // From the close on under the register's lock: a signal finds the file either still open,
    // and keeps or removes it as it should, or published.
    std::lock_guard sperre(reg().sperre);
    {
        std::lock_guard schreibsperre(e.sperre);
        if (e.fd >= 0) {
            // A full disk or a lost network share may show only when the file is closed.
            const int fd = e.fd;
            e.fd = -1;
            if (::close(fd) != 0 && errno != EINTR) {
                throw Fehler("Datei " + e.anzeige + " ließ sich nicht schreiben: " + fehlerUrsache(errno));
            }
        }
    }
    if (e.temp.empty()) {
        return;
    }
    if (const int fehler = glimmwarte::veroeffentlichen(e.temp, e.ziel, e.ueberschreiben)) {
        nichtVeroeffentlicht(e, fehler);
    }
    e.temp.clear();
    abmelden(&e);
}

std::int64_t Zieldatei::ganzeBehalten() {
    Eintrag& e = *_eintrag;
    std::lock_guard sperre(reg().sperre);
    std::lock_guard schreibsperre(e.sperre);
    if (e.temp.empty() || e.fd < 0 || e.behaltenJe == 0) {
        return 0;
    }
    int fehler = 0;
    const std::int64_t stuecke = behalten(e, fehler);
    abmelden(&e);
    if (stuecke < 0) {
        nichtVeroeffentlicht(e, fehler);
    }
    return stuecke;
}

bool ueberschreibenLesen(Argumente& argumente) {
    // The table of options declares "-f" as its short spelling.
    return argumente.flag("--ueberschreiben");
}

void endungPruefen(const Argumente& argumente, const std::string& pfad, std::string_view endung,
                   const std::string& was) {
    static constexpr std::string_view bekannt[] = {
        ".png", ".jpg", ".jpeg", ".gif",  ".bmp", ".tif", ".tiff", ".webp", ".pgm", ".ppm",  ".mp4",  ".m4v",
        ".mov", ".mkv", ".avi",  ".webm", ".wav", ".mp3", ".ogg",  ".flac", ".m4a", ".yuyv", ".json", ".csv"};
    const std::string echt = std::filesystem::path(pfad).extension().string();
    std::string klein = echt;
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (klein != endung && std::find(std::begin(bekannt), std::end(bekannt), klein) != std::end(bekannt)) {
        argumente.falsch(was + " „" + pfad + "“ hat die Endung " + echt + ", erwartet ist " +
                         std::string(endung));
    }
}

void zieldateienAufgeben() {
    auto& r = reg();
    // Both locks stay taken: the process ends right after, and nothing may write or publish
    // in between.
    r.sperre.lock();
    for (const auto& e : r.offen) {
        e->sperre.lock();
        if (e->behaltenJe > 0 && e->fd >= 0) {
            int fehler = 0;
            const std::int64_t stuecke = behalten(*e, fehler);
            const std::string meldung =
                std::string(program_invocation_short_name) + ": abgebrochen; " +
                (stuecke > 0    ? e->anzeige + " behält " + std::to_string(stuecke) + " ganze Bilder\n"
                 : stuecke == 0 ? "noch kein ganzes Bild, keine Datei\n"
                                : e->anzeige + " ließ sich nicht sichern: " + fehlerUrsache(fehler) + "\n");
            [[maybe_unused]] const auto egal = ::write(STDERR_FILENO, meldung.data(), meldung.size());
        } else if (!e->temp.empty()) {
            ::unlink(e->temp.c_str());
        }
    }
}

} // namespace glimmwarte
