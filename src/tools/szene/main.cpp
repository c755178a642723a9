// glimmwarte-szene: writes a synthetic raw recording in the camera's exact layout.
#include "tools/Argumente.h"
#include "tools/Fehler.h"
#include "tools/Programm.h"
#include "tools/Szene.h"

#include <cerrno>
#include <cstdio>
#include <limits>

using namespace glimmwarte;

namespace {

constexpr std::string_view programmName = "glimmwarte-szene";

// Writes every frame; on failure removes the partial file and reports the cause.
void schreiben(const std::string& pfad, const Szene& szene, std::int64_t bilder, Kennzeile::Marke marke) {
    std::FILE* datei = std::fopen(pfad.c_str(), "wb");
    if (datei == nullptr) {
        throw Fehler("Datei " + pfad + " lässt sich nicht anlegen: " + fehlerUrsache(errno));
    }
    int fehler = 0;
    for (std::int64_t n = 0; n < bilder && fehler == 0; ++n) {
        const auto rahmen = rohRahmen(szene.werte(n), szene.kennzeile(n, marke));
        if (std::fwrite(rahmen.data(), 1, rahmen.size(), datei) != rahmen.size()) {
            fehler = errno;
        }
    }
    if (std::fclose(datei) != 0 && fehler == 0) {
        fehler = errno;
    }
    if (fehler != 0) {
        std::remove(pfad.c_str());
        throw Fehler("Datei " + pfad + " ließ sich nicht schreiben: " + fehlerUrsache(fehler));
    }
}

} // namespace

int main(int argc, char** argv) {
    return programm(programmName, [&] {
        Argumente argumente(Argumente::ausMain(argc, argv),
                            std::string(programmName) +
                                " AUSGABE.yuyv [--bilder N] [--saat S] [--vertauscht] [--ohne-kennzeile]");
        const auto bilder = argumente.ganzzahl("--bilder", 250, 1, 1'000'000);
        const auto saat = argumente.ganzzahl("--saat", 0, 0, std::numeric_limits<std::int64_t>::max());
        const bool vertauscht = argumente.flag("--vertauscht");
        const bool ohneKennzeile = argumente.flag("--ohne-kennzeile");
        const std::string pfad = argumente.positional("AUSGABE.yuyv");
        argumente.fertig();
        if (vertauscht && ohneKennzeile) {
            // Without a valid marker every reader takes the words low byte first, so swapped words
            // would change the scene instead of only the bytes.
            argumente.falsch("--vertauscht und --ohne-kennzeile schließen sich aus");
        }
        const auto marke = vertauscht      ? Kennzeile::Marke::vertauscht
                           : ohneKennzeile ? Kennzeile::Marke::ungueltig
                                           : Kennzeile::Marke::normal;
        schreiben(pfad, Szene(static_cast<std::uint64_t>(saat)), bilder, marke);
        return 0;
    });
}
