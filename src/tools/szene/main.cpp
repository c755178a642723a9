// glimmwarte-szene: writes a synthetic raw recording in the camera's exact layout.
#include "tools/Argumente.h"
#include "tools/Fehler.h"
#include "tools/Programm.h"
#include "tools/Signalwache.h"
#include "tools/Szene.h"
#include "tools/Zieldatei.h"

#include <limits>

using namespace glimmwarte;

namespace {

constexpr std::string_view programmName = "glimmwarte-szene";

void schreiben(Zieldatei& ziel, const Szene& szene, std::int64_t bilder, Kennzeile::Marke marke) {
    for (std::int64_t n = 0; n < bilder; ++n) {
        ziel.schreiben(rohRahmen(szene.werte(n), szene.kennzeile(n, marke)));
    }
    ziel.veroeffentlichen();
}

} // namespace

int main(int argc, char** argv) {
    signaleAbfangen();
    return programm(programmName, [&] {
        Argumente argumente(Argumente::ausMain(argc, argv),
                            std::string(programmName) +
                                " AUSGABE.yuyv [--bilder N] [--saat S] [--vertauscht] [--ohne-kennzeile] "
                                "[-f|--ueberschreiben]");
        const auto bilder = argumente.ganzzahl("--bilder", 250, 1, 1'000'000);
        const auto saat = argumente.ganzzahl("--saat", 0, 0, std::numeric_limits<std::int64_t>::max());
        const bool vertauscht = argumente.flag("--vertauscht");
        const bool ohneKennzeile = argumente.flag("--ohne-kennzeile");
        const bool ueberschreiben = ueberschreibenLesen(argumente);
        const std::string pfad = argumente.positional("AUSGABE.yuyv");
        argumente.fertig();
        endungPruefen(argumente, pfad, ".yuyv", "AUSGABE.yuyv");
        if (vertauscht && ohneKennzeile) {
            // Without a valid marker every reader takes the words low byte first, so swapped words
            // would change the scene instead of only the bytes.
            argumente.falsch("--vertauscht und --ohne-kennzeile schließen sich aus");
        }
        const auto marke = vertauscht      ? Kennzeile::Marke::vertauscht
                           : ohneKennzeile ? Kennzeile::Marke::ungueltig
                                           : Kennzeile::Marke::normal;
        Zieldatei ziel(pfad, {.ueberschreiben = ueberschreiben});
        schreiben(ziel, Szene(static_cast<std::uint64_t>(saat)), bilder, marke);
        return 0;
    });
}
