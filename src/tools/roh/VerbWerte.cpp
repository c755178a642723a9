// werte DATEI [--faeden N] [--kalibrierung DATEI]: one line of statistics per frame, the frames
// shared among N threads.
#include "tools/Fortschritt.h"
#include "tools/Gradangabe.h"
#include "tools/Kerne.h"
#include "tools/Rohaufnahme.h"
#include "tools/Werteliste.h"
#include "tools/roh/Kalibrieroption.h"
#include "tools/roh/Verben.h"

#include <iostream>
#include <unistd.h>

namespace glimmwarte {

int verbWerte(Argumente& argumente) {
    const auto faeden = static_cast<int>(argumente.ganzzahl("--faeden", nutzbareKerne(), 1, 1024));
    const std::optional<Kalibrierung> kalibrierung = kalibrierungLesen(argumente);
    const std::string pfad = argumente.positional("DATEI");
    argumente.fertig();
    const Rohdatei datei = aufnahmeLaden(pfad);
    const std::optional<Gradangabe> grad =
        kalibrierung ? std::optional(Gradangabe::fuer(datei, *kalibrierung, datei.anzahl())) : std::nullopt;
    Fortschritt fortschritt(datei.anzahl());
    // Lines arriving on the terminal show the progress themselves, and a progress line would
    // land among them.
    werteSchreiben(datei, std::cout, faeden, ::isatty(STDOUT_FILENO) == 1 ? nullptr : &fortschritt,
                   werteBlock, grad ? &*grad : nullptr);
    return 0;
}

} // namespace glimmwarte
