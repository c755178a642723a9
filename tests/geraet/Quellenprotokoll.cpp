// glimmwarte-quellenprotokoll SEKUNDEN: runs the live camera source for that long and logs every
// state and frame with the wall-clock time, so that the device rig can measure how soon the
// source follows the camera; at the end its descriptors and device mappings, to show leaks.

#include "sources/KameraQuelle.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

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

} // namespace

int main(int argc, char** argv) {
    const int sekunden = argc == 2 ? std::atoi(argv[1]) : 0;
    if (sekunden <= 0) {
        std::fprintf(stderr, "Aufruf: glimmwarte-quellenprotokoll SEKUNDEN\n");
        return 2;
    }
    zeile("start fds " + std::to_string(zaehlen("/proc/self/fd")));
    {
        auto quelle = std::make_shared<KameraQuelle>();
        long bilder = 0;
        quelle->starten(
            [&bilder](const HikBild&) {
                // Every frame would drown the states; one line a second of frames is enough.
                if (++bilder % 25 == 1) {
                    zeile("bild " + std::to_string(bilder));
                }
            },
            [](const QuellenZustand& z) { zeile(std::string("zustand ") + name(z)); });
        std::this_thread::sleep_for(std::chrono::seconds(sekunden));
        quelle->stoppen();
        zeile("bilder " + std::to_string(bilder));
    }
    zeile("ende fds " + std::to_string(zaehlen("/proc/self/fd")) + " abbildungen " +
          std::to_string(geraeteAbbildungen()));
    return 0;
}
