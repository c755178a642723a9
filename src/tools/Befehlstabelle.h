#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glimmwarte {

/// What the value of an option or a positional argument is, for the completion.
enum class Wertart { frei, datei, ordner };

/// One option of a command. The help, the usage line, the manual page and the completion are all
/// made from these; the parser refuses names that are not declared.
struct Option {
    std::string name{};
    /// A one-letter alias ("-f"), or empty.
    std::string kurz{};
    /// The placeholder of the value ("N"); empty for a flag.
    std::string wert{};
    std::string bedeutung{};
    /// The default as the user reads it; empty when there is none worth saying.
    std::string vorgabe{};
    /// The only values accepted, when there is such a list.
    std::vector<std::string> auswahl{};
    Wertart art = Wertart::frei;
};

/// One positional argument.
struct Argument {
    std::string name{};
    std::string bedeutung{};
    Wertart art = Wertart::frei;
};

/// One command: a verb of glimmwarte-roh, or a program without verbs (empty `name`).
struct Befehl {
    std::string name{};
    /// One German line, the verb's entry in the overview.
    std::string zweck{};
    std::vector<Argument> argumente{};
    std::vector<Option> optionen{};
};

/// A program: its name, what it does, and its verbs (none for glimmwarte-szene, which is then
/// described by `ohneVerben`).
struct Programmbeschreibung {
    std::string name{};
    std::string zweck{};
    /// A paragraph for the manual page and the overview.
    std::string beschreibung{};
    std::vector<Befehl> verben{};
    Befehl ohneVerben{};
};

/// The options every command understands besides its own.
const std::vector<Option>& allgemeineOptionen();
/// The options the program itself takes before a verb.
const std::vector<Option>& programmOptionen();

/// "glimmwarte-roh bild DATEI NUMMER AUSGABE.png [--palette NAME] …".
std::string aufrufZeile(std::string_view programm, const Befehl& befehl);
/// "glimmwarte-roh BEFEHL … (aufnehmen | bild | …)".
std::string verbenAufruf(const Programmbeschreibung& programm);

/// The text of `programm --help`: the verbs with one line each, or the options of a program
/// without verbs.
std::string uebersicht(const Programmbeschreibung& programm);
/// The text of `programm VERB --help`.
std::string befehlsHilfe(std::string_view programm, const Befehl& befehl);
/// "glimmwarte-roh 0.1.0".
std::string versionsZeile(std::string_view programm);

/// The option of `befehl` named `name` (long or short), or null.
const Option* optionSuchen(const Befehl& befehl, std::string_view name);

} // namespace glimmwarte
