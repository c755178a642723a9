#include "tools/roh/Verben.h"

namespace glimmwarte {

int verbAufnehmen(Argumente&);
int verbBild(Argumente&);
int verbInfo(Argumente&);
int verbKameras(Argumente&);
int verbTon(Argumente&);
int verbWerte(Argumente&);
int verbCsv(Argumente&);
int verbPgm(Argumente&);
int verbFoto(Argumente&);
int verbVideo(Argumente&);

// The display options every drawing verb takes.
#define ANZEIGE                                                                                              \
    "[--palette eisen|weissHeiss|schwarzHeiss|regenbogen|inferno] [--drehung 0..3] [--spiegeln] "            \
    "[--ohne-strecken] [--glatt] [--ohne-marken]"
#define MODUS "[--modus normal|differenz|gestapelt]"
#define F "[-f|--ueberschreiben]"

std::span<const Verb> verben() {
    static constexpr Verb tabelle[] = {
        {"aufnehmen", "AUSGABE.yuyv [--sekunden N] " F, verbAufnehmen},
        {"bild",
         "DATEI NUMMER AUSGABE.png " ANZEIGE " " MODUS " [--wasserfall X0,Y0,X1,Y1] [--beschriftet] " F,
         verbBild},
        {"info", "DATEI", verbInfo},
        {"kameras", "[--json]", verbKameras},
        {"ton", "DATEI AUSGABE.wav [--x X --y Y] " ANZEIGE " " MODUS " " F, verbTon},
        {"werte", "DATEI [--faeden N]", verbWerte},
        {"csv", "DATEI NUMMER", verbCsv},
        {"pgm", "DATEI NUMMER AUSGABE.pgm " F, verbPgm},
        {"foto", "DATEI NUMMER ORDNER NAME " ANZEIGE " " F, verbFoto},
        {"video", "DATEI AUSGABE.mp4 " ANZEIGE " [--roh AUSGABE.yuyv] " F, verbVideo},
    };
    return tabelle;
}

#undef ANZEIGE
#undef MODUS
#undef F

} // namespace glimmwarte
