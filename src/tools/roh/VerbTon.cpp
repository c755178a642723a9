// ton DATEI AUSGABE.wav: the heat tone of the whole recording, rendered without a sound device.
#include "processing/Klangzustand.h"
#include "processing/Postfach.h"
#include "processing/Tonerzeuger.h"
#include "processing/Verarbeiter.h"
#include "tools/Darstellungsoptionen.h"
#include "tools/Fehler.h"
#include "tools/Fortschritt.h"
#include "tools/Json.h"
#include "tools/Rohaufnahme.h"
#include "tools/Wav.h"
#include "tools/Zieldatei.h"
#include "tools/roh/Verben.h"

#include <limits>
#include <optional>
#include <vector>

namespace glimmwarte {

namespace {

// Must stay divisible by 25: 48000 / 25 gives exactly 1920 samples per frame, while a remainder
// would be cut off and make the sound shorter than the recording.
constexpr int abtastrate = 48000;
// Frames arrive 25 times a second.
constexpr std::size_t probenJeBild = abtastrate / 25;

// --x X --y Y, both or neither: the crosshair in picture coordinates.
std::optional<Punkt> fadenkreuzLesen(Argumente& argumente) {
    const auto x = argumente.option("--x");
    const auto y = argumente.option("--y");
    // No crosshair on the command line is valid, and the nullopt is passed on to the Verarbeiter
    // as it is.
    if (!x && !y) {
        return std::nullopt;
    }
    // Both values are dereferenced below, so falsch() must not return here or after the parsing.
    if (!x || !y) {
        argumente.falsch("--x und --y gehören zusammen");
    }
    // The widest limits, so that a whole number outside the picture still parses here and goes on
    // to bildpunkt with its option names.
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    const auto px = ganzzahlLesen(*x, min, max);
    const auto py = ganzzahlLesen(*y, min, max);
    if (!px || !py) {
        argumente.falsch("--x und --y erwarten ganze Zahlen, nicht „" + *x + "“, „" + *y + "“");
    }
    return bildpunkt(argumente, "--x/--y", Punkt{*px, *py});
}

} // namespace

int verbTon(Argumente& argumente) {
    Darstellung darstellung = darstellungLesen(argumente);
    modusLesen(argumente, darstellung);
    // Set after the options are read, since the tone is what this verb is for and does not depend
    // on any of them.
    darstellung.ton = true;
    const std::optional<Punkt> fadenkreuz = fadenkreuzLesen(argumente);
    const bool ueberschreiben = ueberschreibenLesen(argumente);
    const std::string pfad = argumente.positional("DATEI");
    const std::string ausgabe = argumente.positional("AUSGABE.wav");
    argumente.fertig();
    nichtDieAufnahme(argumente, pfad, ausgabe, "AUSGABE.wav");
    endungPruefen(argumente, ausgabe, ".wav", "AUSGABE.wav");

    const Rohdatei datei = aufnahmeLaden(pfad);
    // Collects what the Verarbeiter posts until abarbeiten() runs it on this thread. Declared
    // first, so it outlives the Verarbeiter.
    Postfach post;
    const auto verarbeiter = Verarbeiter::erzeugen(post.poster());
    verarbeiter->darstellung(darstellung);
    verarbeiter->fadenkreuz(fadenkreuz);
    // Muted: the targets come from the real pipeline, the samples from the render rule alone.
    const auto ton = std::make_shared<Tonerzeuger>(true, nullptr);
    verarbeiter->ton(ton);

    const auto bilder = static_cast<std::uint64_t>(datei.anzahl());
    // The total is given in advance: 250 frames make 480000 samples, or 10 seconds. The loop has
    // to append exactly 1920 for each frame to reach it.
    WavDatei wav(ausgabe, bilder * probenJeBild, abtastrate, ueberschreiben);
    // Lives outside the loop, so each frame's samples carry on from the state in which the
    // previous ones ended.
    Klangzustand klang;
    klang.abtastrate = static_cast<float>(abtastrate);
    std::vector<float> proben(probenJeBild);
    Fortschritt fortschritt(datei.anzahl());
    for (std::int64_t n = 0; n < datei.anzahl(); ++n) {
        verarbeiter->verarbeiten(*datei.bild(n));
        // The posted work is run before ton->ziel() is read, so that the samples of frame n follow
        // whatever frame n has posted.
        post.abarbeiten();
        rendern(klang, ton->ziel(), 1.0f, proben.data(), proben.size());
        wav.anhaengen(proben);
        fortschritt.melden(n + 1);
    }
    fortschritt.beenden();
    wav.schliessen();
    // `ziel` is the target left after the last frame, printed once the WAV file is closed.
    jsonZeile(Json{{"bilder", datei.anzahl()},
                   {"proben", bilder * probenJeBild},
                   {"abtastrate", abtastrate},
                   {"ziel", ton->ziel()}});
    return 0;
}

} // namespace glimmwarte
