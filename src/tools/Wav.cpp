#include "tools/Wav.h"

#include "tools/Fehler.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace glimmwarte {

namespace {

class Kopf {
public:
    void text(const char (&vier)[5]) { bytes.insert(bytes.end(), vier, vier + 4); }
    void u16(std::uint16_t w) { zahl(w, 2); }
    void u32(std::uint32_t w) { zahl(w, 4); }
    std::vector<std::uint8_t> bytes;

private:
    // Little-endian whatever the machine.
    void zahl(std::uint32_t w, int laenge) {
        for (int i = 0; i < laenge; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }
};

struct Schliessen {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

void wavSchreiben(const std::string& pfad, std::span<const float> proben, int abtastrate) {
    constexpr std::uint32_t kopfBytes = 58;
    const std::uint64_t datenBytes = static_cast<std::uint64_t>(proben.size()) * 4;
    if (datenBytes > std::numeric_limits<std::uint32_t>::max() - kopfBytes) {
        throw Fehler(pfad + ": zu lang für eine WAV-Datei");
    }
    const auto daten = static_cast<std::uint32_t>(datenBytes);
    const auto rate = static_cast<std::uint32_t>(abtastrate);

    Kopf k;
    k.text("RIFF");
    k.u32(kopfBytes - 8 + daten);
    k.text("WAVE");
    k.text("fmt ");
    k.u32(18);
    k.u16(3); // IEEE float
    k.u16(1);
    k.u32(rate);
    k.u32(rate * 4);
    k.u16(4);
    k.u16(32);
    k.u16(0);
    k.text("fact");
    k.u32(4);
    k.u32(static_cast<std::uint32_t>(proben.size()));
    k.text("data");
    k.u32(daten);

    std::vector<std::uint8_t> inhalt = std::move(k.bytes);
    inhalt.reserve(inhalt.size() + daten);
    for (const float p : proben) {
        const auto w = std::bit_cast<std::uint32_t>(p);
        for (int i = 0; i < 4; ++i) {
            inhalt.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }

    errno = 0;
    std::unique_ptr<std::FILE, Schliessen> datei(std::fopen(pfad.c_str(), "wb"));
    if (!datei) {
        throw Fehler(pfad + ": " + fehlerUrsache(errno));
    }
    errno = 0;
    const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), datei.get()) == inhalt.size();
    const bool geschlossen = std::fclose(datei.release()) == 0;
    if (!geschrieben || !geschlossen) {
        throw Fehler(pfad + ": " + fehlerUrsache(errno != 0 ? errno : EIO));
    }
}

} // namespace glimmwarte
