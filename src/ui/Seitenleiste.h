#pragma once

#include "sources/QuellenZustand.h"
#include "state/Werte.h"

#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace glimmwarte {

class Befehle;
class Studio;
class Temperaturbereich;
class Umbruchtext;
class Werkzeugbereich;

/// The source's state in one word or two; a playing recording shows its file name unchanged.
QString zustandText(const QuellenZustand& zustand);
/// The warmth under the pointer as a whole percentage, halves away from zero ("43 %"); "–" without.
QString prozentText(std::optional<double> maus);
/// The value under the pointer as the pipeline formatted it; "–" without.
QString messwertText(const std::optional<QString>& mausWert);
/// Elapsed recording time: "mm:ss", and "h:mm:ss" once an hour has passed.
QString laufzeitText(qint64 sekunden);
/// Only a live camera whose frames lack a valid Kennzeile gets the warning; a recording or a search
/// says nothing about the camera's current frames.
bool kennzeileWarnen(const QuellenZustand& zustand, const Werte& werte);

/// The column beside the picture: readings, tools, recording, display options and the source. It
/// holds no state of its own; every control mirrors a studio property and writes it back on a user
/// change, every button calls a studio action or triggers the window's command.
class Seitenleiste : public QWidget {
    Q_OBJECT

public:
    /// The column's width; a scroll bar comes beside it.
    static constexpr int breite = 270;

    Seitenleiste(Studio& studio, Befehle& befehle, QWidget* parent = nullptr);

    Temperaturbereich* temperaturbereich() const { return _temperatur; }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    QWidget* waermeBauen();
    QWidget* aufnahmeBauen();
    QWidget* darstellungBauen();
    QWidget* quelleBauen();

    void werteZeigen();
    void differenzZeigen();
    void zustandZeigen();
    void aufnahmeZeigen();
    void laufzeitZeigen();
    void meldungZeigen();
    void einstellungenZeigen();

    Studio& _studio;
    Befehle& _befehle;

    QFormLayout* _waermeForm = nullptr;
    QLabel* _waermestufe = nullptr;
    QLabel* _kennzeileWarnung = nullptr;
    QLabel* _sensorwertTitel = nullptr;
    QLabel* _sensorwert = nullptr;
    QLabel* _temperaturTitel = nullptr;
    QLabel* _temperaturwert = nullptr;
    Temperaturbereich* _temperatur = nullptr;
    QLabel* _erklaerung = nullptr;

    QPushButton* _video = nullptr;
    QLabel* _videoSymbol = nullptr;
    QLabel* _videoText = nullptr;
    QLabel* _laufzeit = nullptr;
    QTimer* _laufzeitTakt = nullptr;
    QCheckBox* _roh = nullptr;
    Umbruchtext* _meldung = nullptr;

    QComboBox* _palette = nullptr;
    QCheckBox* _strecken = nullptr;
    QCheckBox* _glatt = nullptr;
    QButtonGroup* _drehen = nullptr;
    QCheckBox* _spiegeln = nullptr;
    QCheckBox* _marken = nullptr;

    Umbruchtext* _zustand = nullptr;
    QLabel* _bilderProSekunde = nullptr;
    QPushButton* _zurueckZurKamera = nullptr;
};

} // namespace glimmwarte
