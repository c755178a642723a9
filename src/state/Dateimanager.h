#pragma once

#include <QObject>
#include <QString>

namespace glimmwarte {

/// Shows files and folders in the desktop's file manager: a file selected over D-Bus
/// (org.freedesktop.FileManager1), a folder through the desktop's URL handler.
class Dateimanager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Selects `datei` in its folder, or opens `ordner` when `datei` is empty. When the bus has no
    /// file manager, the file's folder is opened instead. Returns at once; when nothing can show
    /// the folder either, `nichtGezeigt` follows, possibly later.
    void zeigen(const QString& datei, const QString& ordner);

signals:
    void nichtGezeigt(const QString& ordner);

private:
    void ordnerOeffnen(const QString& ordner);
};

} // namespace glimmwarte
