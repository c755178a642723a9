/*
 * Hands the update check to the desktop by opening an appstream: link, and picks the menu title
 * for it from a small built-in table. The only shared state is a flag that tells whether the
 * controller exists, so asking for it does not create the controller.
 */
#include "ui/Aktualisierung.h"

#include <QDesktopServices>

#include <atomic>

namespace glimmwarte {

namespace {
std::atomic<bool> gemacht{false};
} // namespace

Aktualisierung& Aktualisierung::steuerung() {
    static Aktualisierung einzige = [] {
        // Runs once, inside the guarded initialisation of the static.
        gemacht = true;
        return Aktualisierung();
    }();
    return einzige;
}

bool Aktualisierung::erzeugt() {
    return gemacht;
}

bool Aktualisierung::pruefen() const {
    return QDesktopServices::openUrl(adresse());
}

QUrl Aktualisierung::adresse() {
    return QUrl(QStringLiteral("appstream:" GLIMMWARTE_APP_ID));
}

QString Aktualisierung::menueText(const QStringList& sprachen) {
    if (sprachen.isEmpty()) {
        return QStringLiteral("Nach Updates suchen …");
    }
    // Only the first language counts, cut to two letters: "en-US" becomes "en". "de" is not in the
    // table and reaches the German default.
    const QString code = sprachen.first().left(2);
    static const std::pair<const char*, const char*> titel[] = {
        {"en", "Check for Updates…"},   {"fr", "Rechercher des mises à jour…"},
        {"it", "Cerca aggiornamenti…"}, {"es", "Buscar actualizaciones…"},
        {"ja", "アップデートを確認…"},  {"zh", "检查更新…"},
    };
    for (const auto& [sprache, text] : titel) {
        if (code == QLatin1String(sprache)) {
            return QString::fromUtf8(text);
        }
    }
    return QStringLiteral("Nach Updates suchen …");
}

} // namespace glimmwarte
