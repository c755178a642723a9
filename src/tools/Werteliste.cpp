/*
 * Turns the frames of a recording into one line of JSON each and streams the lines block by block.
 * werteSchreiben hands blockweise two functions, one that builds the text of a range of frames and
 * one that writes a finished text, so formatting is kept apart from the output stream.
 */
#include "Werteliste.h"

#include "tools/Fehler.h"

#include "tools/Blockarbeit.h"
#include "tools/Fortschritt.h"
#include "tools/Gradangabe.h"
#include "tools/Json.h"

namespace glimmwarte {

std::string werteZeile(const Rohdatei& datei, std::int64_t nummer, const Gradangabe* grad) {
    // A stored frame always has the decoder's length, so every number gives a frame.
    const HikBild bild = *datei.bild(nummer);
    const auto& meta = bild.meta();
    // Without camera metadata both camera fields stay in the line as null; the degree fields
    // further down are left out instead when there is no `grad`.
    Json werte{{"nummer", nummer},
               {"minimum", bild.minimum()},
               {"maximum", bild.maximum()},
               {"unten", bild.unten()},
               {"oben", bild.oben()},
               {"heiss", punktJson(bild.heiss())},
               {"kalt", punktJson(bild.kalt())},
               {"vertauscht", bild.vertauscht()},
               {"kamerafeld0", meta ? Json(meta->feld0) : Json(nullptr)},
               {"kamerafeld2", meta ? Json(meta->feld2) : Json(nullptr)}};
    if (grad != nullptr) {
        werte["minimumGrad"] = aufHundertstel(grad->grad(nummer, bild.minimum()));
        werte["maximumGrad"] = aufHundertstel(grad->grad(nummer, bild.maximum()));
        if (!grad->halt.empty()) {
            // Indexed by frame number, so a non-empty halt needs an entry for every frame asked
            // for.
            werte["bezugsflaeche"] = haltName(grad->halt[static_cast<std::size_t>(nummer)]);
        }
    }
    std::string zeile = werte.dump();
    zeile += '\n';
    return zeile;
}

void werteSchreiben(const Rohdatei& datei, std::ostream& ziel, int faeden, Fortschritt* fortschritt,
                    std::int64_t blockgroesse, const Gradangabe* grad) {
    blockweise(
        datei.anzahl(), blockgroesse, faeden,
        [&datei, grad](std::int64_t anfang, std::int64_t ende) {
            // Fills only its own string; `datei` and `grad` are shared between the threads and
            // only read here.
            std::string block;
            for (std::int64_t n = anfang; n < ende; ++n) {
                block += werteZeile(datei, n, grad);
            }
            return block;
        },
        [&](std::string&& block, std::int64_t ende) {
            ziel.write(block.data(), static_cast<std::streamsize>(block.size()));
            // A reader that went away (`| head -1` with SIGPIPE ignored) ends the work at once.
            if (!ziel) {
                throw Fehler("die Ausgabe ließ sich nicht schreiben");
            }
            if (fortschritt != nullptr) {
                // `ende` is one past the block's last frame, so with blocks in order it is also
                // the count of frames written.
                fortschritt->melden(ende);
            }
        });
}

} // namespace glimmwarte
