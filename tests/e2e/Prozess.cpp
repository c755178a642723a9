/*
 * Runs child processes without a Qt event loop, so state changes are noticed through QProcess's
 * blocking waits. Prozess holds one long-running child and ends it in its destructor, ausfuehren
 * runs a helper to its end and collects its output, and warteAuf polls any condition against a
 * steady clock.
 */
#include "Prozess.h"

#include <thread>

namespace glimmwarte::test {

Prozess::~Prozess() {
    if (!_p || _p->state() == QProcess::NotRunning) {
        return;
    }
    _p->terminate();
    if (!_p->waitForFinished(10000)) {
        abbrechen();
    }
}

bool Prozess::starten(const QString& programm, const QStringList& argumente,
                      const QProcessEnvironment& umgebung, const QString& protokoll) {
    // Starting again replaces the old QProcess, whose destructor kills a child that still runs.
    _p = std::make_unique<QProcess>();
    _p->setProcessEnvironment(umgebung);
    _p->setProcessChannelMode(QProcess::MergedChannels);
    // A file, not a pipe: nobody reads while the test waits, and a full pipe would block the child.
    _p->setStandardOutputFile(protokoll);
    _p->setStandardInputFile(QProcess::nullDevice());
    _p->start(programm, argumente);
    return _p->waitForStarted(10000);
}

bool Prozess::laeuft() {
    // Without an event loop the end is only noticed by asking.
    return _p && !_p->waitForFinished(0) && _p->state() != QProcess::NotRunning;
}

bool Prozess::warteAufEnde(std::chrono::milliseconds grenze) {
    // A process that was never started counts as ended.
    if (!_p || _p->state() == QProcess::NotRunning) {
        return true;
    }
    return _p->waitForFinished(static_cast<int>(grenze.count()));
}

void Prozess::abbrechen() {
    if (_p && _p->state() != QProcess::NotRunning) {
        _p->kill();
        _p->waitForFinished(10000);
    }
}

qint64 Prozess::pid() const {
    return _p ? _p->processId() : 0;
}

Ausgabe ausfuehren(const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung,
                   std::chrono::milliseconds grenze, const QString& ordner) {
    QProcess p;
    p.setProcessEnvironment(umgebung);
    if (!ordner.isEmpty()) {
        p.setWorkingDirectory(ordner);
    }
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programm, argumente);
    if (!p.waitForStarted(10000)) {
        // A default Ausgabe carries status -1, so a caller that checks for 0 also catches a failed
        // start, a timeout and a crash.
        return {};
    }
    if (!p.waitForFinished(static_cast<int>(grenze.count()))) {
        p.kill();
        p.waitForFinished(10000);
        return {};
    }
    // After a crash exitCode() means nothing and could pass for a success.
    if (p.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput()};
}

bool warteAuf(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze,
              std::chrono::milliseconds takt) {
    const auto ende = std::chrono::steady_clock::now() + grenze;
    // The condition is tested before the clock, so it runs at least once even with a limit of 0,
    // and once more after the last sleep. With 100 ms and a step of 50 it is tested at about 0, 50
    // and 100 ms. A slow condition can overrun the limit.
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() >= ende) {
            return false;
        }
        std::this_thread::sleep_for(takt);
    }
    return true;
}

} // namespace glimmwarte::test
