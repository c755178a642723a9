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
    QAction* const kalibrierungSichern;
    QAction* const kalibrierungLaden;
    QAction* const ablageZeigen;
    QAction* const beenden;
    QAction* const foto;
    /// "Video aufnehmen" with the record symbol, or while recording "Video stoppen" with the stop
    /// symbol in red.
    QAction* const video;
    QAction* const aktualisieren;
    QAction* const ueber;

    /// Whether a recording runs, so that the video command stops it. Every place that shows the
    /// command takes its look from here and from the command's text and symbol.
    bool aufnahmeLaeuft() const { return _aufnahmeLaeuft; }
    /// The style sheet of a place that shows the video command's word: red while recording, as
    /// its symbol is.
    QString videoWortStil() const;

    /// The shortcut as the user reads it ("Strg+Umschalt+F").
    static QString tastenText(const QAction* aktion);

signals:
    /// The recording started or ended; the video command's text and symbol have followed.
    void aufnahmeGeaendert();

private:
    void videoZeigen(bool laeuft);

    bool _aufnahmeLaeuft = false;
};

} // namespace glimmwarte
