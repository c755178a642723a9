/*
 * Supplies the studio tests with a redirected settings store, a studio whose sound output and
 * camera are replaced, synthetic frames and a wait on the event loop. The frames are built as raw
 * bytes and then decoded, so test pictures pass through HikBild::dekodieren as well.
 */
#include "StudioTestbett.h"

#include "GeraeteAttrappe.h"
#include "frames/RohRahmen.h"
#include "sources/KameraQuelle.h"
#include "tools/Szene.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <fstream>

namespace glimmwarte::test {

Einstellungsordner::Einstellungsordner() {
    // The path holds for the whole process and only for QSettings objects created afterwards, so
    // this must run before a studio is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(pfad().string()));
}

void Einstellungsordner::schreiben(const std::string& ini) const {
    std::ofstream(normaleDatei()) << ini;
}

Aufbau::Aufbau(Umgebung umgebung, std::shared_ptr<Uhr> uhr, std::function<QDateTime()> wanduhr) {
    StudioTeile teile;
    teile.umgebung = std::move(umgebung);
    teile.tonausgabe = std::make_unique<Tonattrappe>(ton);
    teile.uhr = std::move(uhr);
    // No test opens a real camera.
    teile.kamera = [] {
        return std::make_shared<KameraQuelle>(
            std::make_shared<GeraeteAttrappe>(std::vector<FalscherKnoten>{}));
    };
    // An empty function would replace the default clock in StudioTeile, so it is left out.
    if (wanduhr) {
        teile.wanduhr = std::move(wanduhr);
    }
    studio = std::make_unique<Studio>(std::move(teile));
}

std::vector<std::uint8_t> szenenRahmen(int n, bool ohneKennzeile) {
    // Built once and kept for all calls.
    static const Szene szene(3);
    const auto marke = ohneKennzeile ? Kennzeile::Marke::ungueltig : Kennzeile::Marke::normal;
    return rohRahmen(szene.werte(n), szene.kennzeile(n, marke));
}

HikBild szenenBild(int n, bool ohneKennzeile) {
    const auto roh = szenenRahmen(n, ohneKennzeile);
    return *HikBild::dekodieren(roh, HikBild::zeilenBytes);
}

HikBild rampenBild(int versatz) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (int y = 0; y < HikBild::hoehe; ++y) {
        for (int x = 0; x < HikBild::breite; ++x) {
            werte[static_cast<std::size_t>(y * HikBild::breite + x)] =
                static_cast<std::uint16_t>(3000 + 10 * x + versatz);
        }
    }
    return *HikBild::dekodieren(rohRahmen(werte), HikBild::zeilenBytes);
}

bool warteAuf(const std::function<bool()>& bedingung, int sekunden) {
    QDeadlineTimer frist(sekunden * 1000);
    // The condition comes before the deadline, so one that already holds succeeds even with zero
    // seconds.
    while (!bedingung()) {
        if (frist.hasExpired()) {
            return false;
        }
        // Queued signals arrive only while events are processed; sleeping alone would not deliver
        // them.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace glimmwarte::test
