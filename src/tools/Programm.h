#pragma once

#include <functional>
#include <string_view>

namespace glimmwarte {

/// Runs the body of a command-line tool and turns its outcome into the exit status: the body's
/// own status; 1 with one German line on standard error for a `Fehler` (or when standard output
/// could not be written); 2 with the message and the usage line for a `Befehlsfehler`.
int programm(std::string_view name, const std::function<int()>& rumpf);

} // namespace glimmwarte
