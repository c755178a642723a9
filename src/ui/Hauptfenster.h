#pragma once

#include <QMainWindow>

class QMenu;
class QToolBar;

namespace glimmwarte {

class Befehle;
class Hauptansicht;
class Studio;

/// The single window "Glimmwarte": the main view, the toolbar with photo, video and folder, and
/// the menus "Datei", "Aufnahme" and "Hilfe", all on the same commands. It opens where and as
/// large as it was left, 1100 × 640 the first time. A `.yuyv` dropped on it plays.
class Hauptfenster : public QMainWindow {
    Q_OBJECT

public:
    explicit Hauptfenster(Studio& studio, QWidget* parent = nullptr);

    Befehle& befehle() const { return *_befehle; }
    Hauptansicht* ansicht() const { return _ansicht; }
    QToolBar* werkzeugleiste() const { return _leiste; }
    /// "Zuletzt geöffnet" in the Datei menu: the studio's recent recordings.
    QMenu* zuletztMenue() const { return _zuletzt; }

    /// Stores the window's geometry and its bars' state for the next start.
    void geometrieSichern();

    /// Asks for a raw recording and plays it; cancelling changes nothing. The dialog opens in the
    /// folder of the recording last chosen in it, the output folder the first time.
    void rohaufnahmeWaehlen();
    /// The file dialogs of the calibration commands.
    void kalibrierungSichernWaehlen();
    void kalibrierungLadenWaehlen();

    /// Brings the window to the front, out of the task bar if it was minimised.
    void hervorholen();

protected:
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;

private:
    void aufnahmeZeigen();
    void zuletztZeigen();

    Studio& _studio;
    Befehle* _befehle;
    Hauptansicht* _ansicht;
    QToolBar* _leiste;
    QMenu* _zuletzt = nullptr;
};

} // namespace glimmwarte
