#pragma once

#include "Bildschirm.h"
#include "TempOrdner.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmwarte::test {

/// Glimmwarte as a user starts it, without a window manager: the real program on an Xvfb display
/// of its own, in test mode, playing a demo recording, with its home, XDG folders and output
/// folder in a temporary folder and no session bus. Whatever happens, the program and the display
/// are gone with the session.
class Sitzung {
public:
    /// Writes a recording into the given file; glimmwarte-szene's demo when there is none.
    using Aufnahmeschreiber = std::function<void(const std::filesystem::path&)>;

    /// Throws std::runtime_error when Xvfb or xdotool is missing or the recording cannot be made.
    explicit Sitzung(const Aufnahmeschreiber& schreiben = {});
    ~Sitzung();

    /// Starts the program, finds its window and waits until frames play. Empty on success, else
    /// what went wrong.
    QString starten();
    /// Gives the window the keyboard, then presses `tasten` on it: xdotool's names, several in a
    /// row separated by spaces.
    QString taste(const QString& tasten);
    /// Closes the window as a window manager's close button does.
    QString schliessen();
    /// Ends the X server the program shows its window on.
    void anzeigeAbschalten() { _bildschirm->abschalten(); }
    /// Waits while the program runs; false when it ended first or `grenze` passed.
    bool warteAuf(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze,
                  std::chrono::milliseconds takt = std::chrono::milliseconds(50));

    Prozess& programm() { return _programm; }
    /// Starts the program once more beside the one running, with the same environment, in the
    /// folder of the recording, and waits for its end; its error output goes to the test's own.
    Ausgabe nochEinmal(const QStringList& argumente);
    /// The socket the running window listens on, in the session's runtime folder.
    std::filesystem::path anschluss() const;
    /// The files in the output folder, sorted by name.
    std::vector<std::filesystem::path> ablage() const;
    /// Those whose name ends with `endung`.
    std::vector<std::filesystem::path> ablage(const std::string& endung) const;
    /// The recording the program plays.
    const std::filesystem::path& aufnahme() const { return _aufnahme; }
    /// What the program printed so far, for failure messages.
    std::string protokoll() const;

private:
    QString fensterFinden();

    TempOrdner _ordner;
    std::filesystem::path _ablage;
    std::filesystem::path _laufzeit;
    std::filesystem::path _aufnahme;
    std::filesystem::path _protokoll;
    QString _xdotool;
    QProcessEnvironment _umgebung;
    std::unique_ptr<Bildschirm> _bildschirm;
    // After the display: ends before it.
    Prozess _programm;
    QString _fenster;
};

} // namespace glimmwarte::test
