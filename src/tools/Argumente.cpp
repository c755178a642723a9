/*
 * Splits a command line into words that a command then takes out one by one: options are erased as
 * they are read, positional takes the first remaining word that does not look like an option, and
 * fertig rejects what is left. The order of calls matters. Options with values have to be read
 * before positional, which would otherwise take a detached value as its argument, and fertig comes
 * last. Wrong input ends in falsch, which throws a Befehlsfehler carrying the call text.
 */
#include "Argumente.h"

#include "tools/Befehlstabelle.h"
#include "tools/Fehler.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace glimmwarte {

namespace {

// The option name of a word, without an "=value".
std::string_view optionsName(std::string_view wort) {
    // --breite=10 gives --breite. Without "=", find returns npos and substr keeps the whole word.
    return wort.starts_with("--") ? wort.substr(0, wort.find('=')) : wort;
}

} // namespace

Argumente::Argumente(std::vector<std::string> woerter, std::string aufruf, const Befehl* befehl)
    : _aufruf(std::move(aufruf)), _befehl(befehl) {
    // Only the first "--" separates, and it is dropped: from "a -- b -- c", a goes to _woerter and
    // b, --, c go to _nachEnde.
    const auto ende = std::find(woerter.begin(), woerter.end(), "--");
    _woerter.assign(woerter.begin(), ende);
    if (ende != woerter.end()) {
        _nachEnde.assign(ende + 1, woerter.end());
    }
}

std::vector<std::string> Argumente::ausMain(int argc, char** argv) {
    std::vector<std::string> w;
    for (int i = 1; i < argc; ++i) {
        w.emplace_back(argv[i]);
    }
    return w;
}

// The table's main name comes first, because flag and optionen build the "name=" form from
// namen.front(). A name missing from the table is a programming mistake, hence logic_error and not
// a message about the input. Without a command the name stands for itself.
std::vector<std::string> Argumente::schreibweisen(std::string_view name) const {
    if (_befehl == nullptr) {
        return {std::string(name)};
    }
    const Option* o = optionSuchen(*_befehl, name);
    if (o == nullptr) {
        throw std::logic_error("Option " + std::string(name) + " fehlt in der Befehlstabelle von " +
                               (_befehl->name.empty() ? std::string("(Programm)") : _befehl->name));
    }
    std::vector<std::string> namen{o->name};
    if (!o->kurz.empty()) {
        namen.push_back(o->kurz);
    }
    return namen;
}

// Looks without removing, and only before "--", so a file named --help can still be given after
// it.
bool Argumente::hilfeVerlangt() const {
    return std::any_of(_woerter.begin(), _woerter.end(),
                       [](const std::string& w) { return w == "--help" || w == "-h"; });
}

// Scans on after a match, so that a repetition or an attached value is caught wherever it stands.
bool Argumente::flag(std::string_view name) {
    const auto namen = schreibweisen(name);
    bool gefunden = false;
    for (auto it = _woerter.begin(); it != _woerter.end();) {
        if (std::find(namen.begin(), namen.end(), *it) != namen.end()) {
            if (gefunden) {
                falsch(std::string(name) + " ist mehrfach angegeben");
            }
            gefunden = true;
            it = _woerter.erase(it);
        } else if (it->starts_with(namen.front() + "=")) {
            falsch(std::string(name) + " nimmt keinen Wert an");
        } else {
            ++it;
        }
    }
    return gefunden;
}

// Collects the values in the order given, from "name value" and "name=value"; a short spelling
// takes only the detached form.
std::vector<std::string> Argumente::optionen(std::string_view name) {
    const auto namen = schreibweisen(name);
    std::vector<std::string> werte;
    for (auto it = _woerter.begin(); it != _woerter.end();) {
        const bool getrennt = std::find(namen.begin(), namen.end(), *it) != namen.end();
        const bool angehaengt = it->starts_with(namen.front() + "=");
        if (!getrennt && !angehaengt) {
            ++it;
            continue;
        }
        if (angehaengt) {
            // The extra 1 skips the "=", so "--name=" yields an empty value and not an error.
            werte.push_back(it->substr(namen.front().size() + 1));
            it = _woerter.erase(it);
            continue;
        }
        // Guards the read of the next word. That word is taken whatever it looks like, so a value
        // may begin with a dash.
        if (it + 1 == _woerter.end()) {
            falsch(std::string(name) + " braucht einen Wert");
        }
        werte.push_back(*(it + 1));
        it = _woerter.erase(it, it + 2);
    }
    return werte;
}

