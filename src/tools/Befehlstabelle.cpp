/*
 * Builds the German usage, help and version texts from the tables of commands and options, and
 * looks up an option by either spelling. Small formatters turn one option into a head and a
 * description; `spalten` lays such pairs out in two columns and lets `umbrochen` wrap the right
 * one. `hilfe` joins these blocks for one command, and `uebersicht` either reuses it for a program
 * without verbs or lists the verbs. Widths are counted in characters rather than bytes, so umlauts
 * do not shift the columns.
 */
#include "Befehlstabelle.h"

#include <algorithm>
#include <sstream>

#ifndef GLIMMWARTE_VERSION
#error "GLIMMWARTE_VERSION comes from the CMake project"
#endif

namespace glimmwarte {

namespace {

constexpr std::size_t zeilenBreite = 80;

// Characters on screen; the German texts hold multi-byte characters.
std::size_t zeichen(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "für" takes 4 bytes but
    // gives 3.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string verbunden(const std::vector<std::string>& teile, std::string_view trenner) {
    std::string text;
    for (const auto& t : teile) {
        text += (text.empty() ? "" : std::string(trenner)) + t;
    }
    return text;
}

// `text` broken into lines of at most `zeilenBreite` characters; the first starts after `anfang`
// characters already on the line, every further one is indented by `einzug`.
std::string umbrochen(const std::string& text, std::size_t anfang, std::size_t einzug) {
    std::istringstream woerter(text);
    std::string ergebnis;
    std::size_t spalte = anfang;
    bool zeilenanfang = true;
    // `>>` splits at any whitespace, so line breaks and runs of spaces in `text` come out as
    // single spaces.
    for (std::string wort; woerter >> wort;) {
        // The 1 is the space before the word. At column 78 a one-letter word still fits (78 + 1 +
        // 1 = 80), a two-letter word moves down. The first word of a line is not moved, so a word
        // wider than the line runs over instead of leaving an empty line.
        if (!zeilenanfang && spalte + 1 + zeichen(wort) > zeilenBreite) {
            ergebnis += '\n' + std::string(einzug, ' ');
            spalte = einzug;
            zeilenanfang = true;
        }
        if (!zeilenanfang) {
            ergebnis += ' ';
            ++spalte;
        }
        ergebnis += wort;
        spalte += zeichen(wort);
        zeilenanfang = false;
    }
    return ergebnis;
}

// Without an alias, four spaces take the place of "-h, ", which keeps the long names aligned.
std::string optionsKopf(const Option& o) {
    return (o.kurz.empty() ? "    " : o.kurz + ", ") + o.name + (o.wert.empty() ? "" : " " + o.wert);
}

std::string optionsText(const Option& o) {
    std::string text = o.bedeutung;
    if (!o.auswahl.empty()) {
        text += " (" + verbunden(o.auswahl, ", ") + ")";
    }
    if (!o.vorgabe.empty()) {
        text += "; Vorgabe: " + o.vorgabe;
    }
    return text;
}

// Two columns: the heads, padded to the widest of them (at most 28), and the wrapped texts.
std::string spalten(const std::vector<std::pair<std::string, std::string>>& zeilen) {
    constexpr std::size_t hoechstens = 28;
    std::size_t breite = 0;
    for (const auto& [kopf, text] : zeilen) {
        const std::size_t b = zeichen(kopf);
        // A head over 28 characters counts as 0, so it cannot push the text column out for the
        // others. Heads of 10, 20 and 35 give a `breite` of 20 and an `einzug` of 24; the 35 one
        // then stands alone on its line, with its text below at column 24.
        breite = std::max(breite, b <= hoechstens ? b : 0);
    }
    const std::size_t einzug = 2 + breite + 2;
    std::string ergebnis;
    for (const auto& [kopf, text] : zeilen) {
        const std::size_t b = zeichen(kopf);
        ergebnis += "  " + kopf;
        if (b > breite) {
            ergebnis += '\n' + std::string(einzug, ' ');
        } else {
            // The branch guarantees `b <= breite`, so the unsigned subtraction cannot wrap. A head
            // of 10 in a column of 20 gets 12 spaces.
            ergebnis += std::string(breite - b + 2, ' ');
        }
        ergebnis += umbrochen(text, einzug, einzug) + '\n';
    }
    return ergebnis;
}

std::string optionsSpalten(const std::vector<Option>& eigene, const std::vector<Option>& allgemeine) {
    std::vector<std::pair<std::string, std::string>> zeilen;
    // Both lists go into one table, so own and common options share one column width.
    for (const auto* liste : {&eigene, &allgemeine}) {
        for (const Option& o : *liste) {
            zeilen.emplace_back(optionsKopf(o), optionsText(o));
        }
    }
    return spalten(zeilen);
}

// The help of one command, with `allgemeine` after its own options.
std::string hilfe(std::string_view programm, const Befehl& befehl, const std::vector<Option>& allgemeine) {
    // The full stop is added here, so `zweck` has to come without one.
    std::string text =
        "Aufruf: " + aufrufZeile(programm, befehl) + "\n\n" + umbrochen(befehl.zweck, 0, 0) + ".\n";
    if (!befehl.argumente.empty()) {
        std::vector<std::pair<std::string, std::string>> argumente;
        for (const Argument& a : befehl.argumente) {
            argumente.emplace_back(a.name, a.bedeutung);
        }
        text += "\nArgumente:\n" + spalten(argumente);
    }
    text += "\nOptionen:\n" + optionsSpalten(befehl.optionen, allgemeine);
    text += "\nWerte können auch als --option=wert folgen; nach -- zählt alles als Argument.\n";
    return text;
}

} // namespace

const std::vector<Option>& allgemeineOptionen() {
    // Built on the first call and kept until the program ends, which lets `optionSuchen` return
    // pointers into it.
    static const std::vector<Option> optionen = {
        {.name = "--help", .kurz = "-h", .bedeutung = "zeigt die Hilfe"},
    };
    return optionen;
}

const std::vector<Option>& programmOptionen() {
    static const std::vector<Option> optionen = {
        {.name = "--help", .kurz = "-h", .bedeutung = "zeigt die Hilfe"},
        {.name = "--version", .bedeutung = "zeigt die Version"},
    };
    return optionen;
}

// Every word is preceded by exactly one space. `handbuchSeite` passes an empty program name and
// cuts off that space and the verb by counting characters, so a change to the spacing here breaks
// the manual page.
std::string aufrufZeile(std::string_view programm, const Befehl& befehl) {
    std::string zeile(programm);
    if (!befehl.name.empty()) {
        zeile += " " + befehl.name;
    }
    for (const Argument& a : befehl.argumente) {
        zeile += " " + a.name;
    }
    for (const Option& o : befehl.optionen) {
        // Alias, name and value share one bracket: "-a", "--alt" and "N" become "[-a|--alt N]".
        zeile +=
            " [" + (o.kurz.empty() ? "" : o.kurz + "|") + o.name + (o.wert.empty() ? "" : " " + o.wert) + "]";
    }
    return zeile;
}

std::string verbenAufruf(const Programmbeschreibung& programm) {
    std::vector<std::string> namen;
    for (const Befehl& v : programm.verben) {
        namen.push_back(v.name);
    }
    return programm.name + " BEFEHL … (" + verbunden(namen, " | ") + ")";
}

std::string uebersicht(const Programmbeschreibung& programm) {
    if (programm.verben.empty()) {
        std::string text = hilfe(programm.name, programm.ohneVerben, programmOptionen());
        return text + "\n" + umbrochen(programm.beschreibung, 0, 0) + "\n";
    }
    std::string text = "Aufruf: " + verbenAufruf(programm) + "\n\n" +
                       umbrochen(programm.name + " " + programm.zweck, 0, 0) + ".\n" +
                       umbrochen(programm.beschreibung, 0, 0) + "\n\nBefehle:\n";
    std::vector<std::pair<std::string, std::string>> verben;
    for (const Befehl& v : programm.verben) {
        verben.emplace_back(v.name, v.zweck);
    }
    text += spalten(verben) + "\nOptionen:\n";
    std::vector<std::pair<std::string, std::string>> optionen;
    for (const Option& o : programmOptionen()) {
        optionen.emplace_back(optionsKopf(o), optionsText(o));
    }
    text += spalten(optionen);
    return text + "\n„" + programm.name + " BEFEHL --help“ zeigt die Argumente und Optionen eines Befehls.\n";
}

std::string befehlsHilfe(std::string_view programm, const Befehl& befehl) {
    return hilfe(programm, befehl, allgemeineOptionen());
}

std::string versionsZeile(std::string_view programm) {
    return std::string(programm) + " " + GLIMMWARTE_VERSION;
}

const Option* optionSuchen(const Befehl& befehl, std::string_view name) {
    // The command's own options are searched first, so they win over a common option of the same
    // name. The result points into `befehl` or the static list and must not outlive `befehl`.
    for (const auto* liste : {&befehl.optionen, &allgemeineOptionen()}) {
        for (const Option& o : *liste) {
            // Without the check for an empty alias, an empty `name` would match the first option
            // that has none.
            if (o.name == name || (!o.kurz.empty() && o.kurz == name)) {
                return &o;
            }
        }
    }
    return nullptr;
}

} // namespace glimmwarte
