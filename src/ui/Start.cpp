#include "ui/Start.h"

#include "output/Zahlformat.h"
#include "state/Studio.h"
#include "ui/Aktualisierung.h"
#include "ui/Beendensignale.h"
#include "ui/Einzelfenster.h"
#include "ui/Hauptfenster.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <cstdio>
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

void ausgeben(const QString& text, std::FILE* ziel) {
    std::fputs(text.toLocal8Bit().constData(), ziel);
}

} // namespace

Aufruf aufrufLesen(const QStringList& argumente) {
    QCommandLineParser leser;
    leser.setApplicationDescription(
        QCoreApplication::translate("Start", "Zeigt das Live-Bild einer HIKMICRO-USB-Wärmebildkamera."));
    const QCommandLineOption hilfe = leser.addHelpOption();
    const QCommandLineOption version = leser.addVersionOption();
    leser.addPositionalArgument(
        QStringLiteral("DATEI"),
        QCoreApplication::translate("Start",
                                    "eine Rohaufnahme (.yuyv), die anstelle der Kamera abgespielt wird; "
                                    "läuft Glimmwarte schon, spielt das offene Fenster sie ab"),
        QStringLiteral("[DATEI]"));
    Aufruf aufruf;
    if (!leser.parse(argumente)) {
        aufruf.ende = 2;
        aufruf.text = leser.errorText() + QLatin1Char('\n');
    } else if (leser.isSet(hilfe) || leser.isSet(QStringLiteral("help-all"))) {
        aufruf.ende = 0;
        aufruf.text = leser.helpText();
    } else if (leser.isSet(version)) {
        aufruf.ende = 0;
        aufruf.text = QStringLiteral("glimmwarte " GLIMMWARTE_VERSION "\n");
    } else if (const QStringList dateien = leser.positionalArguments(); dateien.size() > 1) {
        aufruf.ende = 2;
        aufruf.text =
            QCoreApplication::translate("Start", "Nur eine Rohaufnahme auf einmal") + QLatin1Char('\n');
    } else if (dateien.size() == 1 && !dateien.first().isEmpty()) {
        aufruf.datei = QFileInfo(dateien.first()).absoluteFilePath();
    }
    return aufruf;
}

QString sprachenLaden(QApplication& app, const QStringList& sprachen) {
    const bool englisch = !sprachen.isEmpty() && sprachen.first().left(2) == QLatin1String("en");
    Zahlformat::englischWaehlen(englisch);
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

    const Aufruf aufruf = aufrufLesen(QApplication::arguments());
    if (aufruf.ende) {
        ausgeben(aufruf.text, *aufruf.ende == 0 ? stdout : stderr);
        return *aufruf.ende;
    }
    // Before anything of the studio: a start that hands over touches neither settings nor camera.
    Einzelfenster einzel(Einzelfenster::standardOrt(Testumgebung::aktiv()));
    switch (einzel.anmelden(aufruf.datei)) {
    case Einzelfenster::Rolle::uebergeben:
        return 0;
    case Einzelfenster::Rolle::gescheitert:
        ausgeben(einzel.fehler() + QLatin1Char('\n'), stderr);
        return 1;
    case Einzelfenster::Rolle::erstes:
        break;
    }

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
    QObject::connect(&einzel, &Einzelfenster::verlangt, &fenster, [&fenster, &studio](const QString& datei) {
        fenster.hervorholen();
        if (!datei.isEmpty()) {
            studio.vonAussenOeffnen(datei);
        }
    });

    // Whoever quits, the window is gone before the recording is finished.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] {
        einzel.schliessen();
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
    QTimer::singleShot(0, &fenster, [&studio, &einzel, datei = aufruf.datei] {
        // Late, so that it runs before the destructors of what Qt set up until now.
        std::atexit(beimExit);
        zuBeenden = &studio;
        studio.starten(datei);
        einzel.bereit();
    });
    return QApplication::exec();
}

} // namespace glimmwarte::Start
