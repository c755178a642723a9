#pragma once

#include <QStringList>

class QApplication;

namespace glimmwarte {

/// The application shell: the application object, its translations, the one studio, the one
/// window and the way out.
namespace Start {

/// Runs Glimmwarte until it quits; gives the exit status.
int ausfuehren(int argc, char** argv);

/// Loads the translations for the first of `sprachen`: English for an English first language,
/// German (the source language, with Qt's own German texts for dialogs and key names) for every
/// other, the C locale included. Gives the language chosen, "en" or "de".
QString sprachenLaden(QApplication& app, const QStringList& sprachen);

} // namespace Start

} // namespace glimmwarte
