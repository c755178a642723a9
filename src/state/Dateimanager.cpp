/*
 * Shows a file in the desktop's file manager over D-Bus and falls back to opening its folder when
 * there is no session bus or the call fails. If the folder cannot be opened either, a signal
 * reports it.
 */
#include "state/Dateimanager.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>

namespace glimmwarte {

void Dateimanager::zeigen(const QString& datei, const QString& ordner) {
    if (datei.isEmpty()) {
        ordnerOeffnen(ordner);
        return;
    }
    const QString dateiOrdner = QFileInfo(datei).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ordnerOeffnen(dateiOrdner);
        return;
    }
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which is left empty here.
    aufruf << QStringList{QUrl::fromLocalFile(datei).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: the bus may first have to start a file manager, which takes seconds.
    auto* beobachter = new QDBusPendingCallWatcher(bus.asyncCall(aufruf), this);
    // The folder is captured by value because the reply arrives long after this function returned.
    connect(beobachter, &QDBusPendingCallWatcher::finished, this,
            [this, dateiOrdner](QDBusPendingCallWatcher* w) {
                if (w->isError()) {
                    ordnerOeffnen(dateiOrdner);
                }
                // Deferred because the watcher is still emitting the signal that runs this lambda.
                w->deleteLater();
            });
}

void Dateimanager::ordnerOeffnen(const QString& ordner) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ordner))) {
        emit nichtGezeigt(ordner);
    }
}

} // namespace glimmwarte
