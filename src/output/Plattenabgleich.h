#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmwarte {

/// Hands what a recording has written to the disk every `takt`, on a thread of its own and
/// through descriptors of its own (FFmpeg keeps its own hidden): a killed process loses nothing
/// the kernel already holds, but a power failure loses what sits in the page cache. The first
/// round also syncs the files' folders, which got the new names.
class Plattenabgleich {
public:
    explicit Plattenabgleich(const std::vector<std::filesystem::path>& dateien,
                             std::chrono::milliseconds takt = std::chrono::seconds(2));
    ~Plattenabgleich();
    Plattenabgleich(const Plattenabgleich&) = delete;
    Plattenabgleich& operator=(const Plattenabgleich&) = delete;

    /// Stops the thread after a last round and closes the descriptors. Gives per file, in the
    /// order given, the first error number of a sync (0 for none); a file that could not be
    /// opened counts with the error of its opening. Later calls give the same.
    std::vector<int> beenden();
    /// Rounds done so far.
    int runden() const;

private:
    void runde();

    struct Datei {
        int fd = -1;
        int fehler = 0;
    };
    std::vector<Datei> _dateien;
    std::vector<int> _ordner;
    const std::chrono::milliseconds _takt;

    mutable std::mutex _mutex;
    std::condition_variable _signal;
    bool _schluss = false;
    int _runden = 0;
    std::thread _faden;
};

} // namespace glimmwarte
