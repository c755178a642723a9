#pragma once

#include "TempOrdner.h"
#include "Tonattrappe.h"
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

/// A studio with a counting sound output, a camera layer without cameras and the given environment.
struct Aufbau {
    std::shared_ptr<Tonprotokoll> ton = std::make_shared<Tonprotokoll>();
    std::unique_ptr<Studio> studio;

    explicit Aufbau(Umgebung umgebung = {}, std::shared_ptr<Uhr> uhr = systemUhr(),
                    std::function<QDateTime()> wanduhr = {});
};

/// Raw frame `n` of the synthetic room; without a valid Kennzeile when `ohneKennzeile`.
std::vector<std::uint8_t> szenenRahmen(int n, bool ohneKennzeile = false);
HikBild szenenBild(int n, bool ohneKennzeile = false);

/// A frame whose sensor value is 3000 + 10·x + `versatz`: away from the edges the 5 × 5 mean at
/// a pixel is its own value, so a reference's raw value is known.
HikBild rampenBild(int versatz = 0);

/// Runs the main thread's event loop until `bedingung` holds; false after `sekunden`.
bool warteAuf(const std::function<bool()>& bedingung, int sekunden = 20);

/// Runs the event loop until every photo taken has brought its message.
inline bool fotosAbwarten(const Studio& studio) {
    return warteAuf([&] { return studio.fotosInArbeit() == 0; });
}

} // namespace glimmwarte::test
