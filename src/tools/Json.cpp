/*
 * Prints JSON values line by line without flushing, and turns points into objects.
 */
#include "Json.h"

#include <iostream>

namespace glimmwarte {

void jsonZeile(const Json& wert) {
    std::cout << wert.dump() << '\n';
}

Json punktJson(Punkt p) {
    return Json{{"x", p.x}, {"y", p.y}};
}

} // namespace glimmwarte
