#pragma once

#include <QMainWindow>

class QToolBar;

namespace glimmwarte {

class Befehle;
class Hauptansicht;
class Studio;

/// The single window "Glimmwarte": the main view, the toolbar with photo, video and folder, and
/// the menus "Datei", "Aufnahme" and "Hilfe", all on the same commands. It opens where and as
/// large as it was left, 1100 × 640 the first time.
class Hauptfenster : public QMainWindow {
    Q_OBJECT

public:
    explicit Hauptfenster(Studio& studio, QWidget* parent = nullptr);

    Befehle& befehle() const { return *_befehle; }
    Hauptansicht* ansicht() const { return _ansicht; }
    QToolBar* werkzeugleiste() const { return _leiste; }

    /// Stores the window's geometry and its bars' state for the next start.
    void geometrieSichern();

    /// Asks for a raw recording in the output folder and plays it; cancelling changes nothing.
    void rohaufnahmeWaehlen();

private:
    void aufnahmeZeigen();

    Studio& _studio;
    Befehle* _befehle;
    Hauptansicht* _ansicht;
    QToolBar* _leiste;
};

} // namespace glimmwarte
