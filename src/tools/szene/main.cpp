// glimmwarte-szene: writes a synthetic raw recording in the camera's exact layout.
#include "tools/Argumente.h"
#include "tools/Befehlstabelle.h"
#include "tools/Beigaben.h"
#include "tools/Fehler.h"
#include "tools/Programm.h"
#include "tools/Signalwache.h"
#include "tools/Szene.h"
#include "tools/Zieldatei.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

using namespace glimmwarte;

namespace {

// Shared by the error frame, the version line, the usage line and the description, so that they
// show the same name.
constexpr std::string_view programmName = "glimmwarte-szene";

// Writes the frames 0 to bilder - 1 in order and publishes the target only after the last one. An
// exception in between skips veroeffentlichen.
void schreiben(Zieldatei& ziel, const Szene& szene, std::int64_t bilder, Kennzeile::Marke marke) {
    for (std::int64_t n = 0; n < bilder; ++n) {
        // Values and marker line take the same n, so that both describe the same frame.
        ziel.schreiben(rohRahmen(szene.werte(n), szene.kennzeile(n, marke)));
    }
    ziel.veroeffentlichen();
}

/// "A,B" with a decimal point, A > 0.
std::optional<Szene::Grad> gradLesen(Argumente& argumente) {
    const std::optional<std::string> text = argumente.option("--grad");
    if (!text) {
        // Without --grad the scene is built with no conversion to degrees, which is different from
        // a conversion of 0,0.
        return std::nullopt;
    }
    // The first comma splits the text: "0.01,-273.15" gives a = 0.01 and b = -273.15. In "1,2,3"
    // the second part is "2,3", where parsing stops at the comma, so it is refused.
    const auto komma = text->find(',');
    Szene::Grad g{0, 0};
    // from_chars ignores the locale, so the decimal sign is a point everywhere. The whole word
    // must be consumed, which refuses "1x" and an empty part; isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    const auto zahl = [](std::string_view wort, double& wert) {
        const auto [ende, fehler] = std::from_chars(wort.data(), wort.data() + wort.size(), wert);
        return fehler == std::errc() && ende == wort.data() + wort.size() && std::isfinite(wert);
    };
    // The order matters: without a comma nothing is parsed, and g.a is compared only after it was
    // read. b may be zero or negative.
    if (komma == std::string::npos || !zahl(std::string_view(*text).substr(0, komma), g.a) ||
        !zahl(std::string_view(*text).substr(komma + 1), g.b) || !(g.a > 0)) {
        argumente.falsch("--grad erwartet A,B mit A größer als 0, etwa 0.01,-273.15");
    }
    return g;
}

// Built on the first call and kept until the program ends, so the reference and the pointer to its
// command that main passes on stay valid.
const Programmbeschreibung& szenenProgramm() {
    // The defaults and ranges in these texts are for the reader only. main passes its own numbers
    // to ganzzahl, so a change has to be made in both places.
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
             {.name = "--grad",
              .wert = "A,B",
              .bedeutung = "legt die Szene in °C an (Hintergrund 21 bis 28 °C, der warme Fleck bis 9 K "
                           "darüber, der heiße Punkt um 60 °C, der kalte um 6 °C) und schreibt die "
                           "Rohwerte v, für die T = A·v + B gilt; A größer als 0, Dezimalpunkt"},
             {.name = "--drift",
              .wert = "S",
              .bedeutung = "hebt alle Rohwerte gleichmäßig um S Schritte je 10 Sekunden (senkt sie bei "
                           "negativem S), wie eine Kamera, die warm wird; die Temperaturen bleiben",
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
        // Counts only as the sole word; together with others it goes through the normal option
        // parsing.
        if (woerter.size() == 1 && woerter.front() == "--version") {
            std::cout << versionsZeile(programmName) << '\n';
            return 0;
        }
        // Not in the help: the build writes the manual page with it.
        if (woerter.size() == 2 && beigabeArt(woerter.front()) == Beigabe::handbuch) {
            beigabeSchreiben(Beigabe::handbuch, szenenProgramm(), woerter.back());
            return 0;
        }
        // Takes over the words, so woerter must not be read after this.
        Argumente argumente(std::move(woerter), aufrufZeile(programmName, befehl), &befehl);
        // Asked before any option is read, so help appears even when AUSGABE.yuyv is missing.
        if (argumente.hilfeVerlangt()) {
            std::cout << uebersicht(szenenProgramm());
            return 0;
        }
        // At 25 frames a second the default of 250 gives 10 seconds, and the maximum of 1000000
        // gives 40000 seconds, a little over 11 hours.
        const auto bilder = argumente.ganzzahl("--bilder", 250, 1, 1'000'000);
        // The lower bound of 0 lets the later cast to an unsigned seed keep the value unchanged.
        const auto saat = argumente.ganzzahl("--saat", 0, 0, std::numeric_limits<std::int64_t>::max());
        const std::optional<Szene::Grad> grad = gradLesen(argumente);
        const auto drift = argumente.ganzzahl("--drift", 0, -10000, 10000);
        const bool vertauscht = argumente.flag("--vertauscht");
        const bool ohneKennzeile = argumente.flag("--ohne-kennzeile");
        const bool ueberschreiben = ueberschreibenLesen(argumente);
        const std::string pfad = argumente.positional("AUSGABE.yuyv");
        // A new option has to be read above this call, which ends the reading of the command line.
        argumente.fertig();
        endungPruefen(argumente, pfad, ".yuyv", "AUSGABE.yuyv");
        if (vertauscht && ohneKennzeile) {
            // Without a valid marker every reader takes the words low byte first, so swapped words
            // would change the scene instead of only the bytes.
            argumente.falsch("--vertauscht und --ohne-kennzeile schließen sich aus");
        }
        // Both flags together were refused above, so the order of these two tests does not affect
        // the result.
        const auto marke = vertauscht      ? Kennzeile::Marke::vertauscht
                           : ohneKennzeile ? Kennzeile::Marke::ungueltig
                                           : Kennzeile::Marke::normal;
        // Created only after all checks of the command line, so a wrong call never gets as far as
        // the target file.
        Zieldatei ziel(pfad, {.ueberschreiben = ueberschreiben});
        schreiben(ziel, Szene(static_cast<std::uint64_t>(saat), grad, static_cast<double>(drift)), bilder,
                  marke);
        return 0;
    });
}
