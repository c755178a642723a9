// glimmwarte-quellenprotokoll SEKUNDEN [QUELLE.yuyv]: runs the live camera source for that long,
// or until TERM or INT, and logs every state and frame with the wall-clock time, so that the device
// rig can measure how soon the source follows the camera. Given the feeder's recording, each frame
// names the frame of it that it equals byte for byte (from 1; 0 for none). At the end, its
// descriptors and device mappings, to show leaks.

#include "sources/KameraQuelle.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace glimmwarte;

namespace {

const char* name(const QuellenZustand& z) {
    switch (z.art()) {
    case QuellenZustand::Art::datei:
        return "datei";
    case QuellenZustand::Art::sucht:
        return "sucht";
    case QuellenZustand::Art::keineKamera:
        return "keineKamera";
    case QuellenZustand::Art::keineFreigabe:
        return "keineFreigabe";
    case QuellenZustand::Art::kameraOhneModus:
        return "kameraOhneModus";
    case QuellenZustand::Art::laeuft:
        return "laeuft";
    }
    return "?";
}

std::mutex ausgabe;

void zeile(const std::string& text) {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t).count();
    std::lock_guard sperre(ausgabe);
    std::printf("%lld.%09lld %s\n", static_cast<long long>(ns / 1'000'000'000),
                static_cast<long long>(ns % 1'000'000'000), text.c_str());
    std::fflush(stdout);
}

int zaehlen(const std::filesystem::path& ordner) {
    int n = 0;
    std::error_code egal;
    for (auto it = std::filesystem::directory_iterator(ordner, egal); !egal && it != std::filesystem::end(it);
         it.increment(egal)) {
        ++n;
    }
    return n;
}

int geraeteAbbildungen() {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string z; std::getline(maps, z);) {
        n += z.find("/dev/video") != std::string::npos ? 1 : 0;
    }
    return n;
}

// The recording's frames by their first row of values, to find a frame without comparing all.
class Vorlage {
public:
    explicit Vorlage(const char* pfad) {
        std::ifstream datei(pfad, std::ios::binary);
        std::vector<std::uint8_t> bild(HikBild::rohBytes);
        while (datei.read(reinterpret_cast<char*>(bild.data()), static_cast<std::streamsize>(bild.size()))) {
            _bilder.push_back(bild);
        }
        for (std::size_t i = 0; i < _bilder.size(); ++i) {
            _nachKopf.emplace(kopf(_bilder[i]), i);
        }
    }
    bool leer() const { return _bilder.empty(); }
    std::size_t nummer(const std::vector<std::uint8_t>& roh) const {
        const auto [von, bis] = _nachKopf.equal_range(kopf(roh));
        for (auto it = von; it != bis; ++it) {
            if (_bilder[it->second] == roh) {
                return it->second + 1;
            }
        }
        return 0;
    }

private:
    static std::string kopf(const std::vector<std::uint8_t>& roh) {
        return {roh.begin(), roh.begin() + HikBild::zeilenBytes};
    }
    std::vector<std::vector<std::uint8_t>> _bilder;
    std::multimap<std::string, std::size_t> _nachKopf;
};

} // namespace

int main(int argc, char** argv) {
    const int sekunden = argc >= 2 && argc <= 3 ? std::atoi(argv[1]) : 0;
    if (sekunden <= 0) {
        std::fprintf(stderr, "Aufruf: glimmwarte-quellenprotokoll SEKUNDEN [QUELLE.yuyv]\n");
        return 2;
    }
    const std::optional<Vorlage> vorlage = argc == 3 ? std::optional<Vorlage>(argv[2]) : std::nullopt;
    if (vorlage && vorlage->leer()) {
        std::fprintf(stderr, "%s: keine Bilder\n", argv[2]);
        return 2;
    }
    // blocked before the source's threads exist, so that they inherit it and only the wait below
    // takes the signal
    sigset_t ende;
    sigemptyset(&ende);
    sigaddset(&ende, SIGTERM);
    sigaddset(&ende, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ende, nullptr);
    zeile("start fds " + std::to_string(zaehlen("/proc/self/fd")));
    {
        auto quelle = std::make_shared<KameraQuelle>();
        long bilder = 0;
        quelle->starten(
            [&bilder, &vorlage](const HikBild& bild) {
                ++bilder;
                zeile("bild " + std::to_string(bilder) +
                      (vorlage ? " quelle " + std::to_string(vorlage->nummer(bild.roh())) : ""));
            },
            [](const QuellenZustand& z) { zeile(std::string("zustand ") + name(z)); });
        const timespec frist{sekunden, 0};
        while (sigtimedwait(&ende, nullptr, &frist) < 0 && errno == EINTR) {
        }
        quelle->stoppen();
        zeile("bilder " + std::to_string(bilder));
    }
    zeile("ende fds " + std::to_string(zaehlen("/proc/self/fd")) + " abbildungen " +
          std::to_string(geraeteAbbildungen()));
    return 0;
}
