// glimmwarte-roh: examines raw recordings (.yuyv). The first word picks the verb.
#include "tools/Beigaben.h"
#include "tools/Programm.h"
#include "tools/Signalwache.h"
#include "tools/roh/Verben.h"

#include <iostream>
#include <string>

using namespace glimmwarte;

// The first word is tested in a fixed order: help, version, the build's extras, then the verbs. A
// verb named like one of the earlier words would never be reached.
int main(int argc, char** argv) {
    signaleAbfangen();
    const Programmbeschreibung& beschreibung = rohProgramm();
    return programm(beschreibung.name, [&] {
        auto woerter = Argumente::ausMain(argc, argv);
        const std::string allgemein = verbenAufruf(beschreibung);
        if (woerter.empty()) {
            // falsch must not return here, since front() on an empty vector below would be
            // undefined.
            Argumente({}, allgemein).falsch("kein Befehl angegeben");
        }
        const std::string name = woerter.front();
        woerter.erase(woerter.begin());
        if (name == "--help" || name == "-h") {
            // "--help bild" as "bild --help".
            for (const Verb& v : verben()) {
                // The emptiness test comes first because front() needs a word. An unknown word
                // after --help matches no verb and falls through to the general overview.
                if (!woerter.empty() && v.befehl.name == woerter.front()) {
                    std::cout << befehlsHilfe(beschreibung.name, v.befehl);
                    return 0;
                }
            }
            std::cout << uebersicht(beschreibung);
            return 0;
        }
        if (name == "--version") {
            std::cout << versionsZeile(beschreibung.name) << '\n';
            return 0;
        }
        // Not in the help: the build writes the manual page and the completion with these.
        if (const auto art = beigabeArt(name)) {
            Argumente argumente(std::move(woerter), beschreibung.name + " " + name + " DATEI");
            const std::string pfad = argumente.positional("DATEI");
            argumente.fertig();
            beigabeSchreiben(*art, beschreibung, pfad);
            return 0;
        }
        for (const Verb& v : verben()) {
            if (v.befehl.name == name) {
                // The words are moved out, which is fine because this branch returns on every
                // path.
                Argumente argumente(std::move(woerter), aufrufZeile(beschreibung.name, v.befehl), &v.befehl);
                // Help is answered before the verb runs, so "bild --help" works without the verb's
                // required arguments.
                if (argumente.hilfeVerlangt()) {
                    std::cout << befehlsHilfe(beschreibung.name, v.befehl);
                    return 0;
                }
                return v.ausfuehren(argumente);
            }
        }
        // No return follows, so the lambda relies on falsch not coming back.
        Argumente({}, allgemein)
            .falsch(siehtWieOptionAus(name) ? "unbekannte Option " + name
                                            : "unbekannter Befehl „" + name + "“");
    });
}
