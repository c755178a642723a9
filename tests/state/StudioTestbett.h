#pragma once

#include "TempOrdner.h"
#include "state/Studio.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace glimmwarte::test {

/// A path as Qt text.
inline QString qtext(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

/// Catches the links the program would hand to the desktop, once registered for a scheme with
/// `QDesktopServices::setUrlHandler(schema, &faenger, "oeffnen")`, so that nothing is launched.
class Linkfaenger : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void oeffnen(const QUrl& url) { urls.append(url); }
};

/// Stands in for the sound card: counts starts and stops and keeps the render callback, which the
/// test calls as the audio thread would.
struct Tonprotokoll {
    int starts = 0;
    int stopps = 0;
    Audioausgabe::Rueckruf rueckruf;

    /// The loudest sample of `n` rendered ones.
    float spitze(std::size_t n);
};

class ZaehlendeAusgabe final : public Audioausgabe {
public:
    explicit ZaehlendeAusgabe(std::shared_ptr<Tonprotokoll> p) : _p(std::move(p)) {}
    double geraeteRate() override { return 48000.0; }
    bool starten(Rueckruf rueckruf, double) override {
        ++_p->starts;
        _p->rueckruf = std::move(rueckruf);
        return true;
    }
    void stoppen() override {
        ++_p->stopps;
        _p->rueckruf = nullptr;
    }

private:
    std::shared_ptr<Tonprotokoll> _p;
};

/// Every settings store of the test goes into a folder of its own, never the user's.
class Einstellungsordner {
public:
    Einstellungsordner();
    const std::filesystem::path& pfad() const { return _ordner.pfad(); }
    /// The store as a second program would open it.
    std::filesystem::path normaleDatei() const { return _ordner / GLIMMWARTE_APP_ID ".conf"; }
    void schreiben(const std::string& ini) const;

private:
    TempOrdner _ordner;
};

/// A studio with a counting sound output and the given environment.
struct Aufbau {
    std::shared_ptr<Tonprotokoll> ton = std::make_shared<Tonprotokoll>();
    std::unique_ptr<Studio> studio;

    explicit Aufbau(Umgebung umgebung = {}, std::shared_ptr<Uhr> uhr = systemUhr(),
                    std::function<QDateTime()> wanduhr = {});
};

/// Raw frame `n` of the synthetic room; without a valid Kennzeile when `ohneKennzeile`.
std::vector<std::uint8_t> szenenRahmen(int n, bool ohneKennzeile = false);
HikBild szenenBild(int n, bool ohneKennzeile = false);

/// Runs the main thread's event loop until `bedingung` holds; false after `sekunden`.
bool warteAuf(const std::function<bool()>& bedingung, int sekunden = 20);

} // namespace glimmwarte::test
