#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QSlider;
class QToolButton;

namespace glimmwarte {

class Studio;

/// "Bild 123 von 250": frame `bild` (from 0) counted from 1, as players count.
QString bildText(std::int64_t bild, std::int64_t bilder);
/// "00:04,9 / 00:10,0": where frame `bild` (from 0) begins at 25 frames per second, and how long
/// the recording runs, to a tenth of a second.
QString zeitText(std::int64_t bild, std::int64_t bilder);

/// The bar under the picture while a recording plays: play/pause, one frame back and forward, a
/// slider to any frame, the frame and the time, and the loop switch. Space plays or pauses, ← and
/// → step while paused, whenever the bar (except the loop switch, which takes Space itself) or a
/// widget handed to `tastenVon` has the focus. It holds no state: everything follows the studio.
class Wiedergabeleiste : public QWidget {
    Q_OBJECT

public:
    explicit Wiedergabeleiste(Studio& studio, QWidget* parent = nullptr);

    /// The keys also work while `ziel` has the focus.
    void tastenVon(QWidget* ziel);

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    void zeigen();
    bool taste(const QKeyEvent& ereignis);

    Studio& _studio;
    QToolButton* _zurueck;
    QToolButton* _spielen;
    QToolButton* _vor;
    QSlider* _regler;
    QLabel* _bild;
    QLabel* _zeit;
    QCheckBox* _schleife;
    /// What the play button and the labels' widths were last set for.
    std::optional<bool> _zeigtHalt;
    std::optional<std::int64_t> _breiteFuer;
};

} // namespace glimmwarte
