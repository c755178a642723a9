/*
 * Holds the command table of glimmwarte-roh and the program description made from it. Each row
 * joins what the user may type, that is arguments, options, defaults and choices, with the
 * function that runs the verb. Small helpers build the option groups that several verbs share, and
 * `und` strings them together. The table is built on the first call of verben(), and rohProgramm()
 * copies the command part of each row, so a new verb needs only a declaration and a row here. The
 * verb functions read their options by the same names, so a renamed option has to change in both
 * places.
 */
#include "tools/roh/Verben.h"

#include "processing/Palette.h"
#include "tools/roh/Kalibrieroption.h"

namespace glimmwarte {

// The verbs are declared here by hand, and each is defined in a source file of its own. A changed
// parameter list must be changed here too, or the program no longer links.
int verbAufnehmen(Argumente&);
int verbBild(Argumente&);
int verbInfo(Argumente&);
int verbKameras(Argumente&);
int verbTon(Argumente&);
int verbWerte(Argumente&);
int verbCsv(Argumente&);
int verbKalibrieren(Argumente&);
int verbPgm(Argumente&);
int verbFoto(Argumente&);
int verbVideo(Argumente&);

namespace {

using Optionen = std::vector<Option>;

// Takes `a` by value, so the caller's list stays as it was and the copy grows. The order is kept,
// with the options of `a` before those of `b`, and nested calls build longer lists:
// und(und(anzeige(), modus()), x) ends with x.
Optionen und(Optionen a, const Optionen& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Asks the palettes themselves for their ids, so a new palette becomes a valid choice for
// --palette without a change here.
std::vector<std::string> palettenNamen() {
    std::vector<std::string> namen;
    for (const Palette p : Palette::alle()) {
        namen.emplace_back(p.id());
    }
    return namen;
}

// The display options every drawing verb takes (Darstellungsoptionen.cpp reads them).
Optionen anzeige() {
    // The default "eisen" is written out by hand while the choices come from Palette::alle(), so a
    // change to that palette's id must be repeated here. Entries without `.wert` are plain
    // switches.
    return {
        {.name = "--palette",
         .wert = "NAME",
         .bedeutung = "die Farbpalette",
         .vorgabe = "eisen",
         .auswahl = palettenNamen()},
        {.name = "--drehung",
         .wert = "N",
         .bedeutung = "dreht das Bild um N Viertelumdrehungen im Uhrzeigersinn",
         .vorgabe = "0",
         .auswahl = {"0", "1", "2", "3"}},
        {.name = "--spiegeln", .bedeutung = "spiegelt das Bild links–rechts, vor der Drehung"},
        {.name = "--ohne-strecken",
         .bedeutung = "Farbskala von Minimum bis Maximum des Bildes statt zwischen den Perzentilgrenzen"},
        {.name = "--glatt", .bedeutung = "vergrößert das Bild weich statt in Blöcken"},
        {.name = "--ohne-marken", .bedeutung = "ohne die Marken des wärmsten und des kältesten Punktes"},
    };
}

// Kept apart from anzeige() because not every drawing verb has the tools: bild and ton call
// modusLesen and list these options, while foto and video take the display options alone.
Optionen modus() {
    return {{.name = "--modus",
             .wert = "MODUS",
             .bedeutung =
                 "das Werkzeug: differenz zeigt die Änderung gegenüber einem Bezug aus den ersten 8 "
                 "Bildern, gestapelt stapelt die Bilder zur Superauflösung auf ein doppelt so feines "
                 "Raster (512 × 384), normal keines von beiden",
             .vorgabe = "normal",
             .auswahl = {"normal", "differenz", "gestapelt"}}};
}

// Writing verbs refuse an existing output unless told.
Optionen ueberschreiben(const std::string& was) {
    // `was` is put in the middle of a German sentence as the object of "ersetzt", so it has to be
    // a phrase in the accusative, such as "eine vorhandene AUSGABE.png".
    return {{.name = "--ueberschreiben",
             .kurz = "-f",
             .bedeutung = "ersetzt " + was +
                          "; ohne diese Option bricht der Befehl ab, wenn es die "
                          "Ausgabe schon gibt"}};
}

// Shared by the rows below. These are objects of this file, so verben() should not be called from
// another file's static initialiser, which could run before they are built.
const Argument datei{"DATEI", "die Rohaufnahme (.yuyv)", Wertart::datei};
const Argument nummer{"NUMMER", "das Bild, von 0 an gezählt; höchstens das letzte Bild der Aufnahme"};

} // namespace

const std::vector<Verb>& verben() {
    // Built once, on the first call, and kept until the program ends, so references into it stay
    // valid. A row holds the command (name, summary, arguments, options) and then the function.
    // The arguments must stand in the order in which the function takes them: foto reads DATEI and
    // NUMMER through Bildwahl::lesen, then ORDNER, then NAME. Some defaults are words for the
    // reader, such as "128, die Mitte" for --x. The value that counts for --faeden is
    // nutzbareKerne() in verbWerte, so a changed default needs both places.
    static const std::vector<Verb> tabelle = {
        {{"aufnehmen",
          "nimmt die Rohbilder der Wärmebildkamera auf",
          {{"AUSGABE.yuyv", "die neue Rohaufnahme; sie wird beim ersten Bild angelegt", Wertart::datei}},
          und({{.name = "--sekunden",
                .wert = "N",
                .bedeutung = "Dauer der Aufnahme, 1 bis 86400",
                .vorgabe = "10"}},
              ueberschreiben("eine vorhandene AUSGABE.yuyv"))},
         verbAufnehmen},
        {{"bild",
          "schreibt das Anzeigebild eines Bildes als PNG, wie die Bildverarbeitung es zeichnet",
          {datei, nummer, {"AUSGABE.png", "das PNG-Bild", Wertart::datei}},
          und(und(anzeige(), modus()),
              und({{.name = "--wasserfall",
                    .wert = "X0,Y0,X1,Y1",
                    .bedeutung =
                        "zeichnet auch den Wasserfall entlang der Profillinie von (X0, Y0) nach (X1, "
                        "Y1), nach AUSGABE-wasserfall.png; Bildpunkte des 256 × 192 großen "
                        "Sensorbildes, x 0 bis 255 von links, y 0 bis 191 von oben"},
                   {.name = "--beschriftet",
                    .bedeutung = "das beschriftete Bild von Foto und Video (1024 × 768, gedreht 768 × 1024) "
                                 "statt des Anzeigebildes"}},
                  ueberschreiben("eine vorhandene AUSGABE.png")))},
         verbBild},
        {{"info",
          "gibt Größe, Zahl der ganzen Bilder und Länge des Rests einer Aufnahme als JSON aus",
          {datei},
          {}},
         verbInfo},
        {{"kameras",
          "listet die Videogeräte, ob sie brauchbar sind, und was zu tun ist, wenn die Wärmebildkamera fehlt",
          {},
          {{.name = "--json",
            .bedeutung = "eine JSON-Zeile je Gerät; der Rat geht dann auf die Standardfehlerausgabe"}}},
         verbKameras},
        {{"ton",
          "schreibt den Wärmeton der ganzen Aufnahme als WAV-Datei (48 kHz, mono), ohne Tongerät",
          {datei, {"AUSGABE.wav", "die WAV-Datei", Wertart::datei}},
          und(und({{.name = "--x",
                    .wert = "X",
                    .bedeutung = "Spalte des Fadenkreuzes, dessen Wärme die Tonhöhe bestimmt, 0 bis 255 "
                                 "von links im 256 × 192 großen Sensorbild; nur mit --y",
                    .vorgabe = "128, die Mitte"},
                   {.name = "--y",
                    .wert = "Y",
                    .bedeutung = "Zeile des Fadenkreuzes, 0 bis 191 von oben; nur mit --x",
                    .vorgabe = "96, die Mitte"}},
                  und(anzeige(), modus())),
              ueberschreiben("eine vorhandene AUSGABE.wav"))},
         verbTon},
        {{"werte",
          "gibt je Bild eine JSON-Zeile mit Minimum, Maximum, Perzentilgrenzen, wärmstem und kältestem Punkt "
          "aus",
          {datei},
          {{.name = "--faeden",
            .wert = "N",
            .bedeutung = "so viele Fäden rechnen die Bilder parallel",
            .vorgabe = "die Kerne, die der Prozess nutzen darf"},
           kalibrierOption()}},
         verbWerte},
        {{"csv",
          "gibt die Rohwerte eines Bildes als 192 Zeilen zu 256 Zahlen mit Kommas aus, mit --kalibrierung "
          "die Temperaturen in °C mit Dezimalpunkt",
          {datei, nummer},
          {kalibrierOption()}},
         verbCsv},
        {{"kalibrieren",
          "passt eine Kalibrierung an Bezugspunkte eines Bildes an und schreibt sie als JSON",
          {datei, nummer, {"AUSGABE.json", "die Kalibrierdatei", Wertart::datei}},
          und({{.name = "--punkt",
                .wert = "X,Y=GRAD",
                .bedeutung = "ein Bezugspunkt: Spalte 0 bis 255 und Zeile 0 bis 191 im Sensorbild und seine "
                             "Temperatur in °C; mehrmals, mindestens zweimal"},
               {.name = "--bezugsflaeche",
                .wert = "N",
                .bedeutung =
                    "der N-te Bezugspunkt bleibt in der Szene und hält den Versatz gegen die Drift"}},
              ueberschreiben("eine vorhandene AUSGABE.json"))},
         verbKalibrieren},
        {{"pgm",
          "schreibt die Rohwerte eines Bildes als 16-Bit-PGM",
          {datei, nummer, {"AUSGABE.pgm", "die PGM-Datei", Wertart::datei}},
          ueberschreiben("eine vorhandene AUSGABE.pgm")},
         verbPgm},
        {{"foto",
          "sichert ein Bild als Foto (NAME.png, NAME.json und NAME.yuyv in ORDNER), wie das Studio es tut",
          {datei,
           nummer,
           {"ORDNER", "der Ordner der Fotodateien", Wertart::ordner},
           {"NAME", "der Name ohne Endung"}},
          und(und(anzeige(), {kalibrierOption()}), ueberschreiben("vorhandene Fotodateien"))},
         verbFoto},
        {{"video",
          "schreibt die ganze Aufnahme als MP4-Video (H.264, 25 Bilder je Sekunde) in der gewählten "
          "Darstellung",
          {datei, {"AUSGABE.mp4", "die Videodatei", Wertart::datei}},
          und(und(anzeige(), {{.name = "--roh",
                               .wert = "AUSGABE.yuyv",
                               .bedeutung = "schreibt zugleich eine Rohkopie der Aufnahme",
                               .art = Wertart::datei}}),
              ueberschreiben("eine vorhandene AUSGABE.mp4"))},
         verbVideo},
    };
    return tabelle;
}

const Programmbeschreibung& rohProgramm() {
    // The lambda is called on the spot, so the description can be filled in a loop and still be
    // const afterwards. Like the table, it is built on the first call and handed out by reference.
    static const Programmbeschreibung programm = [] {
        // The exit codes promised in this text are kept by the verbs themselves: they return 0 at
        // their end, and kameras returns 1 when no device is usable. A verb with another result
        // would need this text changed.
        Programmbeschreibung p{.name = "glimmwarte-roh",
                               .zweck = "untersucht Rohaufnahmen (.yuyv) der Wärmebildkamera",
                               .beschreibung =
                                   "Jeder Befehl arbeitet wie die Anwendung Glimmwarte: dieselbe "
                                   "Bildverarbeitung, dieselben Paletten, dieselben Dateien. Ergebnisse "
                                   "stehen als JSON-Zeilen auf der Standardausgabe, Fehler als eine deutsche "
                                   "Zeile auf der Standardfehlerausgabe. Rückgabewert 0 bei Erfolg, 1 bei "
                                   "einem Fehler, 2 bei einer falschen Befehlszeile."};
        // Only the command part is copied, in table order. The functions stay in verben(), so
        // running a verb still needs its row there.
        for (const Verb& v : verben()) {
            p.verben.push_back(v.befehl);
        }
        return p;
    }();
    return programm;
}

} // namespace glimmwarte
