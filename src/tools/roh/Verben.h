#pragma once

#include "tools/Argumente.h"
#include "tools/Befehlstabelle.h"

#include <vector>

namespace glimmwarte {

/// One verb of glimmwarte-roh: its description (name, one line, arguments and options, from which
/// the help, the usage line, the manual page and the completion are made) and the function that
/// runs it on the words after the verb. Adding a verb: one file roh/VerbX.cpp defining `verbX`,
/// its declaration and table entry in roh/Verben.cpp, and the file in CMakeLists.txt.
struct Verb {
    Befehl befehl;
    int (*ausfuehren)(Argumente&);
};

const std::vector<Verb>& verben();

/// glimmwarte-roh as a whole, with the descriptions of all verbs.
const Programmbeschreibung& rohProgramm();

} // namespace glimmwarte
