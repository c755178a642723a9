#pragma once

#include "Prozess.h"
#include "TempOrdner.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <xcb/xcb.h>

namespace glimmwarte::test {

/// An Xvfb server of its own, on the first free display from :91 on, with an open connection.
/// Throws std::runtime_error when no server could be started.
class Bildschirm {
public:
    Bildschirm();
    Bildschirm(const Bildschirm&) = delete;
    Bildschirm& operator=(const Bildschirm&) = delete;
    ~Bildschirm();

    /// ":N", for DISPLAY.
    QString name() const { return QStringLiteral(":%1").arg(_nummer); }
    /// The whole screen's pixels, to see whether anything on it moves.
    QByteArray bildschirmfoto();
    /// What a window manager's close button does: a WM_DELETE_WINDOW message to the window.
    /// Empty on success, else the X error.
    QString schliessenBitten(xcb_window_t fenster);
    /// Ends the server under its clients, as when it dies; their connections break.
    void abschalten() { _xvfb.reset(); }

private:
    xcb_atom_t atom(const char* name);

    TempOrdner _ordner;
    std::unique_ptr<Prozess> _xvfb;
    int _nummer = -1;
    xcb_connection_t* _verbindung = nullptr;
    xcb_screen_t* _schirm = nullptr;
};

} // namespace glimmwarte::test
