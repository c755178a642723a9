#include "ui/Start.h"

#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Beendensignale.h"
#include "ui/Hauptfenster.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace glimmwarte::Start {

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

    // The way out, set by the start task: whoever quits, the tone stops, a recording is finished
    // whole (however long its file takes) and the source stops, with the window already gone.
    std::function<void()> beimBeenden;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] {
        fenster.geometrieSichern();
        if (beimBeenden) {
            fenster.hide();
            beimBeenden();
        }
    });
    fenster.show();
    QTimer::singleShot(0, &fenster, [&] {
        beimBeenden = [&studio] { studio.herunterfahren(); };
        studio.starten();
    });
    return QApplication::exec();
}

} // namespace glimmwarte::Start
