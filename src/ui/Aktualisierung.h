#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace glimmwarte {

/// Updates come through the software centre: the controller hands the application's AppStream id
/// to whichever centre handles appstream: links (GNOME Software, KDE Discover).
class Aktualisierung {
public:
    /// The one controller, made on first use, also when first asked from two threads at once.
    static Aktualisierung& steuerung();
    /// Whether `steuerung` was made already.
    static bool erzeugt();

    /// Opens the application's page in the software centre; does not wait for it. False when
    /// nothing handles the link.
    bool pruefen() const;
    /// The link to that page. The id goes in the path: as a host it would be lowercased.
    static QUrl adresse();

    /// The menu item's title in the first of the user's languages (`sprachen` as
    /// `QLocale::uiLanguages` gives them); German when none matches.
    static QString menueText(const QStringList& sprachen);

private:
    Aktualisierung() = default;
};

} // namespace glimmwarte
