/*
 * Reads finished video files back for the tests by three separate routes: ffprobe's report, the
 * encoder settings left as text in the stream, and the box headers of the container. Failures are
 * not reported as errors; a file that cannot be read gives an empty result, which then fails the
 * caller's expectations.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace glimmwarte::test {

/// ffprobe's JSON report of the first video stream (with its frames counted) and of its packets.
inline QJsonObject ffprobe(const QString& datei) {
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_streams",
                        "-show_packets", "-show_format", "-of", "json", datei});
    // A program that could not be started also ends up here, since waitForFinished() returns false
    // for it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

/// The settings x264 wrote into the stream (its SEI text "… options: key=value …").
inline std::map<std::string, std::string> x264Optionen(const std::filesystem::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    std::map<std::string, std::string> optionen;
    const auto kern = bytes.find("x264 - core");
    const auto anfang = bytes.find("options: ", kern);
    // One check after both searches is enough: a search starting at npos finds nothing either.
    if (kern == std::string::npos || anfang == std::string::npos) {
        return optionen;
    }
    std::size_t i = anfang + 9;
    // The settings are plain printable text, so the first byte outside that range ends them.
    while (i < bytes.size() && bytes[i] >= ' ' && bytes[i] <= '~') {
        const std::size_t ende = std::min(bytes.find(' ', i), bytes.find('\0', i));
        const std::string wort = bytes.substr(i, ende - i);
        // Words without an equals sign are skipped. The split is at the first one, so
        // "analyse=0x3:0x113" gives the key "analyse" and the value "0x3:0x113".
        if (const auto gleich = wort.find('='); gleich != std::string::npos) {
            optionen[wort.substr(0, gleich)] = wort.substr(gleich + 1);
        }
        i = ende + 1;
    }
    return optionen;
}

/// The file's top-level boxes in order.
inline std::vector<std::string> boxen(const std::filesystem::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::vector<std::string> namen;
    unsigned char kopf[8];
    while (f.read(reinterpret_cast<char*>(kopf), 8)) {
        // The size is big-endian and includes the eight header bytes: 00 00 00 20 means 32, so 24
        // bytes are skipped to reach the next box.
        const std::uint64_t groesse = (std::uint64_t{kopf[0]} << 24) | (std::uint64_t{kopf[1]} << 16) |
                                      (std::uint64_t{kopf[2]} << 8) | kopf[3];
        namen.emplace_back(reinterpret_cast<const char*>(kopf + 4), 4);
        // In MP4, size 0 means "to the end of the file" and 1 announces a 64-bit size. Neither can
        // be skipped by this sum, so the walk ends with that box's name as the last.
        if (groesse < 8) {
            break;
        }
        f.seekg(static_cast<std::streamoff>(groesse - 8), std::ios::cur);
    }
    return namen;
}

} // namespace glimmwarte::test
