#pragma once

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmwarte {

/// A hidden `.NAME.XXXXXX` beside a file that is written whole before it takes the file's name,
/// so that nothing half-written ever appears under that name.
struct Nebendatei {
    std::string pfad;
    /// Open for writing, or -1 with `fehler` set.
    int fd = -1;
    int fehler = 0;

    /// Creates it empty, in the folder of `ziel`, with permissions as for any new file.
    static Nebendatei anlegen(const std::filesystem::path& ziel) {
        static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        thread_local std::mt19937_64 gen{std::random_device{}()};
        const std::filesystem::path ordner = ziel.has_parent_path() ? ziel.parent_path() : ".";
        Nebendatei n;
        for (int versuch = 0;; ++versuch) {
            std::string zufall(6, 'X');
            for (char& c : zufall) {
                c = zeichen[gen() % (sizeof zeichen - 1)];
            }
            n.pfad = (ordner / ("." + ziel.filename().string() + "." + zufall)).string();
            n.fd = ::open(n.pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (n.fd >= 0) {
                return n;
            }
            n.fehler = errno;
            if (n.fehler != EEXIST || versuch == 100) {
                n.pfad.clear();
                return n;
            }
        }
    }
};

/// Gives the finished file `temp` the name `ziel`; 0 or the error number, EEXIST when a file of
/// that name exists and may not be replaced.
inline int veroeffentlichen(const std::string& temp, const std::string& ziel, bool ueberschreiben) {
    if (ueberschreiben) {
        return ::rename(temp.c_str(), ziel.c_str()) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // The file system cannot rename without replacing; a link fails on an existing name as well.
    if (::link(temp.c_str(), ziel.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) {
        return errno;
    }
    // No hard links either (FAT): check, then rename; only this leaves a moment for a race.
    struct stat s {};
    if (::lstat(ziel.c_str(), &s) == 0) {
        return EEXIST;
    }
    return ::rename(temp.c_str(), ziel.c_str()) == 0 ? 0 : errno;
}

} // namespace glimmwarte
