/*
 * Sets up a closed environment in one temporary folder, runs the program in it on a display of its
 * own, and drives it through xdotool and the display connection. The constructor prepares
 * recording, display and environment and throws on failure; later steps return an error text that
 * is empty on success. starten has to succeed before taste or schliessen, because fensterFinden
 * stores the window number both of them use.
 */
#include "Sitzung.h"

#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace glimmwarte::test {

using namespace std::chrono_literals;

namespace {

QString text(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// Creates missing parents too and accepts a folder that is already there. It returns the path so
// that a folder can be made inside an initialiser or an argument.
std::filesystem::path ordnerAnlegen(const std::filesystem::path& pfad) {
    std::filesystem::create_directories(pfad);
    return pfad;
}

} // namespace

// Members are initialised in the order the class declares them, so `_ordner` has to stay ahead of
// the paths built from it.
Sitzung::Sitzung(const Aufnahmeschreiber& schreiben)
    : _ablage(ordnerAnlegen(_ordner / "ablage")), _aufnahme(_ordner / "demo.yuyv"),
      _protokoll(_ordner / "glimmwarte.log"), _xdotool(QStandardPaths::findExecutable("xdotool")) {
    if (_xdotool.isEmpty()) {
        throw std::runtime_error(
            "xdotool nicht gefunden: scripts/setup --test installiert es (Debian-Paket xdotool)");
    }
    // A writer passed in reports failure by throwing, as it returns nothing; the helper program
    // reports it by its exit status.
    if (schreiben) {
        schreiben(_aufnahme);
    } else if (ausfuehren(GLIMMWARTE_SZENE, {text(_aufnahme)}, QProcessEnvironment::systemEnvironment(), 60s)
                   .status != 0) {
        throw std::runtime_error("glimmwarte-szene schrieb keine Aufnahme");
    }
    _bildschirm = std::make_unique<Bildschirm>();

    // Starts from the test's own environment, so that PATH and the like stay; the lines below take
    // out or override single variables.
    _umgebung = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop the test runs in: no session bus or manager, no other display, no
    // language or Qt settings of the developer's.
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY", "XAUTHORITY", "LC_ALL",
          "LC_MESSAGES", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_SESSION_TYPE",
          "XDG_CURRENT_DESKTOP", "GLIMMWARTE_TEST", "GLIMMWARTE_QUELLE"}) {
        _umgebung.remove(QString::fromLatin1(name));
    }
    _umgebung.insert("DISPLAY", _bildschirm->name());
    _umgebung.insert("QT_QPA_PLATFORM", "xcb");
    _umgebung.insert("LANG", "C.UTF-8");
    _umgebung.insert("LANGUAGE", "de");
    _umgebung.insert("HOME", text(ordnerAnlegen(_ordner / "home")));
    _umgebung.insert("XDG_CONFIG_HOME", text(ordnerAnlegen(_ordner / "config")));
    _umgebung.insert("XDG_DATA_HOME", text(ordnerAnlegen(_ordner / "data")));
    _umgebung.insert("XDG_CACHE_HOME", text(ordnerAnlegen(_ordner / "cache")));
    _laufzeit = ordnerAnlegen(_ordner / "laufzeit");
    // Qt refuses a runtime folder that others may read.
    std::filesystem::permissions(_laufzeit, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    _umgebung.insert("XDG_RUNTIME_DIR", text(_laufzeit));
    _umgebung.insert("GLIMMWARTE_TEST", "1");
    _umgebung.insert("GLIMMWARTE_QUELLE", text(_aufnahme));
    _umgebung.insert("GLIMMWARTE_ORDNER", text(_ablage));
}

// Members go in reverse order: the program first, then the display, and the temporary folder last,
// when nothing started here writes to it any more.
Sitzung::~Sitzung() = default;

QString Sitzung::starten() {
    if (!_programm.starten(GLIMMWARTE_PROGRAMM, {}, _umgebung, text(_protokoll))) {
        return "glimmwarte startet nicht: " + _programm.fehlerText();
    }
    if (QString fehler = fensterFinden(); !fehler.isEmpty()) {
        return fehler;
    }
    // Frames play once the screen changes on several grabs in a row, each some frames apart; a
    // blinking text cursor alone would not do that.
    QByteArray vorher = _bildschirm->bildschirmfoto();
    int wechsel = 0;
    // This is the member warteAuf, so the wait also stops when the program ends.
    const bool laufen = warteAuf(
        [&] {
            QByteArray jetzt = _bildschirm->bildschirmfoto();
            // One unchanged grab starts the count over: changed, changed, same, changed counts 1,
            // 2, 0, 1. A failed grab is empty and resets it as well.
            wechsel = !jetzt.isEmpty() && jetzt != vorher ? wechsel + 1 : 0;
            vorher = std::move(jetzt);
            return wechsel >= 3;
        },
        30s, 150ms);
    return laufen ? QString() : QStringLiteral("im Fenster laufen keine Bilder");
}

