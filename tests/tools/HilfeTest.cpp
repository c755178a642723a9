/*
 * Runs the two command-line programs and checks that their help, version and error texts keep to
 * one form. The central test collects the options of each verb from the help, the bash completion
 * script and the manual page, each into a map from verb to option names, and demands that the maps
 * are equal. An option added in one place alone therefore fails here. Further tests cover the
 * spelling of options, the completion run in a real bash, and the manual pages formatted by groff.
 */
#include "Lauf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;
const std::string szene = GLIMMWARTE_SZENE;
const std::string version = GLIMMWARTE_VERSION;
using Optionen = std::set<std::string>;

// The option names ("--palette") in `text`, with the help option left out: the manual page lists
// it once for all verbs.
Optionen optionenIn(const std::string& text) {
    Optionen namen;
    // A name counts only at the start or after a space, comma, bracket or bar, so a double hyphen
    // inside a word is not taken for an option. The second group holds the name alone: "[--bilder
    // N]" gives "--bilder".
    static const std::regex muster("(^|[\\s,\\[|])(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), muster); it != std::sregex_iterator();
         ++it) {
        namen.insert((*it)[2]);
    }
    namen.erase("--help");
    return namen;
}

// The lines of the section of `text` that starts with the line `kopf`, up to the next empty line.
std::vector<std::string> abschnitt(const std::string& text, const std::string& kopf) {
    std::istringstream strom(text);
    std::vector<std::string> z;
    bool drin = false;
    // The flag is set after the line has been stored, so the heading itself is left out. If the
    // heading never comes, the result is empty.
    for (std::string zeile; std::getline(strom, zeile);) {
        if (drin && zeile.empty()) {
            break;
        }
        if (drin) {
            z.push_back(zeile);
        }
        drin = drin || zeile == kopf;
    }
    return z;
}

// The options a help text lists under "Optionen:".
Optionen optionenImHilfetext(const std::string& text) {
    std::string koepfe;
    for (const std::string& z : abschnitt(text, "Optionen:")) {
        // Only the heads, indented by at most six: the texts mention other options ("nur mit
        // --y") and are indented further.
        const std::size_t einzug = z.find_first_not_of(' ');
        // A line of blanks only has no first character and gives npos, which the first comparison
        // rejects before the index is used.
        if (einzug <= 6 && z[einzug] == '-') {
            // The head ends at the first double space after the indent: "  --bilder N  Text" keeps
            // "  --bilder N". With no double space the whole line is kept. The line break keeps
            // neighbouring heads apart for the pattern.
            koepfe += z.substr(0, z.find("  ", einzug)) + "\n";
        }
    }
    return optionenIn(koepfe);
}

// The verbs of the overview ("" for the program's own options), and of each verb the options its
// help names.
std::map<std::string, Optionen> ausDerHilfe() {
    const Lauf uebersicht = ausfuehren(roh, {"--help"});
    EXPECT_EQ(uebersicht.status, 0);
    std::map<std::string, Optionen> verben;
    verben[""] = optionenImHilfetext(uebersicht.aus);
    for (const std::string& zeile : abschnitt(uebersicht.aus, "Befehle:")) {
        // Verbs are indented by exactly two spaces; a deeper line continues the description above
        // it and names no verb.
        if (zeile.starts_with("  ") && zeile[2] != ' ') {
            // From "  bild DATEI" the search for a space starts at 2 and finds 6, so four
            // characters are taken: "bild". If no space follows, the rest of the line is the verb.
            const std::string verb = zeile.substr(2, zeile.find(' ', 2) - 2);
            const Lauf hilfe = ausfuehren(roh, {verb, "--help"});
            EXPECT_EQ(hilfe.status, 0) << verb;
            verben[verb] = optionenImHilfetext(hilfe.aus);
        }
    }
    return verben;
}

