#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace glimmwarte {

/// A path as the file system takes it: Qt's string in the local 8-bit encoding.
inline std::filesystem::path alsPfad(const QString& pfad) {
    return std::filesystem::path(QFile::encodeName(pfad).toStdString());
}

} // namespace glimmwarte
