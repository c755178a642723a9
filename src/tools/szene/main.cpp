// glimmwarte-szene: writes a synthetic raw recording in the camera's exact layout.
#include "tools/Argumente.h"
#include "tools/Befehlstabelle.h"
#include "tools/Beigaben.h"
#include "tools/Fehler.h"
#include "tools/Programm.h"
#include "tools/Signalwache.h"
#include "tools/Szene.h"
#include "tools/Zieldatei.h"

#include <iostream>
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

const Programmbeschreibung& szenenProgramm() {
    static const Programmbeschreibung p{
        .name = std::string(programmName),
        .zweck = "schreibt eine synthetische Rohaufnahme im genauen Format der Wärmebildkamera",
        .beschreibung = "Die Szene hängt nur von der Saat und der Bildnummer ab: gleiche Saat, gleiche "
                        "Datei. Rückgabewert 0 bei Erfolg, 1 bei einem Fehler, 2 bei einer falschen "
                        "Befehlszeile.",
        .ohneVerben = {
            "",
            "schreibt eine synthetische Rohaufnahme",
            {{"AUSGABE.yuyv", "die neue Rohaufnahme", Wertart::datei}},
            {{.name = "--bilder",
              .wert = "N",
              .bedeutung = "Zahl der Bilder, 1 bis 1000000 (25 je Sekunde)",
              .vorgabe = "250"},
             {.name = "--saat",
              .wert = "S",
              .bedeutung = "Startwert der Szene, eine ganze Zahl ab 0",
              .vorgabe = "0"},
             {.name = "--vertauscht",
              .bedeutung = "die beiden Bytes jedes Wortes vertauscht, wie bei UYVY; die Kennzeile sagt es"},
             {.name = "--ohne-kennzeile", .bedeutung = "mit ungültiger Kennzeile; nicht mit --vertauscht"},
             {.name = "--ueberschreiben",
              .kurz = "-f",
              .bedeutung = "ersetzt eine vorhandene AUSGABE.yuyv; ohne diese Option bricht das Programm "
                           "ab, wenn es sie schon gibt"}}}};
    return p;
}

} // namespace

int main(int argc, char** argv) {
    signaleAbfangen();
    return programm(programmName, [&] {
        const Befehl& befehl = szenenProgramm().ohneVerben;
        auto woerter = Argumente::ausMain(argc, argv);
        if (woerter.size() == 1 && woerter.front() == "--version") {
            std::cout << versionsZeile(programmName) << '\n';
            return 0;
        }
        // Not in the help: the build writes the manual page with it.
        if (woerter.size() == 2 && beigabeArt(woerter.front()) == Beigabe::handbuch) {
            beigabeSchreiben(Beigabe::handbuch, szenenProgramm(), woerter.back());
            return 0;
        }
        Argumente argumente(std::move(woerter), aufrufZeile(programmName, befehl), &befehl);
        if (argumente.hilfeVerlangt()) {
            std::cout << uebersicht(szenenProgramm());
            return 0;
        }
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
