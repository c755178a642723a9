#pragma once

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace glimmwarte::test {

/// Lets no new file into a folder for one test, while files already open there go on being
/// written: immutable for root (where permissions do not stop anything), read-only otherwise.
class VerweigernderOrdner {
public:
    explicit VerweigernderOrdner(std::filesystem::path ordner) : _ordner(std::move(ordner)) {
        _fd = ::open(_ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (_fd >= 0 && ::ioctl(_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            _alteFlags = flags;
            flags |= FS_IMMUTABLE_FL;
            _unveraenderlich = ::ioctl(_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!_unveraenderlich) {
            std::filesystem::permissions(_ordner, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
        }
    }
    ~VerweigernderOrdner() {
        if (_unveraenderlich) {
            ::ioctl(_fd, FS_IOC_SETFLAGS, &_alteFlags);
        } else {
            std::filesystem::permissions(_ordner, std::filesystem::perms::owner_all);
        }
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    VerweigernderOrdner(const VerweigernderOrdner&) = delete;
    VerweigernderOrdner& operator=(const VerweigernderOrdner&) = delete;

    /// Whether a new file is really refused here.
    bool wirksam() const {
        const std::filesystem::path probe = _ordner / "probe";
        const bool angelegt = std::ofstream(probe).is_open();
        std::filesystem::remove(probe);
        return !angelegt;
    }

private:
    std::filesystem::path _ordner;
    int _fd = -1;
    int _alteFlags = 0;
    bool _unveraenderlich = false;
};

} // namespace glimmwarte::test
