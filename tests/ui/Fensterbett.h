#pragma once

#include "StudioTestbett.h"
#include "TempOrdner.h"
#include "state/Studio.h"
#include "ui/Hauptfenster.h"

#include <memory>

namespace glimmwarte::test {

/// The main window on a studio of its own, its settings and files in temporary folders, for the
/// window tests to build up per case and tear down in order.
struct Fensterbett {
    std::unique_ptr<Einstellungsordner> einstellungen;
    std::unique_ptr<TempOrdner> ordner;
    std::unique_ptr<Aufbau> aufbau;
    std::unique_ptr<Hauptfenster> fenster;

    Studio& studio() { return *aufbau->studio; }

    void ordnerAnlegen() {
        einstellungen = std::make_unique<Einstellungsordner>();
        ordner = std::make_unique<TempOrdner>();
    }
    /// The window first, then the studio after its way out, which waits for its recordings.
    void fensterAbbauen() {
        fenster.reset();
        if (aufbau) {
            studio().herunterfahren();
        }
        aufbau.reset();
    }
    void allesAbbauen() {
        fensterAbbauen();
        ordner.reset();
        einstellungen.reset();
    }
};

} // namespace glimmwarte::test
