/*
 * Walks an MP4 file's top-level boxes by their headers alone, seeking from one to the next, so the
 * contents of a box are not read. mp4Kaesten builds the list and moovVorMdat searches it for two
 * types. An empty file gives an empty list, not nullopt, and moovVorMdat is then false.
 */
#include "Mp4.h"

#include <algorithm>
#include <fstream>

namespace glimmwarte::test {

namespace {

// The first byte weighs most: 00 00 01 02 gives 258. More than 8 bytes would push the leading ones
// out of the result.
std::uint64_t grossEndian(const unsigned char* b, int n) {
    std::uint64_t wert = 0;
    for (int i = 0; i < n; ++i) {
        wert = wert << 8 | b[i];
    }
    return wert;
}

} // namespace

std::optional<std::vector<Kasten>> mp4Kaesten(const std::filesystem::path& pfad) {
    std::error_code fehler;
    const std::uint64_t laenge = std::filesystem::file_size(pfad, fehler);
    if (fehler) {
        return std::nullopt;
    }
    std::ifstream datei(pfad, std::ios::binary);
    std::vector<Kasten> kaesten;
    std::uint64_t stelle = 0;
    while (stelle < laenge) {
        unsigned char kopf[16];
        if (laenge - stelle < 8 || !datei.seekg(static_cast<std::streamoff>(stelle)) ||
            !datei.read(reinterpret_cast<char*>(kopf), 8)) {
            return std::nullopt;
        }
        Kasten k{std::string(reinterpret_cast<const char*>(kopf + 4), 4), stelle, grossEndian(kopf, 4)};
        std::uint64_t kopfLaenge = 8;
        if (k.groesse == 1) {
            // A 64-bit size follows the type.
            if (laenge - stelle < 16 || !datei.read(reinterpret_cast<char*>(kopf + 8), 8)) {
                return std::nullopt;
            }
            // Either size counts from the start of the box, header included, so it can be added to
            // `stelle` as it is.
            k.groesse = grossEndian(kopf + 8, 8);
            kopfLaenge = 16;
        } else if (k.groesse == 0) {
            // The last box, up to the end of the file.
            k.groesse = laenge - stelle;
        }
        // A size below its own header would let the walk stall or land inside the header.
        // Comparing with what is left, not with a sum, keeps `stelle` from overflowing or passing
        // `laenge`.
        if (k.groesse < kopfLaenge || k.groesse > laenge - stelle) {
            return std::nullopt;
        }
        kaesten.push_back(k);
        stelle += k.groesse;
    }
    return kaesten;
}

bool moovVorMdat(const std::vector<Kasten>& kaesten) {
    const auto typ = [&](const char* t) {
        return std::find_if(kaesten.begin(), kaesten.end(), [t](const Kasten& k) { return k.typ == t; });
    };
    const auto moov = typ("moov");
    const auto mdat = typ("mdat");
    return moov != kaesten.end() && mdat != kaesten.end() && moov < mdat;
}

} // namespace glimmwarte::test