// Reads the script as text: the verbs from the quoted list `befehle`, then for each verb the
// quoted options of its table line. Where a pattern finds nothing the group is empty, so besides
// the failed expectation the comparison of the maps fails too.
std::map<std::string, Optionen> ausDerVervollstaendigung() {
    const std::string skript = dateiLesen(GLIMMWARTE_ROH_VERVOLLSTAENDIGUNG);
    std::map<std::string, Optionen> verben;
    std::smatch befehle;
    EXPECT_TRUE(std::regex_search(skript, befehle, std::regex("local befehle=\"([^\"]*)\"")));
    std::istringstream namen(befehle[1].str());
    for (std::string verb; namen >> verb;) {
        std::smatch optionen;
        EXPECT_TRUE(std::regex_search(skript, optionen, std::regex("\\n\\s*\\[" + verb + "\\]=\"([^\"]*)\"")))
            << verb;
        verben[verb] = optionenIn(optionen[1].str());
    }
    return verben;
}

// Of each verb (its .SS section) the options the manual page describes; "" for those of the
// section OPTIONEN.
std::map<std::string, Optionen> ausDemHandbuch(const std::string& pfad) {
    std::istringstream seite(dateiLesen(pfad));
    std::map<std::string, Optionen> verben;
    // "-" stands for a section whose options are not collected, and "" for OPTIONEN, the same key
    // the help uses for the program's own options.
    std::string verb = "-";
    bool kopf = false;
    for (std::string zeile; std::getline(seite, zeile);) {
        // The page writes hyphens as \- and switches fonts with \fB, \fI and \fR. Both go before
        // anything is matched: \fB\-\-palette\fR becomes --palette, which the option pattern can
        // find.
        zeile = std::regex_replace(zeile, std::regex("\\\\-"), "-");
        zeile = std::regex_replace(zeile, std::regex("\\\\f[BIR]"), "");
        if (zeile.starts_with(".SH")) {
            verb = zeile == ".SH OPTIONEN" ? "" : "-";
        } else if (zeile.starts_with(".SS ")) {
            verb = zeile.substr(4);
            // Creates the entry even if no option follows. Without it a verb such as info, which
            // has no options, would be missing here but present in the map from the help.
            verben[verb];
        } else if (verb != "-" && kopf) {
            // Only the line right after .TP is the head of an entry; options mentioned in running
            // text are passed over.
            for (const auto& o : optionenIn(zeile)) {
                verben[verb].insert(o);
            }
        }
        // Set at the end of the pass, so that `kopf` speaks of the line before when the next one
        // is looked at.
        kopf = zeile == ".TP";
    }
    return verben;
}

} // namespace

TEST(GlimmwarteHilfe, HilfeUndVersionAufDerStandardausgabe) {
    struct Fall {
        std::string programm;
        std::vector<std::string> woerter;
        std::string anfang;
    };
    // Asking for help wins over other faults in the line: a missing file or an unknown option
    // still gives status 0 and nothing on the error output. The verb may stand before or after the
    // request.
    const Fall faelle[] = {
        {roh, {"--help"}, "Aufruf: glimmwarte-roh BEFEHL"},
        {roh, {"-h"}, "Aufruf: glimmwarte-roh BEFEHL"},
        {roh, {"bild", "a.yuyv", "--help"}, "Aufruf: glimmwarte-roh bild DATEI NUMMER AUSGABE.png"},
        {roh, {"werte", "-h", "--unbekannt"}, "Aufruf: glimmwarte-roh werte DATEI"},
        {roh, {"--help", "ton"}, "Aufruf: glimmwarte-roh ton DATEI AUSGABE.wav"},
        {szene, {"--help"}, "Aufruf: glimmwarte-szene AUSGABE.yuyv"},
        {roh, {"--version"}, "glimmwarte-roh " + version + "\n"},
        {szene, {"--version"}, "glimmwarte-szene " + version + "\n"},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = ausfuehren(f.programm, f.woerter);
        EXPECT_EQ(lauf.status, 0) << f.anfang;
        EXPECT_EQ(lauf.fehler, "") << f.anfang;
        // rfind() from position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(lauf.aus.rfind(f.anfang, 0), 0U) << lauf.aus;
    }
    EXPECT_NE(ausfuehren(szene, {"--help"}).aus.find("--bilder N"), std::string::npos);
}

