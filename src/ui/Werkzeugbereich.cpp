/*
 * Keeps the sidebar's tool controls and the studio in step in both directions. A user's click or
 * slider move goes out to the studio, and its change signals lead back to the methods here, which
 * read the current state from the studio instead of taking it from the signal. Where they set a
 * switch or the slider, they block its signals first, so that showing a value is not mistaken for
 * a user's change. The constructor connects everything and then runs these methods once, so the
 * section starts out matching the studio.
 */
#include "ui/Werkzeugbereich.h"

#include "state/Studio.h"
#include "ui/Halter.h"
#include "ui/Seitenstil.h"
#include "ui/Textfeld.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace glimmwarte {

using namespace seitenstil;

namespace {

/// Slider positions for 0 … 1: fine enough to be continuous for the ear.
constexpr int schieberStufen = 1000;

// Maps a volume to a slider step, rounded to the nearest: 0.3337 gives 334, and 0.0004 gives 0.
int schieberPosition(double lautstaerke) {
    // Written as a negated comparison so that NaN ends up at 0 too, as zero and negative volumes
    // do; it must not reach the rounding below.
    if (!(lautstaerke > 0.0)) {
        return 0;
    }
    // The upper bound is tested before multiplying, so huge or infinite volumes become 1000 and
    // the cast to int stays in range.
    return lautstaerke >= 1.0 ? schieberStufen : static_cast<int>(std::lround(lautstaerke * schieberStufen));
}

} // namespace

QString bezugText(bool bereit) {
    return bereit ? Werkzeugbereich::tr("Bezug steht") : Werkzeugbereich::tr("Bezug wird aufgenommen …");
}

// The count is appended behind the translated text, not put into a placeholder, so a translation
// has to end where a number can follow.
QString stapelText(std::int64_t stapelBilder) {
    return Werkzeugbereich::tr("Stapelt die Bilder auf 512 × 384: weniger Rauschen, Ruhiges wird feiner. "
                               "Bewegtes übernimmt sofort den neuen Wert. Gestapelt: ") +
           QString::number(stapelBilder);
}

QString tonText(std::optional<float> frequenz) {
    QString text = Werkzeugbereich::tr("Je wärmer unter dem Fadenkreuz, desto höher der Ton (180–1440 Hz). "
                                       "Ohne Maus im Bild gilt die Bildmitte.");
    // Infinity and NaN are left out because they have no integer value to convert to; the
    // explanation then stands alone. With 440.9 the text ends in " Jetzt 440 Hz."
    if (frequenz && std::isfinite(*frequenz)) {
        // Truncated toward zero, as the conversion does; plain digits, no grouping.
        text += Werkzeugbereich::tr(" Jetzt %1 Hz.").arg(QString::number(static_cast<long long>(*frequenz)));
    }
    return text;
}

Werkzeugbereich::Werkzeugbereich(Studio& studio, QWidget* parent)
    : QGroupBox(tr("Werkzeuge"), parent), _studio(studio) {
    setObjectName(QStringLiteral("werkzeuge"));
    auto* spalte = new QVBoxLayout(this);

    // Each switch is handed the studio and the setter it belongs to, so the connections further
    // down send only the slider's and the button's changes.
    _differenz = schalter(tr("Differenzbild"), "differenz", this, studio, &Studio::differenzSetzen);
    _bezugZeile = new QWidget(this);
    _bezugZeile->setObjectName(QStringLiteral("bezugZeile"));
    auto* bezug = new QHBoxLayout(_bezugZeile);
    bezug->setContentsMargins(0, 0, 0, 0);
    _bezugStatus = nebensaechlich(new QLabel(_bezugZeile));
    _bezugStatus->setObjectName(QStringLiteral("bezugStatus"));
    _bezugNeu = new QPushButton(tr("Neuer Bezug"), _bezugZeile);
    _bezugNeu->setObjectName(QStringLiteral("bezugNeu"));
    bezug->addWidget(_bezugStatus, 1);
    bezug->addWidget(_bezugNeu);
    _differenzHinweis = nebensaechlich(new QLabel(tr("Zeigt nur, was seit dem Bezug wärmer (rot) oder kälter "
                                                     "(blau) geworden ist. Kamera dabei ruhig halten."),
                                                  this));
    _differenzHinweis->setObjectName(QStringLiteral("differenzHinweis"));

    _wasserfall =
        schalter(tr("Wärme-Wasserfall"), "wasserfallSchalter", this, studio, &Studio::wasserfallSetzen);
    _wasserfallHinweis = nebensaechlich(
        new QLabel(tr("Zeichnet den Verlauf entlang der gelben Linie über die Zeit auf, neueste "
                      "Zeile oben. Linie mit der Maus ins Bild ziehen."),
                   this));
    _wasserfallHinweis->setObjectName(QStringLiteral("wasserfallHinweis"));

    _superres = schalter(tr("Superauflösung"), "superres", this, studio, &Studio::superresSetzen);
    _stapelText = nebensaechlich(new Textfeld(this));
    _stapelText->setObjectName(QStringLiteral("stapelText"));

    _ton = schalter(tr("Wärme als Ton"), "ton", this, studio, &Studio::tonSetzen);
    _lautstaerkeZeile = new QWidget(this);
    _lautstaerkeZeile->setObjectName(QStringLiteral("lautstaerkeZeile"));
    auto* lautstaerke = new QHBoxLayout(_lautstaerkeZeile);
    lautstaerke->setContentsMargins(0, 0, 0, 0);
    _lautstaerke = new QSlider(Qt::Horizontal, _lautstaerkeZeile);
    _lautstaerke->setObjectName(QStringLiteral("lautstaerke"));
    _lautstaerke->setRange(0, schieberStufen);
    // Relative to the full range, an arrow key moves the volume by 10 steps or 1 %, a page step by
    // 100 steps or 10 %.
    _lautstaerke->setSingleStep(schieberStufen / 100);
    _lautstaerke->setPageStep(schieberStufen / 10);
    _lautstaerke->setFixedWidth(110);
    auto* lautstaerkeTitel = new QLabel(tr("Lautstärke"), _lautstaerkeZeile);
    lautstaerkeTitel->setBuddy(_lautstaerke);
    lautstaerke->addWidget(lautstaerkeTitel);
    lautstaerke->addStretch(1);
    lautstaerke->addWidget(_lautstaerke);
    _tonText = nebensaechlich(new Textfeld(this));
    _tonText->setObjectName(QStringLiteral("tonText"));

    // The count and the frequency change with the frames; held, so that a new number lays out the
    // column only when it takes or gives back a line.
    for (QWidget* w : std::initializer_list<QWidget*>{
             _differenz, _bezugZeile, _differenzHinweis, _wasserfall, _wasserfallHinweis, _superres,
             new Halter(_stapelText, this), _ton, _lautstaerkeZeile, new Halter(_tonText, this)}) {
        // The order of the list is the order in the column from top to bottom.
        spalte->addWidget(w);
    }

    // Position 250 becomes 0.25. Without the conversion to double, the integer division would give
    // 0 for every position below 1000.
    connect(_lautstaerke, &QSlider::valueChanged, &studio,
            [&studio](int position) { studio.tonLautstaerkeSetzen(double(position) / schieberStufen); });
    // The pipeline is asked for at the moment of the click and not kept here, so the request goes
    // to the one the studio returns then.
    connect(_bezugNeu, &QPushButton::clicked, &studio, [&studio] { studio.verarbeiter()->neuerBezug(); });

    connect(&studio, &Studio::differenzGeaendert, this, &Werkzeugbereich::differenzZeigen);
    connect(&studio, &Studio::wasserfallGeaendert, this, &Werkzeugbereich::wasserfallZeigen);
    connect(&studio, &Studio::superresGeaendert, this, &Werkzeugbereich::superresZeigen);
    connect(&studio, &Studio::tonGeaendert, this, &Werkzeugbereich::tonZeigen);
    connect(&studio, &Studio::tonLautstaerkeGeaendert, this, &Werkzeugbereich::lautstaerkeZeigen);
    connect(&studio, &Studio::werteGeaendert, this, &Werkzeugbereich::werteZeigen);

    // The super-resolution switch needs no call of its own, since this one ends by showing it.
    differenzZeigen();
    wasserfallZeigen();
    tonZeigen();
    lautstaerkeZeigen();
    werteZeigen();
}

