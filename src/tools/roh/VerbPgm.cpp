// pgm DATEI NUMMER AUSGABE.pgm: the frame's raw values as a 16-bit binary PGM.
#include "tools/Rohaufnahme.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"

#include <string>
#include <vector>

namespace glimmwarte {

int verbPgm(Argumente& argumente) {
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ausgabe = argumente.positional("AUSGABE.pgm");
    argumente.fertig();
    nichtDieAufnahme(argumente, wahl.pfad, ausgabe, "AUSGABE.pgm");
    endungPruefen(argumente, ausgabe, ".pgm", "AUSGABE.pgm");
    // The frame is fetched before the output is set up, so a failure to read it leaves the target
    // alone.
    const HikBild bild = wahl.bild();
    Zieldatei ziel(ausgabe, {.ueberschreiben = ueberschreiben});

    // The size is written out here and must match HikBild. A maximum value above 255 is what makes
    // each PGM sample two bytes long.
    const std::string kopf = "P5\n256 192\n65535\n";
    std::vector<std::uint8_t> bytes(kopf.begin(), kopf.end());
    bytes.reserve(kopf.size() + 2 * HikBild::pixel);
    // PGM wants the high byte first.
    for (const std::uint16_t w : bild.werte()) {
        // The value 0x1234 becomes the bytes 0x12, 0x34, whatever the byte order of the machine.
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    }
    ziel.schreiben(bytes);
    ziel.veroeffentlichen();
    return 0;
}

} // namespace glimmwarte