TEST(GlimmwarteHilfe, HilfeVervollstaendigungUndHandbuchStimmenUeberein) {
    auto hilfe = ausDerHilfe();
    std::set<std::string> verben;
    for (const auto& [verb, optionen] : hilfe) {
        verben.insert(verb);
    }
    // The first comparisons pin the help to fixed lists. Otherwise an option lost from help,
    // completion and manual page alike would go unnoticed.
    EXPECT_EQ(hilfe.at(""), Optionen{"--version"});
    EXPECT_EQ(verben, (std::set<std::string>{"", "aufnehmen", "bild", "info", "kameras", "ton", "werte",
                                             "csv", "kalibrieren", "pgm", "foto", "video"}));
    EXPECT_EQ(hilfe.at("bild"),
              (Optionen{"--palette", "--drehung", "--spiegeln", "--ohne-strecken", "--glatt", "--ohne-marken",
                        "--modus", "--wasserfall", "--beschriftet", "--ueberschreiben"}));
    EXPECT_EQ(hilfe.at("werte"), (Optionen{"--faeden", "--kalibrierung"}));
    EXPECT_EQ(hilfe.at("csv"), Optionen{"--kalibrierung"});
    EXPECT_EQ(hilfe.at("foto"), (Optionen{"--palette", "--drehung", "--spiegeln", "--ohne-strecken",
                                          "--glatt", "--ohne-marken", "--kalibrierung", "--ueberschreiben"}));
    EXPECT_EQ(hilfe.at("kalibrieren"), (Optionen{"--punkt", "--bezugsflaeche", "--ueberschreiben"}));
    EXPECT_EQ(hilfe.at("info"), Optionen{});
    EXPECT_EQ(ausDemHandbuch(GLIMMWARTE_ROH_HANDBUCH), hilfe);
    // The completion table is read by verb and has no entry for the program itself, so that key
    // goes first; the comparison with the manual page above still needs it.
    hilfe.erase("");
    EXPECT_EQ(ausDerVervollstaendigung(), hilfe);

    const Optionen szenenHilfe = optionenImHilfetext(ausfuehren(szene, {"--help"}).aus);
    EXPECT_EQ(szenenHilfe, (Optionen{"--bilder", "--saat", "--grad", "--drift", "--vertauscht",
                                     "--ohne-kennzeile", "--ueberschreiben", "--version"}));
    // This program has no verbs, so everything its page describes falls under the one key "".
    EXPECT_EQ(ausDemHandbuch(GLIMMWARTE_SZENE_HANDBUCH),
              (std::map<std::string, Optionen>{{"", szenenHilfe}}));
}

TEST(GlimmwarteHilfe, AufrufzeileDerFehlerIstDieDerHilfe) {
    for (const std::string verb :
         {"aufnehmen", "bild", "info", "kameras", "ton", "werte", "csv", "pgm", "foto", "video"}) {
        // Too many arguments: every verb has read all its options before it complains.
        const Lauf lauf = ausfuehren(roh, {verb, "--", "a", "0", "c", "d", "e", "f"});
        EXPECT_EQ(lauf.status, 2) << verb << ": " << lauf.fehler;
        const auto z = zeilen(lauf.fehler);
        // The first line is the message and the second the usage line, which must equal the first
        // line of the verb's help. The count has to hold before z[1] is read.
        ASSERT_EQ(z.size(), 2U) << lauf.fehler;
        EXPECT_EQ(z[1], zeilen(ausfuehren(roh, {verb, "--help"}).aus).at(0)) << verb;
    }
}