std::optional<std::string> Argumente::option(std::string_view name) {
    std::vector<std::string> werte = optionen(name);
    if (werte.size() > 1) {
        falsch(std::string(name) + " ist mehrfach angegeben");
    }
    return werte.empty() ? std::nullopt : std::optional<std::string>(std::move(werte.front()));
}

// The range applies only to a value that was given; vorgabe is returned unchecked.
std::int64_t Argumente::ganzzahl(std::string_view name, std::int64_t vorgabe, std::int64_t min,
                                 std::int64_t max) {
    const auto text = option(name);
    if (!text) {
        return vorgabe;
    }
    const auto wert = ganzzahlLesen(*text, min, max);
    if (!wert) {
        falsch(std::string(name) + " erwartet eine ganze Zahl von " + std::to_string(min) + " bis " +
               std::to_string(max) + ", nicht „" + *text + "“");
    }
    return *wert;
}

std::string Argumente::positional(std::string_view was) {
    const auto it = std::find_if(_woerter.begin(), _woerter.end(),
                                 [](const std::string& w) { return !siehtWieOptionAus(w); });
    if (it != _woerter.end()) {
        std::string wert = *it;
        _woerter.erase(it);
        return wert;
    }
    // Words after "--" are used once no candidate is left before it, and are taken even if they
    // begin with a dash.
    if (!_nachEnde.empty()) {
        std::string wert = _nachEnde.front();
        _nachEnde.erase(_nachEnde.begin());
        return wert;
    }
    // A file name starting with "-" lands here as an unknown option; saying so, and how to give
    // such a name, helps more than naming the missing argument.
    if (_befehl != nullptr) {
        for (const std::string& w : _woerter) {
            if (optionSuchen(*_befehl, optionsName(w)) == nullptr) {
                falsch("unbekannte Option " + std::string(optionsName(w)) +
                       (w.starts_with("--")
                            ? ""
                            : " (" + std::string(was) + ", das mit - beginnt, folgt nach --)"));
            }
        }
    }
    falsch(std::string(was) + " fehlt");
}

// Names only the first word left over, those before "--" taking precedence.
void Argumente::fertig() const {
    if (!_woerter.empty()) {
        const std::string& w = _woerter.front();
        falsch(siehtWieOptionAus(w) ? "unbekannte Option " + std::string(optionsName(w))
                                    : "überzähliges Argument „" + w + "“");
    }
    if (!_nachEnde.empty()) {
        falsch("überzähliges Argument „" + _nachEnde.front() + "“");
    }
}

void Argumente::falsch(const std::string& meldung) const {
    throw Befehlsfehler(meldung, _aufruf);
}

// A lone "-" and words such as -5 do not count as options, so positional can take them; -x and --x
// do count.
bool siehtWieOptionAus(std::string_view wort) {
    return wort.size() > 1 && wort[0] == '-' && !(wort[1] >= '0' && wort[1] <= '9');
}

std::optional<std::int64_t> ganzzahlLesen(std::string_view text, std::int64_t min, std::int64_t max) {
    std::int64_t wert = 0;
    const char* ende = text.data() + text.size();
    const auto [p, fehler] = std::from_chars(text.data(), ende, wert);
    // from_chars accepts neither leading blanks nor "+" and reports overflow, and p != ende
    // refuses trailing text. For 1 to 20, "12" passes while "12a", "+12" and "21" do not.
    if (text.empty() || fehler != std::errc{} || p != ende || wert < min || wert > max) {
        return std::nullopt;
    }
    return wert;
}

} // namespace glimmwarte
