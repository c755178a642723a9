#include "tools/roh/Zeichenflaeche.h"

#include "output/Zeichner.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <clocale>
#include <vector>

namespace glimmwarte {

namespace {
// QGuiApplication keeps references to these for its whole life.
int argc = 1;
char name[] = "glimmwarte-roh";
char* argv[] = {name, nullptr};
} // namespace

Textumgebung::Textumgebung() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The verbs report their own failures; Qt's notes (a missing runtime folder, say) would only
    // clutter standard error.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    _app = std::make_unique<QGuiApplication>(argc, argv);
    // Qt takes the user's locale for every category; numbers printed afterwards keep their points.
    std::setlocale(LC_NUMERIC, "C");
}

Textumgebung::~Textumgebung() = default;

Bitmap beschriftet(const Anzeigebild& anzeige, const Darstellung& darstellung) {
    const QSize format = Zeichner::grossFormat(darstellung.ausrichtung);
    const int breite = format.width();
    const int hoehe = format.height();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(breite) * hoehe * 4);
    {
        QImage bild(bytes.data(), breite, hoehe, breite * 4, QImage::Format_RGB32);
        QPainter maler(&bild);
        Zeichner::gross(maler, breite, hoehe, anzeige, darstellung);
    }
    return *Bitmap::aus(std::move(bytes), breite, hoehe, darstellung.glatt);
}

} // namespace glimmwarte
