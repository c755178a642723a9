/*
 * Starts a private X server and talks to it as one more client. The constructor walks through
 * display numbers until a server it started itself accepts a connection, and leaves the process,
 * the connection and the screen in members that the other methods use. Those methods send a
 * request and wait for the server's answer, so they block the caller.
 */
#include "Bildschirm.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace glimmwarte::test {

using namespace std::chrono_literals;

namespace {

/// The pid written into the display's lock file, 0 while there is none.
qint64 sperrPid(int nummer) {
    QFile sperre(QStringLiteral("/tmp/.X%1-lock").arg(nummer));
    if (!sperre.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Text that is not a number, such as a file still empty, gives 0 as well, so the caller keeps
    // waiting.
    return sperre.readAll().trimmed().toLongLong();
}

} // namespace

Bildschirm::Bildschirm() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        throw std::runtime_error(
            "Xvfb nicht gefunden: scripts/setup --test installiert es (Debian-Paket xvfb)");
    }
    const QString protokoll = QString::fromStdString((_ordner / "xvfb.log").string());
    for (int nummer = 91; nummer < 191; ++nummer) {
        // Either trace is enough to skip a number, even one left behind by a dead server.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(nummer)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer))) {
            continue;
        }
        _xvfb = std::make_unique<Prozess>();
        if (!_xvfb->starten(
                xvfb, {QStringLiteral(":%1").arg(nummer), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                QProcessEnvironment::systemEnvironment(), protokoll)) {
            throw std::runtime_error("Xvfb startet nicht: " + _xvfb->fehlerText().toStdString());
        }
        // Ours once the lock names our process and a connection succeeds; a server that lost the
        // race for the display ends by itself.
        const bool bereit = warteAuf(
            [&] {
                // True here only ends the wait early because the process is gone. Success is told
                // apart by _verbindung, which is still null then.
                if (!_xvfb->laeuft() || sperrPid(nummer) != _xvfb->pid()) {
                    return !_xvfb->laeuft();
                }
                const std::string anzeige = ":" + std::to_string(nummer);
                int schirmNummer = 0;
                xcb_connection_t* v = xcb_connect(anzeige.c_str(), &schirmNummer);
                if (xcb_connection_has_error(v)) {
                    // xcb_connect returns an object even on failure, and it has to be released
                    // before the next try.
                    xcb_disconnect(v);
                    return false;
                }
                _verbindung = v;
                xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(v));
                // xcb_connect filled in the screen number from the display name. For ":91" it is
                // 0, so the loop does not step and the first screen is taken.
                for (int i = 0; i < schirmNummer && it.rem; ++i) {
                    xcb_screen_next(&it);
                }
                // Points into the connection's own setup data, so it is valid only until
                // xcb_disconnect.
                _schirm = it.data;
                return true;
            },
            20s);
        if (bereit && _verbindung) {
            _nummer = nummer;
            return;
        }
        // After a timeout the server may still be running, so it is stopped before the next number
        // is tried.
        _xvfb->abbrechen();
    }
    throw std::runtime_error("kein freies Display zwischen :91 und :190 für Xvfb");
}

Bildschirm::~Bildschirm() {
    if (_verbindung) {
        // Runs before the members are destroyed, so the connection closes first, then the server
        // goes, and last the folder with its log.
        xcb_disconnect(_verbindung);
    }
}

QByteArray Bildschirm::bildschirmfoto() {
    const xcb_get_image_cookie_t frage =
        xcb_get_image(_verbindung, XCB_IMAGE_FORMAT_Z_PIXMAP, _schirm->root, 0, 0, _schirm->width_in_pixels,
                      _schirm->height_in_pixels, ~0u);
    xcb_get_image_reply_t* antwort = xcb_get_image_reply(_verbindung, frage, nullptr);
    if (!antwort) {
        return {};
    }
    // Copies the pixels, since they lie inside the reply that is freed next.
    QByteArray pixel(reinterpret_cast<const char*>(xcb_get_image_data(antwort)),
                     xcb_get_image_data_length(antwort));
    std::free(antwort);
    return pixel;
}

xcb_atom_t Bildschirm::atom(const char* name) {
    // The 0 asks the server to create a name it does not know yet, so XCB_ATOM_NONE comes back
    // only when the request fails.
    const xcb_intern_atom_cookie_t frage =
        xcb_intern_atom(_verbindung, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(_verbindung, frage, nullptr);
    if (!antwort) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t a = antwort->atom;
    std::free(antwort);
    return a;
}

QString Bildschirm::schliessenBitten(xcb_window_t fenster) {
    const xcb_atom_t protokolle = atom("WM_PROTOCOLS");
    const xcb_atom_t loeschen = atom("WM_DELETE_WINDOW");
    if (protokolle == XCB_ATOM_NONE || loeschen == XCB_ATOM_NONE) {
        return QStringLiteral("Atome WM_PROTOCOLS/WM_DELETE_WINDOW nicht erhalten");
    }
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = protokolle;
    nachricht.data.data32[0] = loeschen;
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected.
    const xcb_void_cookie_t gesendet = xcb_send_event_checked(
        _verbindung, false, fenster, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&nachricht));
    xcb_flush(_verbindung);
    // Waits until the server has handled the request, so an error such as a window that no longer
    // exists is reported here.
    if (xcb_generic_error_t* fehler = xcb_request_check(_verbindung, gesendet)) {
        const int code = fehler->error_code;
        std::free(fehler);
        return QStringLiteral("xcb_send_event: X-Fehler %1").arg(code);
    }
    return {};
}

} // namespace glimmwarte::test
