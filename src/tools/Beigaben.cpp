#include "Beigaben.h"

#include "tools/Fehler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace glimmwarte {

namespace {

// Text for troff: backslashes and hyphens escaped, nothing a line could start a request with.
std::string troff(std::string_view text) {
    std::string ergebnis;
    for (const char c : text) {
        if (c == '\\') {
            ergebnis += "\\e";
        } else if (c == '-') {
            ergebnis += "\\-";
        } else {
            ergebnis += c;
        }
    }
    if (!ergebnis.empty() && (ergebnis.front() == '.' || ergebnis.front() == '\'')) {
        ergebnis.insert(0, "\\&");
    }
    return ergebnis;
}

// A usage line for troff whose bracketed groups ("[--roh AUSGABE.yuyv]") never break.
std::string aufrufTroff(std::string_view zeile) {
    std::string ergebnis;
    int tiefe = 0;
    for (const char c : zeile) {
        tiefe += c == '[' ? 1 : c == ']' ? -1 : 0;
        ergebnis += c == ' ' && tiefe > 0 ? std::string("\1") : std::string(1, c);
    }
    ergebnis = troff(ergebnis);
    std::string::size_type stelle = 0;
    while ((stelle = ergebnis.find('\1', stelle)) != std::string::npos) {
        ergebnis.replace(stelle, 1, "\\ ");
    }
    return ergebnis;
}

std::string grossgeschrieben(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string optionsKopfTroff(const Option& o) {
    std::string kopf = o.kurz.empty() ? "" : "\\fB" + troff(o.kurz) + "\\fR, ";
    kopf += "\\fB" + troff(o.name) + "\\fR";
    if (!o.wert.empty()) {
        kopf += " \\fI" + troff(o.wert) + "\\fR";
    }
    return kopf;
}

std::string optionsTextTroff(const Option& o) {
    std::string text = o.bedeutung;
    if (!o.auswahl.empty()) {
        std::string werte;
        for (const auto& w : o.auswahl) {
            werte += (werte.empty() ? "" : ", ") + w;
        }
        text += " (" + werte + ")";
    }
    if (!o.vorgabe.empty()) {
        text += "; Vorgabe: " + o.vorgabe;
    }
    return troff(text + ".");
}

// Words the completion script takes as they are; the table holds nothing else.
const std::string& shellWort(const std::string& wort) {
    const bool sicher = !wort.empty() && std::all_of(wort.begin(), wort.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ',';
    });
    if (!sicher) {
        throw std::logic_error("kein einfaches Wort für die Vervollständigung: " + wort);
    }
    return wort;
}

const char* artName(Wertart art) {
    switch (art) {
    case Wertart::datei:
        return "datei";
    case Wertart::ordner:
        return "ordner";
    case Wertart::frei:
        break;
    }
    return "frei";
}

std::string funktionsName(const std::string& programm) {
    std::string name = "_" + programm;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace

std::optional<Beigabe> beigabeArt(std::string_view wort) {
    if (wort == "--handbuchseite") {
        return Beigabe::handbuch;
    }
    if (wort == "--bash-vervollstaendigung") {
        return Beigabe::vervollstaendigung;
    }
    return std::nullopt;
}

std::string handbuchSeite(const Programmbeschreibung& p) {
    std::string s = ".\\\" -*- coding: UTF-8 -*-\n";
    s += ".\\\" Written by the build from the program's own table of commands.\n";
    s += ".TH " + troff(grossgeschrieben(p.name)) + " 1 \"\" \"Glimmwarte " + troff(GLIMMWARTE_VERSION) +
         "\" \"Glimmwarte\"\n";
    // Left-aligned without hyphenation: option names must not break.
    s += ".ad l\n.nh\n";
    s += ".SH NAME\n" + troff(p.name) + " \\- " + troff(p.zweck) + "\n";
    s += ".SH ÜBERSICHT\n";
    if (p.verben.empty()) {
        s += ".B " + troff(p.name) + "\n" + aufrufTroff(aufrufZeile("", p.ohneVerben).substr(1)) + "\n";
    } else {
        s += ".B " + troff(p.name) + "\n.I BEFEHL\n.RI [ ARGUMENTE ]\n.RI [ OPTIONEN ]\n.br\n";
        s += ".B " + troff(p.name) + "\n.BR \\-\\-help \" | \" \\-\\-version\n";
    }
    s += ".SH BESCHREIBUNG\n.B " + troff(p.name) + "\n" + troff(p.zweck) + ".\n.PP\n" +
         troff(p.beschreibung) + "\n";
    const auto optionen = [&s](const std::vector<Option>& liste) {
        for (const Option& o : liste) {
            s += ".TP\n" + optionsKopfTroff(o) + "\n" + optionsTextTroff(o) + "\n";
        }
    };
    const auto argumente = [&s](const Befehl& b) {
        for (const Argument& a : b.argumente) {
            s += ".TP\n\\fI" + troff(a.name) + "\\fR\n" + troff(a.bedeutung + ".") + "\n";
        }
    };
    const std::string wertUndEnde =
        ".PP\nEin Wert kann seiner Option auch als \\fB\\-\\-option=wert\\fR folgen. Nach \\fB\\-\\-\\fR "
        "zählt jedes Wort als Argument, auch eines, das mit \\fB\\-\\fR beginnt.\n";
    if (p.verben.empty()) {
        s += ".SH ARGUMENTE\n";
        argumente(p.ohneVerben);
        s += ".SH OPTIONEN\n";
        optionen(p.ohneVerben.optionen);
        optionen(programmOptionen());
        s += wertUndEnde;
    } else {
        s += ".SH BEFEHLE\n";
        for (const Befehl& v : p.verben) {
            s += ".SS " + troff(v.name) + "\n";
            s += ".B " + troff(p.name + " " + v.name) + "\n" +
                 aufrufTroff(aufrufZeile("", v).substr(1 + v.name.size() + 1)) + "\n.PP\n" + troff(v.zweck) +
                 ".\n";
            argumente(v);
            optionen(v.optionen);
        }
        s += ".SH OPTIONEN\nDiese Optionen stehen direkt nach dem Programmnamen:\n";
        optionen(programmOptionen());
        s += ".PP\nJeder Befehl kennt außerdem:\n";
        optionen(allgemeineOptionen());
        s += wertUndEnde;
    }
    s += ".SH RÜCKGABEWERT\n.TP\n.B 0\nErfolg.\n.TP\n.B 1\nEin Fehler; eine deutsche Zeile auf der "
         "Standardfehlerausgabe nennt ihn.\n.TP\n.B 2\nEine falsche Befehlszeile; die Meldung und die "
         "Aufrufzeile stehen auf der Standardfehlerausgabe.\n";
    return s;
}

std::string bashVervollstaendigung(const Programmbeschreibung& p) {
    const std::string funktion = funktionsName(p.name);
    std::string befehle;
    std::string optionen;
    std::string werte;
    std::string auswahl;
    std::string argumente;
    for (const Befehl& v : p.verben) {
        befehle += " " + shellWort(v.name);
        std::string namen;
        for (const auto* liste : {&v.optionen, &allgemeineOptionen()}) {
            for (const Option& o : *liste) {
                namen += " " + shellWort(o.name);
                std::vector<std::string> schreibweisen{o.name};
                if (!o.kurz.empty()) {
                    namen += " " + shellWort(o.kurz);
                    schreibweisen.push_back(o.kurz);
                }
                if (o.wert.empty()) {
                    continue;
                }
                for (const auto& n : schreibweisen) {
                    const std::string schluessel = "[\"" + v.name + " " + n + "\"]=";
                    werte +=
                        "        " + schluessel + (o.auswahl.empty() ? artName(o.art) : "auswahl") + "\n";
                    if (!o.auswahl.empty()) {
                        std::string liste;
                        for (const auto& w : o.auswahl) {
                            liste += (liste.empty() ? "" : " ") + shellWort(w);
                        }
                        auswahl += "        " + schluessel + "\"" + liste + "\"\n";
                    }
                }
            }
        }
        optionen += "        [" + v.name + "]=\"" + namen.substr(1) + "\"\n";
        // One kind for all positional arguments: files when any of them is a file.
        Wertart art = Wertart::frei;
        for (const Argument& a : v.argumente) {
            if (a.art == Wertart::datei || (a.art == Wertart::ordner && art == Wertart::frei)) {
                art = a.art;
            }
        }
        argumente += "        [" + v.name + "]=" + artName(art) + "\n";
    }
    std::string programmOpt;
    for (const Option& o : programmOptionen()) {
        programmOpt += " " + shellWort(o.name) + (o.kurz.empty() ? "" : " " + shellWort(o.kurz));
    }

    std::string s = "# bash completion for " + p.name + "\n";
    s += "# Written by the build from the program's own table of commands; do not edit.\n\n";
    s += funktion + "() {\n";
    s += "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n";
    s += "    local befehle=\"" + befehle.substr(1) + "\"\n";
    s += "    local -A optionen=(\n" + optionen + "    )\n";
    s += "    # \"verb option\": the kind of value the option takes.\n";
    s += "    local -A werte=(\n" + werte + "    )\n";
    s += "    local -A auswahl=(\n" + auswahl + "    )\n";
    s += "    # The kind of the positional arguments.\n";
    s += "    local -A argumente=(\n" + argumente + "    )\n";
    s += R"(    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$befehle)" +
         programmOpt + R"(" -- "$cur")
        return
    fi
    local verb=${COMP_WORDS[1]} i art
    [[ -n ${optionen[$verb]+x} ]] || return
    art=${argumente[$verb]}
    # bash splits "--palette=r" into "--palette", "=" and "r".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && COMP_CWORD -gt 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    for ((i = 2; i < COMP_CWORD; i++)); do
        # After "--" only arguments follow.
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            prev=--
            break
        fi
    done
    if [[ $prev != -- ]]; then
        case ${werte["$verb $prev"]-} in
        auswahl)
            mapfile -t COMPREPLY < <(compgen -W "${auswahl["$verb $prev"]}" -- "$cur")
            return
            ;;
        datei | ordner | frei)
            art=${werte["$verb $prev"]}
            ;;
        *)
            if [[ $cur == -* ]]; then
                mapfile -t COMPREPLY < <(compgen -W "${optionen[$verb]}" -- "$cur")
                return
            fi
            ;;
        esac
    fi
    case $art in
    datei) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    ordner) mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
    esac
}
)";
    s += "complete -o filenames -F " + funktion + " " + p.name + "\n";
    return s;
}

void beigabeSchreiben(Beigabe art, const Programmbeschreibung& programm, const std::string& pfad) {
    const std::string inhalt =
        art == Beigabe::handbuch ? handbuchSeite(programm) : bashVervollstaendigung(programm);
    std::FILE* datei = std::fopen(pfad.c_str(), "wb");
    if (datei == nullptr) {
        throw Fehler("Datei " + pfad + " lässt sich nicht anlegen: " + fehlerUrsache(errno));
    }
    int fehler = std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size() ? 0 : errno;
    if (std::fclose(datei) != 0 && fehler == 0) {
        fehler = errno;
    }
    if (fehler != 0) {
        std::remove(pfad.c_str());
        throw Fehler("Datei " + pfad + " ließ sich nicht schreiben: " + fehlerUrsache(fehler));
    }
}

} // namespace glimmwarte
