#pragma once

#include "tools/Argumente.h"

#include <span>
#include <string_view>

namespace glimmwarte {

/// One verb of glimmwarte-roh: its name, the arguments for the usage line, and the function that
/// runs it on the words after the verb. Adding a verb: one file roh/VerbX.cpp defining `verbX`,
/// its declaration and table line in roh/Verben.cpp, and the file in CMakeLists.txt.
struct Verb {
    std::string_view name;
    std::string_view argumente;
    int (*ausfuehren)(Argumente&);
};

std::span<const Verb> verben();

} // namespace glimmwarte
