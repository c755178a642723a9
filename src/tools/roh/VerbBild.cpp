// bild DATEI NUMMER AUSGABE.png: the display picture of frame NUMMER as the pipeline makes it,
// with the difference or stacking tool and the waterfall when asked for; with --beschriftet the
// annotated 1024 × 768 picture of photos and videos instead.
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Json.h"
#include "tools/Pngdatei.h"
#include "tools/Rohaufnahme.h"
#include "tools/roh/Bildwahl.h"
#include "tools/roh/Verben.h"
#include "tools/roh/Zeichenflaeche.h"

#include <limits>
#include <optional>

namespace glimmwarte {

namespace {

// --wasserfall X0,Y0,X1,Y1: the profile line in picture coordinates.
std::optional<Linienzug> wasserfallLesen(Argumente& argumente) {
    // Gives nullopt when the option is absent, which verbBild takes as "no waterfall". A text that
    // is present but malformed ends in falsch().
    const auto text = argumente.option("--wasserfall");
    if (!text) {
        return std::nullopt;
    }
    std::int64_t z[4];
    // `anfang` is the start of the number being read. "10,20,200,150" has commas at 2, 5 and 9, so
    // the pieces start at 0, 3, 6 and 10 and the last one ends at the text's size, 13.
    std::size_t anfang = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three numbers must each end at a comma, and a missing one gives npos and so no
        // value. The fourth takes the whole rest, so in "1,2,3,4,5" ganzzahlLesen is handed "4,5".
        const std::size_t ende = i < 3 ? text->find(',', anfang) : text->size();
        const auto wert = ende == std::string::npos
                              ? std::nullopt
                              : ganzzahlLesen(std::string_view(*text).substr(anfang, ende - anfang),
                                              std::numeric_limits<std::int64_t>::min(),
                                              std::numeric_limits<std::int64_t>::max());
        // `wert` is dereferenced right after this block, so falsch() must not return.
        if (!wert) {
            argumente.falsch("--wasserfall erwartet X0,Y0,X1,Y1 als ganze Zahlen, nicht „" + *text + "“");
        }
        z[i] = *wert;
        anfang = ende + 1;
    }
    return Linienzug(bildpunkt(argumente, "--wasserfall", Punkt{z[0], z[1]}),
                     bildpunkt(argumente, "--wasserfall", Punkt{z[2], z[3]}));
}

// Receives the waterfall bitmap as the waterfall view of the application does.
struct WasserfallEmpfang : Wasserfallempfaenger {
    // Empty until the first bitmap arrives, and emptied again if a later call brings nullopt.
    // verbBild reads it once the frames are through.
    std::optional<Bitmap> letztes;
    void zeigen(const std::optional<Bitmap>& bild) override { letztes = bild; }
};

// AUSGABE without its ".png", plus "-wasserfall.png".
std::string wasserfallPfad(const std::string& ausgabe) {
    constexpr std::string_view endung = ".png";
    // "hitze.png" loses its 4 characters and becomes "hitze-wasserfall.png". A name without the
    // ending is kept whole, so that nothing else is cut off.
    const bool mitEndung = ausgabe.ends_with(endung);
    return ausgabe.substr(0, ausgabe.size() - (mitEndung ? endung.size() : 0)) + "-wasserfall.png";
}

} // namespace

int verbBild(Argumente& argumente) {
    Darstellung darstellung = darstellungLesen(argumente);
    modusLesen(argumente, darstellung);
    const std::optional<Linienzug> linie = wasserfallLesen(argumente);
    darstellung.wasserfall = linie.has_value();
    const bool mitBeschriftung = argumente.flag("--beschriftet");
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    // Positional arguments are taken in command-line order: Bildwahl::lesen takes DATEI and
    // NUMMER, so it has to run before AUSGABE.png is asked for.
    const Bildwahl wahl = Bildwahl::lesen(argumente);
    const std::string ausgabe = argumente.positional("AUSGABE.png");
    argumente.fertig();
    nichtDieAufnahme(argumente, wahl.pfad, ausgabe, "AUSGABE.png");
    endungPruefen(argumente, ausgabe, ".png", "AUSGABE.png");
    // The waterfall's name is derived and not typed by the user, so it needs its own check against
    // the recording.
    if (linie) {
        nichtDieAufnahme(argumente, wahl.pfad, wasserfallPfad(ausgabe), "Das Wasserfallbild");
    }
    // Both files are checked before either is written.
    Zieldatei ziel(ausgabe, {.ueberschreiben = ueberschreiben});
    std::optional<Zieldatei> wasserfallZiel;
    if (linie) {
        wasserfallZiel.emplace(wasserfallPfad(ausgabe),
                               Zieldatei::Optionen{.ueberschreiben = ueberschreiben});
    }

    const auto empfang = std::make_shared<WasserfallEmpfang>();
    // The line and the receiver are set through the callback, because a Verarbeiter returned by
    // verarbeitet() has already been through the frames.
    const auto verarbeiter = wahl.verarbeitet(darstellung, [&](Verarbeiter& v) {
        if (linie) {
            v.linie(*linie);
            v.wasserfallAnsicht(empfang);
        }
    });
    const auto anzeige = verarbeiter->anzeige();
    if (!anzeige) {
        throw Fehler("Bild " + std::to_string(wahl.nummer) + ": ließ sich nicht einfärben");
    }
    // Checked before anything is written, so a missing waterfall also keeps the display picture
    // from being published.
    if (linie && !empfang->letztes) {
        throw Fehler("Bild " + std::to_string(wahl.nummer) + ": der Wasserfall ließ sich nicht zeichnen");
    }
    // Made only for the annotated picture, and held in an optional outside the `if` so that it
    // still exists when beschriftet() draws.
    std::optional<Textumgebung> text;
    if (mitBeschriftung) {
        text.emplace();
    }
    const Bitmap bild = mitBeschriftung ? beschriftet(*anzeige, darstellung) : anzeige->bild;
    pngSchreiben(bild, ziel);
    if (wasserfallZiel) {
        pngSchreiben(*empfang->letztes, *wasserfallZiel);
    }
    // Publishing starts only after both pictures are written, so a failed write of the second does
    // not leave the first one published alone.
    ziel.veroeffentlichen();
    if (wasserfallZiel) {
        wasserfallZiel->veroeffentlichen();
    }
    // Printed last, so the line appears only once the files are published. Width and height are
    // those of the picture written, annotated or not.
    jsonZeile(Json{{"breite", bild.breite()},
                   {"hoehe", bild.hoehe()},
                   {"warm", punktJson(anzeige->warm)},
                   {"kalt", punktJson(anzeige->kalt)},
                   {"warmText", anzeige->warmText},
                   {"kaltText", anzeige->kaltText},
                   {"hinweis", anzeige->hinweis ? Json(*anzeige->hinweis) : Json(nullptr)},
                   {"stapelBilder", verarbeiter->stapelBilder()},
                   {"wasserfallZeilen", verarbeiter->wasserfallZeilen()},
                   {"differenzBereit", verarbeiter->differenzBereit()}});
    return 0;
}

} // namespace glimmwarte
