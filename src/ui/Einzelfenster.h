#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace glimmwarte {

/// One window per user, so that a second start never opens the camera a second time: the first
/// start listens on a local socket, and a later one hands it the recording to play (or only the
/// wish to see the window) and ends.
class Einzelfenster : public QObject {
    Q_OBJECT

public:
    enum class Rolle {
        /// No other window runs: this start goes on (listening, unless the socket could not be
        /// made; then it runs alone as before).
        erstes,
        /// The running window took the request.
        uebergeben,
        /// A window runs but did not take the request; `fehler` says why.
        gescheitert,
    };

    /// `ort` is the socket's full path.
    explicit Einzelfenster(QString ort, QObject* parent = nullptr);
    ~Einzelfenster() override;

    /// In the user's runtime folder (XDG_RUNTIME_DIR), never a bare name, which Qt would put in
    /// /tmp; the test mode has a socket of its own, as it has its own settings.
    static QString standardOrt(bool testmodus);

    /// Hands `datei` (an absolute path; empty: only show the window) to the running window, or
    /// becomes the one that listens. Two starts at the same moment take turns.
    Rolle anmelden(const QString& datei);
    QString fehler() const { return _fehler; }

    /// Requests that came before are delivered now, later ones as they come: the window is
    /// ready for them once its studio has started, which would otherwise replace a handed file.
    void bereit();
    /// Listens no more and removes the socket: a start while this window finishes its recordings
    /// becomes the first instead of waiting for an answer that never comes.
    void schliessen();

signals:
    /// A later start asks for `datei` (an absolute path), or with an empty one only for the window.
    void verlangt(const QString& datei);

private:
    /// Sent and answered: uebergeben; no one listens: erstes; else gescheitert.
    Rolle senden(const QString& datei);
    void annehmen();
    void lesen(QLocalSocket* anfrage);

    const QString _ort;
    QLocalServer* _server = nullptr;
    bool _bereit = false;
    QString _fehler;
};

} // namespace glimmwarte
