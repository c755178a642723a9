#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace glimmwarte {

/// Runs the body of a command-line tool and turns its outcome into the exit status: the body's
/// own status; 1 with one German line on standard error for a `Fehler` (or when standard output
/// could not be written); 2 with the message and the usage line for a `Befehlsfehler`. First it
/// takes the user's locale, so that the system's error texts follow the user's language, but
/// keeps numbers in the C form, with points.
int programm(std::string_view name, const std::function<int()>& rumpf);

/// One line on standard error that is no failure, after the program's name.
void hinweis(const std::string& text);

} // namespace glimmwarte
