#pragma once

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace glimmwarte {

class Studio;

/// "Bezug steht" once the pipeline holds a finished reference, else that it is still being taken.
QString bezugText(bool bereit);
/// The stacking explanation with the frames stacked so far, as plain digits.
QString stapelText(std::int64_t stapelBilder);
/// The tone explanation; with a known frequency " Jetzt <Hz truncated> Hz." follows.
QString tonText(std::optional<float> frequenz);

/// The sidebar's "Werkzeuge" section: the four tools, their switches and explanations. Every
/// control mirrors a studio property; a user change writes it back at once.
class Werkzeugbereich : public QGroupBox {
    Q_OBJECT

public:
    explicit Werkzeugbereich(Studio& studio, QWidget* parent = nullptr);

private:
    void differenzZeigen();
    void wasserfallZeigen();
    void superresZeigen();
    void tonZeigen();
    void tonZeileZeigen();
    void lautstaerkeZeigen();
    void werteZeigen();

    Studio& _studio;
    QCheckBox* _differenz;
    QWidget* _bezugZeile;
    QLabel* _bezugStatus;
    QPushButton* _bezugNeu;
    QLabel* _differenzHinweis;
    QCheckBox* _wasserfall;
    QLabel* _wasserfallHinweis;
    QCheckBox* _superres;
    QLabel* _stapelText;
    QCheckBox* _ton;
    QWidget* _lautstaerkeZeile;
    QSlider* _lautstaerke;
    QLabel* _tonText;
};

} // namespace glimmwarte
