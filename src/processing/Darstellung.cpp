/*
 * Builds the default table on the first call; later calls share it.
 */
#include "Darstellung.h"

namespace glimmwarte {

const Farbtabelle& Darstellung::standardTabelle() {
    static const Farbtabelle tabelle = Palette(Palette::eisen).tabelle();
    return tabelle;
}

} // namespace glimmwarte
