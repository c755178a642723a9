#pragma once

#include <QAction>
#include <QObject>

namespace glimmwarte {

class Studio;

/// The window's commands. Each is one action that owns its shortcut; the menu item, the toolbar
/// button and the sidebar button all trigger that same action, since two shortcuts with the same
/// keys in one window are ambiguous and then neither fires.
class Befehle : public QObject {
    Q_OBJECT

public:
    /// Photo, video and folder act on the studio at once; opening a recording, quitting, the update
    /// check and the about box are connected by the window, which owns the dialogs.
    Befehle(Studio& studio, QObject* parent = nullptr);

    QAction* const rohaufnahmeOeffnen;
    QAction* const ablageZeigen;
    QAction* const beenden;
    QAction* const foto;
    /// "Video aufnehmen" or "Video stoppen", following the recording.
    QAction* const video;
    QAction* const aktualisieren;
    QAction* const ueber;

    /// The shortcut as the user reads it ("Strg+Umschalt+F").
    static QString tastenText(const QAction* aktion);
};

} // namespace glimmwarte
