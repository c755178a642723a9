#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace glimmwarte::test {

/// A child process that is gone when its owner is: asked to end first, killed if it will not.
class Prozess {
public:
    Prozess() = default;
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;
    ~Prozess();

    /// Starts `programm` with its output (both streams) going to `protokoll`; false when it could
    /// not be started.
    bool starten(const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung,
                 const QString& protokoll);
    /// True while the process runs.
    bool laeuft();
    /// Waits up to `grenze` for the end; false when it still runs.
    bool warteAufEnde(std::chrono::milliseconds grenze);
    /// Ends it the hard way and waits for that.
    void abbrechen();
    qint64 pid() const;
    QProcess::ExitStatus endeArt() const { return _p->exitStatus(); }
    int status() const { return _p->exitCode(); }
    QString fehlerText() const { return _p ? _p->errorString() : QString(); }

private:
    std::unique_ptr<QProcess> _p;
};

/// A helper program's result: its exit status (-1 when it did not finish in time) and its output.
struct Ausgabe {
    int status = -1;
    QByteArray text;
};

/// Runs a short helper to its end, at most `grenze` long (killed after that), in `ordner` unless
/// that is empty.
Ausgabe ausfuehren(const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung,
                   std::chrono::milliseconds grenze, const QString& ordner = {});

/// Polls `bedingung` every `takt` until it holds; false after `grenze`.
bool warteAuf(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze,
              std::chrono::milliseconds takt = std::chrono::milliseconds(50));

} // namespace glimmwarte::test
