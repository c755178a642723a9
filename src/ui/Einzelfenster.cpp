#include "ui/Einzelfenster.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace glimmwarte {

namespace {

/// How long a start waits for the running window, which may be busy switching sources.
constexpr int wartezeit = 10000;
constexpr char angenommen = '1';
constexpr QDataStream::Version fassung = QDataStream::Qt_6_0;

} // namespace

Einzelfenster::Einzelfenster(QString ort, QObject* parent) : QObject(parent), _ort(std::move(ort)) {}

Einzelfenster::~Einzelfenster() = default;

void Einzelfenster::schliessen() {
    if (_server != nullptr) {
        // QLocalServer::close removes the socket file it made.
        _server->close();
        delete _server;
        _server = nullptr;
    }
}

QString Einzelfenster::standardOrt(bool testmodus) {
    // Qt makes a private folder of its own when XDG_RUNTIME_DIR is unusable; empty when even that fails.
    const QString laufzeit = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (laufzeit.isEmpty()) {
        return {};
    }
    return laufzeit + QStringLiteral("/" GLIMMWARTE_APP_ID) +
           (testmodus ? QStringLiteral(".test") : QString());
}

Einzelfenster::Rolle Einzelfenster::anmelden(const QString& datei) {
    if (_ort.isEmpty()) {
        return Rolle::erstes;
    }
    // Held from the look for a running window until this one listens. Without it (it names a
    // process that still runs after all that time) the worst is two windows, as before.
    QLockFile sperre(_ort + QStringLiteral(".sperre"));
    sperre.tryLock(wartezeit);
    const Rolle rolle = senden(datei);
    if (rolle != Rolle::erstes) {
        return rolle;
    }
    // No one listens: a socket left behind by a program that died goes first.
    QLocalServer::removeServer(_ort);
    auto* server = new QLocalServer(this);
    if (!server->listen(_ort)) {
        delete server;
        return Rolle::erstes;
    }
    _server = server;
    connect(_server, &QLocalServer::newConnection, this, &Einzelfenster::annehmen);
    return Rolle::erstes;
}

Einzelfenster::Rolle Einzelfenster::senden(const QString& datei) {
    QLocalSocket verbindung;
    verbindung.connectToServer(_ort);
    if (!verbindung.waitForConnected(wartezeit)) {
        if (verbindung.error() != QLocalSocket::SocketTimeoutError) {
            // No socket, or one nobody listens on.
            return Rolle::erstes;
        }
        _fehler = tr("Glimmwarte läuft schon, antwortet aber nicht");
        return Rolle::gescheitert;
    }
    QByteArray paket;
    QDataStream aus(&paket, QIODevice::WriteOnly);
    aus.setVersion(fassung);
    aus << datei;
    verbindung.write(paket);
    verbindung.waitForBytesWritten(wartezeit);
    // The answer comes once the window has taken the request.
    while (verbindung.bytesAvailable() < 1 && verbindung.waitForReadyRead(wartezeit)) {
    }
    if (verbindung.read(1) != QByteArray(1, angenommen)) {
        _fehler = tr("Glimmwarte läuft schon, hat die Anfrage aber nicht angenommen");
        return Rolle::gescheitert;
    }
    return Rolle::uebergeben;
}

void Einzelfenster::bereit() {
    _bereit = true;
    annehmen();
}

void Einzelfenster::annehmen() {
    if (!_bereit || !_server) {
        return;
    }
    while (QLocalSocket* anfrage = _server->nextPendingConnection()) {
        connect(anfrage, &QLocalSocket::disconnected, anfrage, &QObject::deleteLater);
        connect(anfrage, &QLocalSocket::readyRead, this, [this, anfrage] { lesen(anfrage); });
        // What arrived while the connection waited to be taken.
        lesen(anfrage);
    }
}

void Einzelfenster::lesen(QLocalSocket* anfrage) {
    QDataStream ein(anfrage);
    ein.setVersion(fassung);
    ein.startTransaction();
    QString datei;
    ein >> datei;
    if (!ein.commitTransaction()) {
        return;
    }
    emit verlangt(datei);
    anfrage->write(&angenommen, 1);
    anfrage->disconnectFromServer();
}

} // namespace glimmwarte
