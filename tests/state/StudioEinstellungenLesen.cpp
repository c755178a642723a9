// Prints what a studio created in this process reads from the store in XDG_CONFIG_HOME. Given
// serial numbers, it starts a studio on a simulated camera with each and prints the calibration
// that studio applies, as the next launch with that camera would.
#include "GeraeteAttrappe.h"
#include "output/Kalibrierdatei.h"
#include "sources/KameraQuelle.h"
#include "state/Studio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace glimmwarte;

namespace {

/// "SERIE: JSON" of the calibration applied, or "SERIE: keine"; false if the camera never ran.
bool kalibrierungZeigen(const std::string& serie) {
    test::FalscherKnoten knoten = test::FalscherKnoten::waermekamera(0);
    knoten.udev.seriennummer = serie;
    auto geraete = std::make_shared<test::GeraeteAttrappe>(std::vector<test::FalscherKnoten>{knoten});
    StudioTeile teile;
    teile.umgebung = {};
    teile.kamera = [geraete] { return std::make_shared<KameraQuelle>(geraete); };
    Studio studio(std::move(teile));
    studio.starten();
    const QDeadlineTimer frist(20000);
    while (studio.zustand() != QuellenZustand::laeuft() && !frist.hasExpired()) {
        geraete->bildSenden("video0");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const bool laeuft = studio.zustand() == QuellenZustand::laeuft();
    const std::optional<Kalibrierung> k = studio.kalibrierung();
    std::printf("%s: %s\n", serie.c_str(), k ? Kalibrierdatei::bytes(*k).toStdString().c_str() : "keine");
    studio.herunterfahren();
    return laeuft;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc > 1) {
        bool alle = true;
        for (int i = 1; i < argc; ++i) {
            alle = kalibrierungZeigen(argv[i]) && alle;
        }
        return alle ? 0 : 1;
    }
    StudioTeile teile;
    teile.umgebung = {};
    const Studio studio(std::move(teile));
    std::printf("drehung=%d lautstaerke=%.17g\n", studio.drehung(), studio.tonLautstaerke());
    return 0;
}
