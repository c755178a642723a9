#pragma once

#include "state/Testumgebung.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace glimmwarte {

/// The output folder for photos and recordings, and free names in it.
class Ablage {
public:
    /// `GLIMMWARTE_ORDNER` when set, else "glimmwarte-test" in the temporary folder in test mode,
    /// else "Glimmwarte" in the user's Videos folder (or home folder when there is none).
    Ablage(const Umgebung& umgebung, bool testmodus, std::function<QDateTime()> wanduhr);

    /// The folder, created on every read (a failure shows at the next write).
    QString ordner() const;
    /// "Glimmwarte_<art>_<date and time>", with "_2", "_3", … when a file of that name with one of
    /// `endungen` already exists in `ordner`, or the name is one of `vergeben` (handed out for
    /// files not written yet).
    QString freierName(const QString& ordner, const QString& art, const QStringList& endungen,
                       const QSet<QString>& vergeben = {}) const;
    /// Removes what a recording killed while it copied its video into the final form left in
    /// `ordner`: a hidden ".Glimmwarte_Video_….mp4.XXXXXX" beside its video, unchanged for a
    /// minute, so that a copy another instance is still making stays.
    void resteEntfernen(const QString& ordner) const;

private:
    QString _pfad;
    std::function<QDateTime()> _wanduhr;
};

} // namespace glimmwarte
