#include "output/Plattenabgleich.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace glimmwarte {

namespace {

/// Read-only is enough for fdatasync on Linux; non-blocking, so a pipe given as the destination
/// does not hang the opening.
int oeffnen(const std::filesystem::path& pfad, int art) {
    return ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | art);
}

/// 0, or the error number; a descriptor that cannot be synced (a pipe, a device) has nothing to
/// lose and counts as synced.
int abgleichen(int fd) {
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS) {
        return 0;
    }
    return errno;
}

} // namespace

Plattenabgleich::Plattenabgleich(const std::vector<std::filesystem::path>& dateien,
                                 std::chrono::milliseconds takt)
    : _takt(takt) {
    std::vector<std::filesystem::path> ordner;
    for (const std::filesystem::path& pfad : dateien) {
        Datei d;
        d.fd = oeffnen(pfad, 0);
        d.fehler = d.fd < 0 ? errno : 0;
        _dateien.push_back(d);
        const std::filesystem::path o = pfad.has_parent_path() ? pfad.parent_path() : ".";
        if (std::find(ordner.begin(), ordner.end(), o) == ordner.end()) {
            ordner.push_back(o);
        }
    }
    for (const std::filesystem::path& o : ordner) {
        if (const int fd = oeffnen(o, O_DIRECTORY); fd >= 0) {
            _ordner.push_back(fd);
        }
    }
    _faden = std::thread([this] {
        std::unique_lock sperre(_mutex);
        for (;;) {
            const bool schluss = _signal.wait_for(sperre, _takt, [this] { return _schluss; });
            sperre.unlock();
            runde();
            sperre.lock();
            ++_runden;
            if (schluss) {
                return;
            }
        }
    });
}

Plattenabgleich::~Plattenabgleich() {
    beenden();
}

void Plattenabgleich::runde() {
    for (Datei& d : _dateien) {
        if (d.fd >= 0 && d.fehler == 0) {
            d.fehler = abgleichen(d.fd);
        }
    }
    // A folder is synced once: its entries do not change while recording.
    for (const int fd : _ordner) {
        abgleichen(fd);
        ::close(fd);
    }
    _ordner.clear();
}

std::vector<int> Plattenabgleich::beenden() {
    {
        std::lock_guard sperre(_mutex);
        _schluss = true;
    }
    _signal.notify_all();
    if (_faden.joinable()) {
        _faden.join();
        for (Datei& d : _dateien) {
            if (d.fd >= 0) {
                ::close(d.fd);
                d.fd = -1;
            }
        }
    }
    std::vector<int> fehler;
    for (const Datei& d : _dateien) {
        fehler.push_back(d.fehler);
    }
    return fehler;
}

int Plattenabgleich::runden() const {
    std::lock_guard sperre(_mutex);
    return _runden;
}

} // namespace glimmwarte