TEST(GlimmwarteHilfe, WertNachGleichheitszeichen) {
    const TempOrdner ordner;
    const auto a = (ordner / "a.yuyv").string();
    const auto b = (ordner / "b.yuyv").string();
    ASSERT_EQ(ausfuehren(szene, {a, "--bilder=3", "--saat=7"}).status, 0);
    ASSERT_EQ(ausfuehren(szene, {"--bilder", "3", b, "--saat", "7"}).status, 0);
    // A frame takes 100352 bytes, so three give 301056. The same seed must give the same bytes
    // however the values are attached and wherever the file name stands.
    EXPECT_EQ(std::filesystem::file_size(a), 3U * 100352U);
    EXPECT_EQ(dateiLesen(a), dateiLesen(b));
    // A switch refuses a value, both spellings count as the same option when repeats are looked
    // for, and an empty value is not a number.
    fehlerPruefen(szene,
                  {
                      {{b, "--vertauscht=ja"}, 2, "--vertauscht nimmt keinen Wert an"},
                      {{b, "--bilder=3", "--bilder", "3"}, 2, "--bilder ist mehrfach angegeben"},
                      {{b, "--bilder="}, 2, "--bilder erwartet eine ganze Zahl"},
                  },
                  "glimmwarte-szene AUSGABE.yuyv [--bilder N]");
}

TEST(GlimmwarteHilfe, DoppelstrichBeendetDieOptionen) {
    const TempOrdner ordner;
    const auto vorher = std::filesystem::current_path();
    // Only a relative name can begin with a hyphen, so the programs have to run inside the folder.
    // The old directory is restored before the first check, so that a failing check cannot leave
    // later tests in the wrong place.
    std::filesystem::current_path(ordner.pfad());
    const Lauf geschrieben = ausfuehren(szene, {"--bilder", "2", "--", "-x.yuyv"});
    const Lauf info = ausfuehren(roh, {"info", "--", "-x.yuyv"});
    const Lauf ohne = ausfuehren(roh, {"info", "-x.yuyv"});
    const Lauf keineHilfe = ausfuehren(roh, {"info", "--", "--help"});
    std::filesystem::current_path(vorher);
    EXPECT_EQ(geschrieben.status, 0) << geschrieben.fehler;
    EXPECT_EQ(info.status, 0) << info.fehler;
    EXPECT_EQ(info.aus, "{\"bytes\":200704,\"bilder\":2,\"rest\":0}\n");
    EXPECT_EQ(ohne.status, 2);
    EXPECT_EQ(zeilen(ohne.fehler).at(0),
              "glimmwarte-roh: unbekannte Option -x.yuyv (DATEI, das mit - beginnt, folgt nach --)");
    // After "--", "--help" is a file name like any other.
    EXPECT_EQ(keineHilfe.status, 1);
    EXPECT_NE(keineHilfe.fehler.find("--help"), std::string::npos) << keineHilfe.fehler;
}

TEST(GlimmwarteHilfe, UnbekannteOptionenBleibenFalsch) {
    // Up to the verb the usage line is that of the whole program, and after it that of the verb.
    // --version belongs to the program alone, and a value attached with "=" is left out of the
    // message.
    fehlerPruefen(roh,
                  {
                      {{"--laut"}, 2, "unbekannte Option --laut"},
                      {{"hilfe"}, 2, "unbekannter Befehl „hilfe“"},
                  },
                  "glimmwarte-roh BEFEHL");
    fehlerPruefen(roh,
                  {
                      {{"info", "a.yuyv", "--laut=3"}, 2, "unbekannte Option --laut"},
                      {{"info", "a.yuyv", "-q"}, 2, "unbekannte Option -q"},
                      {{"info", "--version"}, 2, "unbekannte Option --version"},
                  },
                  "glimmwarte-roh info DATEI");
    fehlerPruefen(szene, {{{"a.yuyv", "-q"}, 2, "unbekannte Option -q"}}, "glimmwarte-szene AUSGABE.yuyv");
    // Before the arguments, the hint on "--" only for what could be a file name.
    EXPECT_EQ(zeilen(ausfuehren(roh, {"bild", "--laut"}).fehler).at(0),
              "glimmwarte-roh: unbekannte Option --laut");
}

