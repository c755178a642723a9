#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace glimmwarte::test {

/// ffprobe's JSON report of the first video stream (with its frames counted) and of its packets.
inline QJsonObject ffprobe(const QString& datei) {
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_streams",
                        "-show_packets", "-show_format", "-of", "json", datei});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace glimmwarte::test