Ausgabe Sitzung::nochEinmal(const QStringList& argumente) {
    return ausfuehren(GLIMMWARTE_PROGRAMM, argumente, _umgebung, 60s, text(_aufnahme.parent_path()));
}

// The two adjacent literals become one before the slash applies, so `.test` is part of the file
// name and not a folder below it.
std::filesystem::path Sitzung::anschluss() const {
    // Test mode has a socket of its own, as it has its own settings.
    return _laufzeit / GLIMMWARTE_APP_ID ".test";
}

QString Sitzung::fensterFinden() {
    // xdotool's --sync waits without limit: it runs beside the check that the program still runs.
    QProcess suche;
    // xdotool runs in the test's own environment with only the display switched, not in the one
    // made for the program.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("DISPLAY", _bildschirm->name());
    suche.setProcessEnvironment(umgebung);
    // The name is a regular expression; the anchors keep out windows that merely contain the word.
    suche.start(_xdotool, {"search", "--sync", "--onlyvisible", "--name", "^Glimmwarte$"});
    if (!suche.waitForStarted(10000)) {
        return "xdotool startet nicht: " + suche.errorString();
    }
    // waitForFinished also returns false for a process that has already ended, hence the look at
    // the state. If the program ends first, the member warteAuf gives up at once instead of after
    // 60 s.
    const bool gefunden =
        warteAuf([&] { return suche.waitForFinished(0) || suche.state() == QProcess::NotRunning; }, 60s);
    if (!gefunden) {
        suche.kill();
        suche.waitForFinished(10000);
        return QStringLiteral("kein Fenster „Glimmwarte“ erschienen");
    }
    // xdotool prints one window number per line. Splitting empty output still gives one empty
    // entry, so the size alone does not prove a hit.
    const QList<QByteArray> fenster = suche.readAllStandardOutput().trimmed().split('\n');
    if (suche.exitCode() != 0 || fenster.size() != 1 || fenster.first().isEmpty()) {
        return QStringLiteral("xdotool fand nicht genau ein Fenster „Glimmwarte“: %1")
            .arg(QString::fromUtf8(fenster.join(' ')));
    }
    _fenster = QString::fromLatin1(fenster.first());
    return {};
}

QString Sitzung::taste(const QString& tasten) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("DISPLAY", _bildschirm->name());
    // Without a window manager nobody else gives the window the keyboard.
    if (ausfuehren(_xdotool, {"windowfocus", "--sync", _fenster}, umgebung, 20s).status != 0) {
        return "xdotool windowfocus " + _fenster + " schlug fehl";
    }
    // "ctrl+s Return" becomes two arguments, pressed in that order. Two spaces in a row would pass
    // an empty key name.
    const QStringList argumente = QStringList{"key", "--window", _fenster} + tasten.split(' ');
    if (ausfuehren(_xdotool, argumente, umgebung, 20s).status != 0) {
        return "xdotool key " + tasten + " schlug fehl";
    }
    return {};
}

QString Sitzung::schliessen() {
    bool ok = false;
    // Before a successful starten `_fenster` is empty, which fails to convert and ends in the
    // error text below.
    const auto id = static_cast<xcb_window_t>(_fenster.toULong(&ok));
    if (!ok) {
        return "keine Fensternummer: " + _fenster;
    }
    return _bildschirm->schliessenBitten(id);
}

bool Sitzung::warteAuf(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze,
                       std::chrono::milliseconds takt) {
    bool erfuellt = false;
    test::warteAuf(
        [&] {
            // Returning true here only stops the polling; `erfuellt` is still false, so the caller
            // sees a failure. The program is checked first, so a condition that comes true only
            // after its end does not count.
            if (!_programm.laeuft()) {
                return true;
            }
            erfuellt = bedingung();
            return erfuellt;
        },
        grenze, takt);
    return erfuellt;
}

std::vector<std::filesystem::path> Sitzung::ablage() const {
    std::vector<std::filesystem::path> dateien;
    std::error_code egal;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are listed like files.
    for (const auto& eintrag : std::filesystem::directory_iterator(_ablage, egal)) {
        dateien.push_back(eintrag.path());
    }
    // The directory iterator promises no order.
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

std::vector<std::filesystem::path> Sitzung::ablage(const std::string& endung) const {
    std::vector<std::filesystem::path> dateien = ablage();
    // extension() includes the dot, so `endung` has to be ".mp4", not "mp4". Only the last part
    // counts: "a.tar.gz" has ".gz".
    std::erase_if(dateien, [&](const std::filesystem::path& p) { return p.extension() != endung; });
    return dateien;
}

std::string Sitzung::protokoll() const {
    return "Ausgabe von glimmwarte:\n" + dateiLesen(_protokoll);
}

} // namespace glimmwarte::test
