#pragma once

#include "processing/Palette.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace glimmwarte {

/// The user's settings store: the system's, or in test mode a store of its own that every start
/// empties and that never falls back to the user's. The INI text keeps no types, so a value is
/// read back only from its stored form; a missing or malformed one gives the default.
class Einstellungen {
public:
    /// The eight persisted settings, each with its default where the store has none.
    struct Stand {
        Palette palette = Palette::eisen;
        bool strecken = true;
        bool glatt = false;
        bool spiegeln = false;
        int drehung = 0;
        bool marken = true;
        bool roh = false;
        double lautstaerke = 0.25;
    };

    explicit Einstellungen(bool testmodus);
    ~Einstellungen();
    Einstellungen(const Einstellungen&) = delete;
    Einstellungen& operator=(const Einstellungen&) = delete;

    Stand lesen() const;
    void speichern(const char* schluessel, const QVariant& wert);
    /// A palette is stored as its id.
    void speichern(const char* schluessel, Palette palette);

    /// The window's `saveGeometry` and `saveState`; empty before the first quit.
    QByteArray fenstergeometrie() const;
    QByteArray fensterzustand() const;
    void fensterSpeichern(const QByteArray& geometrie, const QByteArray& zustand);

    /// The recordings opened last, newest first.
    QStringList zuletzt() const;
    void zuletztSpeichern(const QStringList& pfade);
    /// The folder of the recording last chosen in the open dialog; empty before the first.
    QString dialogordner() const;
    void dialogordnerSpeichern(const QString& ordner);

    /// The calibration stored for camera `kennung` as its file's JSON text; empty when none.
    QString kalibrierung(const QString& kennung) const;
    /// Stores it as text, which the INI file keeps as it is; empty text removes it. Written to
    /// disk at once: false when the store could not be written.
    bool kalibrierungSpeichern(const QString& kennung, const QString& json);

    QSettings& speicher() { return *_speicher; }

private:
    /// Holds the test store when the named one cannot be opened.
    std::unique_ptr<QTemporaryDir> _ersatzOrdner;
    std::unique_ptr<QSettings> _speicher;
};

} // namespace glimmwarte
