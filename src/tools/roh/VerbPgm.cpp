// pgm DATEI NUMMER AUSGABE.pgm: the frame's raw values as a 16-bit binary PGM.
#include "tools/Fehler.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace glimmwarte {

int verbPgm(Argumente& argumente) {
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ausgabe = argumente.positional("AUSGABE.pgm");
    argumente.fertig();
    nichtDieAufnahme(argumente, wahl.pfad, ausgabe, "AUSGABE.pgm");
    const HikBild bild = wahl.bild();

    const std::string kopf = "P5\n256 192\n65535\n";
    std::vector<unsigned char> bytes(kopf.begin(), kopf.end());
    bytes.reserve(kopf.size() + 2 * HikBild::pixel);
    // PGM wants the high byte first.
    for (const std::uint16_t w : bild.werte()) {
        bytes.push_back(static_cast<unsigned char>(w >> 8));
        bytes.push_back(static_cast<unsigned char>(w & 0xFF));
    }
    std::FILE* datei = std::fopen(ausgabe.c_str(), "wb");
    if (datei == nullptr) {
        throw Fehler("Datei " + ausgabe + " lässt sich nicht anlegen: " + fehlerUrsache(errno));
    }
    int fehler = std::fwrite(bytes.data(), 1, bytes.size(), datei) == bytes.size() ? 0 : errno;
    if (std::fclose(datei) != 0 && fehler == 0) {
        fehler = errno;
    }
    if (fehler != 0) {
        std::remove(ausgabe.c_str());
        throw Fehler("Datei " + ausgabe + " ließ sich nicht schreiben: " + fehlerUrsache(fehler));
    }
    return 0;
}

} // namespace glimmwarte
