#include "Argumente.h"

#include "tools/Fehler.h"

#include <algorithm>
#include <charconv>

namespace glimmwarte {

Argumente::Argumente(std::vector<std::string> woerter, std::string aufruf)
    : _woerter(std::move(woerter)), _aufruf(std::move(aufruf)) {}

std::vector<std::string> Argumente::ausMain(int argc, char** argv) {
    std::vector<std::string> w;
    for (int i = 1; i < argc; ++i) {
        w.emplace_back(argv[i]);
    }
    return w;
}

bool Argumente::flag(std::string_view name) {
    const auto it = std::find(_woerter.begin(), _woerter.end(), name);
    if (it == _woerter.end()) {
        return false;
    }
    _woerter.erase(it);
    if (std::find(_woerter.begin(), _woerter.end(), name) != _woerter.end()) {
        falsch(std::string(name) + " ist mehrfach angegeben");
    }
    return true;
}

std::optional<std::string> Argumente::option(std::string_view name) {
    const auto it = std::find(_woerter.begin(), _woerter.end(), name);
    if (it == _woerter.end()) {
        return std::nullopt;
    }
    if (it + 1 == _woerter.end()) {
        falsch(std::string(name) + " braucht einen Wert");
    }
    std::string wert = *(it + 1);
    _woerter.erase(it, it + 2);
    if (std::find(_woerter.begin(), _woerter.end(), name) != _woerter.end()) {
        falsch(std::string(name) + " ist mehrfach angegeben");
    }
    return wert;
}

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
                                 [](const std::string& w) { return !w.starts_with("--"); });
    if (it == _woerter.end()) {
        falsch(std::string(was) + " fehlt");
    }
    std::string wert = *it;
    _woerter.erase(it);
    return wert;
}

void Argumente::fertig() const {
    if (_woerter.empty()) {
        return;
    }
    const std::string& w = _woerter.front();
    falsch(w.starts_with("--") ? "unbekannte Option " + w : "überzähliges Argument „" + w + "“");
}

void Argumente::falsch(const std::string& meldung) const {
    throw Befehlsfehler(meldung, _aufruf);
}

std::optional<std::int64_t> ganzzahlLesen(std::string_view text, std::int64_t min, std::int64_t max) {
    std::int64_t wert = 0;
    const char* ende = text.data() + text.size();
    const auto [p, fehler] = std::from_chars(text.data(), ende, wert);
    if (text.empty() || fehler != std::errc{} || p != ende || wert < min || wert > max) {
        return std::nullopt;
    }
    return wert;
}

} // namespace glimmwarte
