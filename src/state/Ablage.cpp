/*
 * Chooses the output folder once at construction and hands out file names in it that are not yet
 * taken. Names carry the second of the injected wall clock, with a counter for clashes. The same
 * clock decides when a leftover temporary copy is old enough to delete.
 */
#include "state/Ablage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace glimmwarte {

namespace {

QString pfadWaehlen(const Umgebung& umgebung, bool testmodus) {
    // The environment variable wins even in test mode.
    if (const auto it = umgebung.find(QStringLiteral("GLIMMWARTE_ORDNER")); it != umgebung.end()) {
        return it->second;
    }
    if (testmodus) {
        return QDir(QDir::tempPath()).filePath(QStringLiteral("glimmwarte-test"));
    }
    const QString filme = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return QDir(filme.isEmpty() ? QDir::homePath() : filme).filePath(QStringLiteral("Glimmwarte"));
}

} // namespace

Ablage::Ablage(const Umgebung& umgebung, bool testmodus, std::function<QDateTime()> wanduhr)
    : _pfad(pfadWaehlen(umgebung, testmodus)), _wanduhr(std::move(wanduhr)) {}

QString Ablage::ordner() const {
    QDir().mkpath(_pfad);
    return _pfad;
}

QString Ablage::freierName(const QString& ordner, const QString& art, const QStringList& endungen,
                           const QSet<QString>& vergeben) const {
    const QDir ablage(ordner);
    const QString basis = QStringLiteral("Glimmwarte_") + art + QLatin1Char('_') +
                          _wanduhr().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? basis : basis + QLatin1Char('_') + QString::number(n);
        // A name must be free for each of the endings at once, so that files belonging together
        // can share it. Nothing is created here, so two calls in the same second return the same
        // name unless the first is passed in `vergeben`.
        const bool frei = !vergeben.contains(name) &&
                          std::none_of(endungen.begin(), endungen.end(), [&](const QString& endung) {
                              return QFileInfo::exists(ablage.filePath(name + QLatin1Char('.') + endung));
                          });
        if (frei) {
            return name;
        }
    }
}

void Ablage::resteEntfernen(const QString& ordner) const {
    // For ".Glimmwarte_Video_x.mp4.a1B2c3" the group captures "Glimmwarte_Video_x.mp4", the name
    // of the video beside it.
    static const QRegularExpression rest(QStringLiteral(R"(^\.(Glimmwarte_Video_.+\.mp4)\.[A-Za-z0-9]{6}$)"));
    const QDir ablage(ordner);
    const QDateTime grenze = _wanduhr().addSecs(-60);
    for (const QFileInfo& datei : ablage.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch treffer = rest.match(datei.fileName());
        // Without that video the copy stays, since it may be the only one left.
        if (treffer.hasMatch() && datei.lastModified() < grenze &&
            QFileInfo::exists(ablage.filePath(treffer.captured(1)))) {
            QFile::remove(datei.filePath());
        }
    }
}

} // namespace glimmwarte