TEST(GlimmwarteHilfe, VervollstaendigungInBash) {
    const std::string bash = "/bin/bash";
    ASSERT_TRUE(std::filesystem::exists(bash)) << "kein bash";
    const std::string skript = GLIMMWARTE_ROH_VERVOLLSTAENDIGUNG;
    const Lauf pruefung = ausfuehren(bash, {"-n", skript});
    EXPECT_EQ(pruefung.status, 0) << pruefung.fehler;
    struct Fall {
        std::vector<std::string> woerter;
        std::string antwort;
    };
    // Bash splits the words at "=", so "--modus=d" reaches the completion as three words; the
    // cases with a separate "=" stand for that. After "--" no more options are offered.
    const Fall faelle[] = {
        {{"bi"}, "bild"},
        {{"--v"}, "--version"},
        {{"bild", "a.yuyv", "--pal"}, "--palette"},
        {{"bild", "a.yuyv", "--palette", "r"}, "regenbogen"},
        {{"ton", "--modus", "d"}, "differenz"},
        {{"ton", "--modus", "=", "d"}, "differenz"},
        {{"foto", "--drehung", "="}, "3"},
        {{"video", "-"}, "--roh"},
        {{"werte", "--fa"}, "--faeden"},
        {{"pgm", "--", "--pal"}, ""},
    };
    for (const Fall& f : faelle) {
        // With -c the word after the command becomes $0, here the script, and the rest become
        // "$@". Entry 0 of COMP_WORDS is the program name, so the last word has the index $#: for
        // bild, a.yuyv and --pal that is 3.
        std::vector<std::string> woerter = {
            "-c",
            "source \"$0\"; COMP_WORDS=(glimmwarte-roh \"$@\"); "
            "COMP_CWORD=$#; _glimmwarte_roh; printf '%s\\n' \"${COMPREPLY[@]}\"",
            skript};
        woerter.insert(woerter.end(), f.woerter.begin(), f.woerter.end());
        const Lauf lauf = ausfuehren(bash, woerter);
        EXPECT_EQ(lauf.status, 0) << lauf.fehler;
        const auto antworten = zeilen(lauf.aus);
        if (f.antwort.empty()) {
            // With nothing to offer printf still prints a bare line break, and the check relies on
            // zeilen() giving no line for it. Otherwise the answer only has to be among those
            // offered.
            EXPECT_TRUE(antworten.empty()) << f.woerter.back() << ": " << lauf.aus;
        } else {
            EXPECT_NE(std::find(antworten.begin(), antworten.end(), f.antwort), antworten.end())
                << f.woerter.back() << ": " << lauf.aus;
        }
    }
}

TEST(GlimmwarteHilfe, HandbuchOhneWarnungen) {
    // Fails rather than skips without groff: CI counts on this check (scripts/setup --test).
    const std::string groff = "/usr/bin/groff";
    ASSERT_TRUE(std::filesystem::exists(groff)) << "kein groff: scripts/setup --test installiert groff-base";
    for (const std::string seite : {GLIMMWARTE_ROH_HANDBUCH, GLIMMWARTE_SZENE_HANDBUCH}) {
        // -z suppresses the formatted page and -ww turns on all warnings. They go to the error
        // output and need not change the status, so that output has to be empty as well.
        const Lauf lauf = ausfuehren(groff, {"-man", "-k", "-Tutf8", "-ww", "-z", seite});
        EXPECT_EQ(lauf.status, 0) << seite;
        EXPECT_EQ(lauf.fehler, "") << seite;
    }
}
