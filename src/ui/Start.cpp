#include "ui/Start.h"

#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Beendensignale.h"
#include "ui/Hauptfenster.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <cstdlib>

namespace glimmwarte::Start {

namespace {

// The studio once the start task has run, until one way out has taken it: the quit or the
// program's exit, whichever comes first, and only once.
std::atomic<Studio*> zuBeenden{nullptr};

/// Tone off, a running recording finished whole (however long its file takes), source stopped.
void beenden() {
    if (Studio* studio = zuBeenden.exchange(nullptr)) {
        studio->herunterfahren();
    }
}

// Qt's xcb platform answers a lost X11 connection with exit(1) from the main thread, inside the
// event loop: the studio is still alive then (exit unwinds no stack) and this runs before the
// static destructors registered earlier. Waiting needs no event loop: the recording's end is a
// promise kept on its writer's thread, and its message to the window is only posted. On Wayland
// Qt leaves with _exit(1), which runs no handler; there the file on disk is all that is left.
// An exit from another thread leaves the studio alone: it belongs to the main thread.
void beimExit() {
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        beenden();
    }
}

} // namespace

QString sprachenLaden(QApplication& app, const QStringList& sprachen) {
    const bool englisch = !sprachen.isEmpty() && sprachen.first().left(2) == QLatin1String("en");
    if (englisch) {
        auto* eigene = new QTranslator(&app);
        if (eigene->load(QStringLiteral(":/i18n/glimmwarte_en.qm"))) {
            QApplication::installTranslator(eigene);
        }
        return QStringLiteral("en");
    }
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(qt);
    }
    return QStringLiteral("de");
}

int ausfuehren(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimmwarte"));
    QApplication::setApplicationVersion(QStringLiteral(GLIMMWARTE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(GLIMMWARTE_APP_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(GLIMMWARTE_APP_ID), QIcon(QStringLiteral(":/symbole/glimmwarte"))));
    sprachenLaden(app, QLocale::system().uiLanguages());

    // Windows are not restored from an earlier run.
    const auto nieNeustarten = [](QSessionManager& sitzung) {
        sitzung.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, nieNeustarten, Qt::DirectConnection);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, nieNeustarten, Qt::DirectConnection);

    if (!Testumgebung::aktiv()) {
        Aktualisierung::steuerung();
    }

    Studio studio;
    Hauptfenster fenster(studio);
    Beendensignale signale;
    QObject::connect(&signale, &Beendensignale::empfangen, &app, &QCoreApplication::quit);

    // Whoever quits, the window is gone before the recording is finished.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] {
        fenster.geometrieSichern();
        if (zuBeenden.load()) {
            fenster.hide();
            beenden();
        }
    });
    // Nothing is left to finish once this function is left, whichever way.
    const struct Freigabe {
        ~Freigabe() { zuBeenden = nullptr; }
    } freigabe;
    fenster.show();
    QTimer::singleShot(0, &fenster, [&studio] {
        // Late, so that it runs before the destructors of what Qt set up until now.
        std::atexit(beimExit);
        zuBeenden = &studio;
        studio.starten();
    });
    return QApplication::exec();
}

} // namespace glimmwarte::Start