void Werkzeugbereich::differenzZeigen() {
    const bool an = _studio.differenz();
    {
        // The inner scope lifts the block as soon as the switch is set; the lines after it change
        // other widgets.
        const QSignalBlocker still(_differenz);
        _differenz->setChecked(an);
    }
    _bezugZeile->setVisible(an);
    _differenzHinweis->setVisible(an);
    // The difference image wins over super-resolution, so its switch rests meanwhile and says so.
    _superres->setEnabled(!an);
    _superres->setToolTip(an ? tr("Ruht, solange das Differenzbild an ist.") : QString());
    // The stacking text depends on the difference image as well, so it has to be worked out again
    // whenever that is switched.
    superresZeigen();
}

void Werkzeugbereich::wasserfallZeigen() {
    const bool an = _studio.wasserfall();
    // Holds until the method returns, but silences only this switch; the hint below it is not
    // affected.
    const QSignalBlocker still(_wasserfall);
    _wasserfall->setChecked(an);
    _wasserfallHinweis->setVisible(an);
}

// The switch keeps showing the stored choice even while the difference image disables it. With
// both on, it is checked but greyed out and its text is hidden; turning the difference image off
// brings the text back without a new choice by the user.
void Werkzeugbereich::superresZeigen() {
    {
        const QSignalBlocker still(_superres);
        _superres->setChecked(_studio.superres());
    }
    _stapelText->setVisible(_studio.superres() && !_studio.differenz());
}

void Werkzeugbereich::tonZeigen() {
    const bool an = _studio.ton();
    const QSignalBlocker still(_ton);
    _ton->setChecked(an);
    _lautstaerkeZeile->setVisible(an);
    // A refused start turned the tone off; its line says why until the next try.
    _tonText->setVisible(an || !_studio.tonFehler().isNull());
    // The line is rewritten here too, so that an error that comes or goes with the switch shows
    // without waiting for new measured values.
    tonZeileZeigen();
}

void Werkzeugbereich::tonZeileZeigen() {
    // Null means no error. The test is for null and not for empty, so an error with an empty
    // message would still replace the explanation.
    const QString fehler = _studio.tonFehler();
    _tonText->setText(fehler.isNull() ? tonText(_studio.werte().tonFrequenz)
                                      : tr("Kein Tonausgang: %1").arg(fehler));
}

void Werkzeugbereich::lautstaerkeZeigen() {
    // Shown held to 0 … 1; blocked, so that a stored 1.7 is not written back as 1.0.
    const QSignalBlocker still(_lautstaerke);
    // The blocked signal also keeps rounding out of the studio: a stored 0.3337 is shown at 334
    // but not written back as 0.334.
    _lautstaerke->setValue(schieberPosition(_studio.tonLautstaerke()));
}

// Fills the labels even while they are hidden, so they are current the moment their tool is
// switched on.
void Werkzeugbereich::werteZeigen() {
    const Werte& w = _studio.werte();
    _bezugStatus->setText(bezugText(w.differenzBereit));
    _stapelText->setText(stapelText(w.stapelBilder));
    tonZeileZeigen();
}

} // namespace glimmwarte
