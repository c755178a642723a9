#pragma once

#include "frames/Punkt.h"

#include <QGroupBox>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace glimmwarte {

class Studio;
struct Kalibrierung;

/// A temperature the user typed, with a decimal comma or point, "°C" after it allowed.
std::optional<double> gradLesen(QString text);
/// What a calibration rests on, for the readouts' explanation.
QString grundlageText(const Kalibrierung& k);

/// The sidebar's "Temperatur" section: the calibrate mode, in which a click on the picture asks
/// for the reference's °C; the points with their sensor values, their removal, a new start, the
/// drift-hold point and the fit. Everything shown follows the studio.
class Temperaturbereich : public QGroupBox {
    Q_OBJECT

public:
    explicit Temperaturbereich(Studio& studio, QWidget* parent = nullptr);

    bool kalibriermodus() const;
    /// A click on picture pixel `p` while the calibrate mode is on: its °C is asked for.
    void punktGewaehlt(Punkt p);

signals:
    void kalibriermodusGeaendert(bool an);

private:
    void uebernehmen();
    void zeigen();

    Studio& _studio;
    QPushButton* _kalibrieren = nullptr;
    QLabel* _anleitung = nullptr;
    QWidget* _eingabe = nullptr;
    QLabel* _eingabeOrt = nullptr;
    QLineEdit* _grad = nullptr;
    QListWidget* _punkte = nullptr;
    QWidget* _verwaltung = nullptr;
    QPushButton* _entfernen = nullptr;
    QPushButton* _neu = nullptr;
    QComboBox* _bezugsflaeche = nullptr;
    QLabel* _anpassung = nullptr;
    std::optional<Punkt> _gewaehlt;
};

} // namespace glimmwarte
