/*
 * Keeps display settings, window state, recent paths and calibrations in one QSettings store,
 * which the constructor picks and every method then uses. Settings are read back through their
 * text, so a native value and one parsed from an INI file are treated alike, and text that does
 * not parse gives the default from `Stand`. Most writes are left to QSettings to bring to disk; a
 * calibration is synced at once and reports failure.
 */
#include "state/Einstellungen.h"

#include <QString>

#include <cmath>
#include <optional>

namespace glimmwarte {

namespace {

// Only the exact words count: `1` or `True` gives nothing, and the caller takes the default. A
// value still held as a bool passes too, since QVariant turns it into the same two words.
std::optional<bool> alsBool(const QVariant& v) {
    const QString text = v.toString();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

// `90` gives 90; `1.5` or a number beyond the range of int fails the conversion and gives nothing,
// as does a missing key.
std::optional<int> alsInt(const QVariant& v) {
    bool ok = false;
    const int wert = v.toString().toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

// QString also parses `nan` and `inf`, so a successful conversion is not enough; the finite check
// turns both into the default.
std::optional<double> alsDouble(const QVariant& v) {
    bool ok = false;
    const double wert = v.toString().toDouble(&ok);
    return ok && std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
}

const QString geometrieSchluessel = QStringLiteral("fenster/geometrie");
const QString zustandSchluessel = QStringLiteral("fenster/zustand");
const QString zuletztSchluessel = QStringLiteral("zuletzt");
const QString pfadSchluessel = QStringLiteral("pfad");
const QString dialogSchluessel = QStringLiteral("dialog/ordner");
const QString kalibrierungGruppe = QStringLiteral("kalibrierung/");

} // namespace

Einstellungen::Einstellungen(bool testmodus) {
    if (!testmodus) {
        _speicher = std::make_unique<QSettings>(QStringLiteral(GLIMMWARTE_APP_ID));
        return;
    }
    _speicher = std::make_unique<QSettings>(QStringLiteral(GLIMMWARTE_APP_ID ".test"));
    if (!_speicher->isWritable() || _speicher->status() != QSettings::NoError) {
        // Never the user's real store: a throwaway one instead.
        _ersatzOrdner = std::make_unique<QTemporaryDir>();
        _speicher = std::make_unique<QSettings>(_ersatzOrdner->filePath(QStringLiteral("einstellungen.conf")),
                                                QSettings::IniFormat);
    }
    // Reached only in test mode, with the test store or its replacement; the early return above
    // keeps the user's settings away from it.
    _speicher->clear();
}

// Members are destroyed in reverse order of declaration, so `_speicher` writes its last changes
// while the folder of `_ersatzOrdner` still exists.
Einstellungen::~Einstellungen() = default;

Einstellungen::Stand Einstellungen::lesen() const {
    const QSettings& s = *_speicher;
    const auto wert = [&s](const char* schluessel) { return s.value(QLatin1String(schluessel)); };
    const Stand vorgabe;
    Stand stand;
    stand.palette = Palette::ausId(wert("palette").toString().toStdString()).value_or(vorgabe.palette);
    stand.strecken = alsBool(wert("strecken")).value_or(vorgabe.strecken);
    stand.glatt = alsBool(wert("glatt")).value_or(vorgabe.glatt);
    stand.spiegeln = alsBool(wert("spiegeln")).value_or(vorgabe.spiegeln);
    // Ranges are not checked here: a stored 7 comes back as 7.
    stand.drehung = alsInt(wert("drehung")).value_or(vorgabe.drehung);
    stand.marken = alsBool(wert("marken")).value_or(vorgabe.marken);
    stand.roh = alsBool(wert("roh")).value_or(vorgabe.roh);
    stand.lautstaerke = alsDouble(wert("lautstaerke")).value_or(vorgabe.lautstaerke);
    return stand;
}

void Einstellungen::speichern(const char* schluessel, const QVariant& wert) {
    _speicher->setValue(QLatin1String(schluessel), wert);
}

void Einstellungen::speichern(const char* schluessel, Palette palette) {
    // The id's length is passed along, so its text need not end in a zero byte.
    speichern(schluessel,
              QString::fromUtf8(palette.id().data(), static_cast<qsizetype>(palette.id().size())));
}

QByteArray Einstellungen::fenstergeometrie() const {
    return _speicher->value(geometrieSchluessel).toByteArray();
}

QByteArray Einstellungen::fensterzustand() const {
    return _speicher->value(zustandSchluessel).toByteArray();
}

void Einstellungen::fensterSpeichern(const QByteArray& geometrie, const QByteArray& zustand) {
    _speicher->setValue(geometrieSchluessel, geometrie);
    _speicher->setValue(zustandSchluessel, zustand);
}

QStringList Einstellungen::zuletzt() const {
    // An array, so that commas and quotes in a path mean nothing to the INI text.
    QStringList pfade;
    const int anzahl = _speicher->beginReadArray(zuletztSchluessel);
    for (int i = 0; i < anzahl; ++i) {
        _speicher->setArrayIndex(i);
        const QString pfad = _speicher->value(pfadSchluessel).toString();
        if (!pfad.isEmpty()) {
            pfade.append(pfad);
        }
    }
    // Closes the array's key prefix; without this, later keys would be looked up below `zuletzt`.
    _speicher->endArray();
    return pfade;
}

void Einstellungen::zuletztSpeichern(const QStringList& pfade) {
    // Without the old entries first, a shorter list would leave the tail of a longer one.
    _speicher->remove(zuletztSchluessel);
    _speicher->beginWriteArray(zuletztSchluessel, static_cast<int>(pfade.size()));
    for (int i = 0; i < pfade.size(); ++i) {
        _speicher->setArrayIndex(i);
        _speicher->setValue(pfadSchluessel, pfade.at(i));
    }
    _speicher->endArray();
}

QString Einstellungen::dialogordner() const {
    return _speicher->value(dialogSchluessel).toString();
}

void Einstellungen::dialogordnerSpeichern(const QString& ordner) {
    _speicher->setValue(dialogSchluessel, ordner);
}

QString Einstellungen::kalibrierung(const QString& kennung) const {
    return _speicher->value(kalibrierungGruppe + kennung).toString();
}

bool Einstellungen::kalibrierungSpeichern(const QString& kennung, const QString& json) {
    if (json.isEmpty()) {
        _speicher->remove(kalibrierungGruppe + kennung);
    } else {
        _speicher->setValue(kalibrierungGruppe + kennung, json);
    }
    // The sync has to come before the status, because a failed write shows only once the store
    // goes to disk.
    _speicher->sync();
    return _speicher->status() == QSettings::NoError;
}

} // namespace glimmwarte
