#include "ui/Wiedergabeleiste.h"

#include "sources/DateiQuelle.h"
#include "state/Studio.h"
#include "ui/Halter.h"
#include "ui/Textfeld.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

#include <algorithm>

namespace glimmwarte {

namespace {

/// Tenths of a second at the start of frame `bild`.
std::int64_t zehntel(std::int64_t bild) {
    constexpr std::int64_t msProBild = DateiQuelle::periode.count();
    return (bild * msProBild + 50) / 100;
}

QString uhrzeit(std::int64_t zehntel) {
    const auto zwei = [](std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return Wiedergabeleiste::tr("%1:%2,%3")
        .arg(zwei(zehntel / 600), zwei(zehntel / 10 % 60), QString::number(zehntel % 10));
}

QToolButton* knopf(QWidget* eltern, const char* name) {
    auto* k = new QToolButton(eltern);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoRaise(true);
    // Clicked, it keeps the focus in the bar, where Space and the arrows work. The bar's parts
    // are no stops of the Tab chain, which keeps the order the sidebar's users learnt.
    k->setFocusPolicy(Qt::ClickFocus);
    return k;
}

/// A slider that, for a new value, repaints only the stretch between its handle's old and new
/// places: only there do the handle and the groove's fill, which reaches the handle, change. A
/// QSlider repaints all of itself, at every frame of a recording.
class Regler : public QSlider {
public:
    explicit Regler(QWidget* eltern) : QSlider(Qt::Horizontal, eltern) {}

protected:
    void sliderChange(SliderChange aenderung) override {
        const QRect neu = griff();
        if (aenderung != SliderValueChange || !_griff || _fuerGroesse != size()) {
            QSlider::sliderChange(aenderung);
        } else if (neu != *_griff) {
            // A few pixels more, for what the style draws about the handle's edges.
            const QRect weg = neu.united(*_griff);
            update(QRect(weg.left() - 2, 0, weg.width() + 4, height()));
        }
        _griff = neu;
        _fuerGroesse = size();
    }
    void changeEvent(QEvent* ereignis) override {
        // Another style may place the handle elsewhere.
        if (ereignis->type() == QEvent::StyleChange) {
            _griff.reset();
        }
        QSlider::changeEvent(ereignis);
    }

private:
    QRect griff() const {
        QStyleOptionSlider art;
        initStyleOption(&art);
        return style()->subControlRect(QStyle::CC_Slider, &art, QStyle::SC_SliderHandle, this);
    }

    /// Where the handle stands for the value before, at the size then.
    std::optional<QRect> _griff;
    QSize _fuerGroesse;
};

QIcon symbolAus(const QWidget* w, const char* thema, QStyle::StandardPixmap ersatz) {
    return QIcon::fromTheme(QString::fromLatin1(thema), w->style()->standardIcon(ersatz));
}

} // namespace

QString bildText(std::int64_t bild, std::int64_t bilder) {
    return Wiedergabeleiste::tr("Bild %1 von %2").arg(bild + 1).arg(bilder);
}

QString zeitText(std::int64_t bild, std::int64_t bilder) {
    return uhrzeit(zehntel(bild)) + QStringLiteral(" / ") + uhrzeit(zehntel(bilder));
}

Wiedergabeleiste::Wiedergabeleiste(Studio& studio, QWidget* parent)
    : QWidget(parent), _studio(studio), _zurueck(knopf(this, "bildZurueck")),
      _spielen(knopf(this, "spielen")), _vor(knopf(this, "bildVor")), _regler(new Regler(this)),
      _bild(new Textfeld(this)), _zeit(new Textfeld(this)), _schleife(new QCheckBox(tr("Schleife"), this)) {
    setObjectName(QStringLiteral("wiedergabeleiste"));
    // Its own background: a new frame number then repaints the bar, not the window beneath it.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    _regler->setObjectName(QStringLiteral("bildRegler"));
    _regler->setFocusPolicy(Qt::ClickFocus);
    _regler->setPageStep(25);
    _regler->setMinimumWidth(60);
    _bild->setObjectName(QStringLiteral("bildZaehler"));
    _zeit->setObjectName(QStringLiteral("bildZeit"));
    _schleife->setObjectName(QStringLiteral("schleife"));
    _schleife->setFocusPolicy(Qt::ClickFocus);
    _schleife->setToolTip(tr("Nach dem letzten Bild von vorn beginnen"));
    _zurueck->setIcon(symbolAus(this, "media-seek-backward", QStyle::SP_MediaSeekBackward));
    _vor->setIcon(symbolAus(this, "media-seek-forward", QStyle::SP_MediaSeekForward));
    _zurueck->setToolTip(tr("Ein Bild zurück (←)"));
    _vor->setToolTip(tr("Ein Bild vor (→)"));

    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(4, 2, 6, 2);
    zeile->setSpacing(4);
    zeile->addWidget(_zurueck);
    zeile->addWidget(_spielen);
    zeile->addWidget(_vor);
    zeile->addWidget(_regler, 1);
    zeile->addSpacing(4);
    zeile->addWidget(new Halter(_bild, this));
    zeile->addSpacing(6);
    zeile->addWidget(new Halter(_zeit, this));
    zeile->addSpacing(6);
    zeile->addWidget(_schleife);

    for (QWidget* w : std::initializer_list<QWidget*>{this, _zurueck, _spielen, _vor, _regler}) {
        w->installEventFilter(this);
    }
    connect(_spielen, &QToolButton::clicked, &studio, &Studio::wiedergabeUmschalten);
    connect(_zurueck, &QToolButton::clicked, &studio, [&studio] { studio.bildSchritt(-1); });
    connect(_vor, &QToolButton::clicked, &studio, [&studio] { studio.bildSchritt(1); });
    // Only the user's moves: the bar's own updates are blocked.
    connect(_regler, &QSlider::valueChanged, &studio, [&studio](int wert) { studio.bildSpringen(wert); });
    connect(_schleife, &QCheckBox::toggled, &studio, &Studio::schleifeSetzen);
    connect(&studio, &Studio::wiedergabeGeaendert, this, &Wiedergabeleiste::zeigen);
    connect(&studio, &Studio::schleifeGeaendert, this, &Wiedergabeleiste::zeigen);
    zeigen();
}

void Wiedergabeleiste::tastenVon(QWidget* ziel) {
    ziel->installEventFilter(this);
}

void Wiedergabeleiste::zeigen() {
    const Wiedergabestand& w = _studio.wiedergabe();
    const bool haelt = w.haelt();
    // This runs at every frame: the symbol is looked up only when it changes.
    if (haelt != _zeigtHalt) {
        _zeigtHalt = haelt;
        _spielen->setIcon(haelt ? symbolAus(this, "media-playback-start", QStyle::SP_MediaPlay)
                                : symbolAus(this, "media-playback-pause", QStyle::SP_MediaPause));
        _spielen->setToolTip(haelt ? tr("Abspielen (Leertaste)") : tr("Pause (Leertaste)"));
    }
    _zurueck->setEnabled(haelt && w.bild > 0);
    _vor->setEnabled(haelt && w.bild + 1 < w.bilder);
    {
        const QSignalBlocker still(_regler);
        _regler->setRange(0, static_cast<int>(std::max<std::int64_t>(w.bilder - 1, 0)));
        // A drag in progress is not pulled back by the frames it asked for.
        if (!_regler->isSliderDown()) {
            _regler->setValue(static_cast<int>(w.bild));
        }
    }
    // As wide as at the last frame, so that the slider does not twitch as the numbers grow.
    if (w.bilder != _breiteFuer) {
        _breiteFuer = w.bilder;
        const std::int64_t letztes = std::max<std::int64_t>(w.bilder - 1, 0);
        _bild->parentWidget()->setMinimumWidth(
            _bild->fontMetrics().horizontalAdvance(bildText(letztes, w.bilder)));
        _zeit->parentWidget()->setMinimumWidth(
            _zeit->fontMetrics().horizontalAdvance(zeitText(letztes, w.bilder)));
    }
    _bild->setText(bildText(w.bild, w.bilder));
    _zeit->setText(zeitText(w.bild, w.bilder));
    const QSignalBlocker still(_schleife);
    _schleife->setChecked(_studio.schleife());
}

void Wiedergabeleiste::changeEvent(QEvent* ereignis) {
    // The symbols come from the style and the widths from the font: looked up anew.
    if (ereignis->type() == QEvent::StyleChange || ereignis->type() == QEvent::FontChange) {
        _zeigtHalt.reset();
        _breiteFuer.reset();
        zeigen();
    }
    QWidget::changeEvent(ereignis);
}

bool Wiedergabeleiste::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress && taste(static_cast<const QKeyEvent&>(*ereignis))) {
        return true;
    }
    return QWidget::eventFilter(ziel, ereignis);
}

bool Wiedergabeleiste::taste(const QKeyEvent& ereignis) {
    if (!isVisible() || (ereignis.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (ereignis.key()) {
    case Qt::Key_Space:
        if (!ereignis.isAutoRepeat()) {
            _studio.wiedergabeUmschalten();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!_studio.wiedergabe().haelt()) {
            return false;
        }
        _studio.bildSchritt(ereignis.key() == Qt::Key_Left ? -1 : 1);
        return true;
    default:
        return false;
    }
}

} // namespace glimmwarte
