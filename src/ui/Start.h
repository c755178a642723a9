#pragma once

#include <QStringList>

#include <optional>

class QApplication;

namespace glimmwarte {

/// The application shell: the application object, its translations, the one studio, the one
/// window and the way out.
namespace Start {

/// Runs Glimmwarte until it quits; gives the exit status. A start while another window runs hands
/// that window its recording and ends with 0.
int ausfuehren(int argc, char** argv);

/// What the command line asks for.
struct Aufruf {
    /// The recording to play, as an absolute path; empty when none is named.
    QString datei;
    /// Set when the program ends at once with this status, after printing `text`: the help or the
    /// version on standard output, a mistake on standard error.
    std::optional<int> ende;
    QString text;
};

/// Reads the command line as QApplication leaves it (with Qt's own options taken out).
Aufruf aufrufLesen(const QStringList& argumente);

/// Loads the translations for the first of `sprachen`: English for an English first language,
/// German (the source language, with Qt's own German texts for dialogs and key names) for every
/// other, the C locale included; numbers then take the language's decimal sign. Gives the
/// language chosen, "en" or "de".
QString sprachenLaden(QApplication& app, const QStringList& sprachen);

} // namespace Start

} // namespace glimmwarte
