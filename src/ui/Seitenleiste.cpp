/*
 * Builds the fixed-width column of setting and reading groups and keeps it in step with the
 * studio. The constructor first lets the builder methods create the widgets and store pointers to
 * them, then connects the change signals, then runs each display method once. Clicks go the other
 * way: they call the studio's setters or trigger the shared commands, and the controls are set
 * again when the studio reports a change. The display methods read the studio or the commands
 * afresh instead of relying on signal arguments, so they can run in any order once the groups
 * exist. The free functions ahead of the class methods turn states and values into text without
 * touching a widget.
 */
#include "ui/Seitenleiste.h"

#include "output/Zahlformat.h"

#include "processing/Palette.h"
#include "state/Studio.h"
#include "ui/Befehle.h"
#include "ui/Seitenstil.h"
#include "ui/Temperaturbereich.h"
#include "ui/Umbruchtext.h"
#include "ui/Werkzeugbereich.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace glimmwarte {

using namespace seitenstil;

namespace {

// Stands in for a reading that is absent, in both prozentText and messwertText, so that a missing
// value never looks like 0.
const QString strich = QStringLiteral("–");

// The palettes' titles live in the Qt-free core; named here for the translation tools.
[[maybe_unused]] constexpr const char* paletteTitelListe[] = {
    QT_TRANSLATE_NOOP("Palette", "Eisen"), QT_TRANSLATE_NOOP("Palette", "Weiß heiß"),
    QT_TRANSLATE_NOOP("Palette", "Schwarz heiß"), QT_TRANSLATE_NOOP("Palette", "Regenbogen"),
    QT_TRANSLATE_NOOP("Palette", "Inferno")};

// The title arrives as data with a length, which promises no terminating zero, while translate()
// takes a C string. The QByteArray copy supplies the zero and lives until the lookup is done. The
// context "Palette" has to match the one in the list above, or the title stays untranslated.
QString paletteTitel(Palette p) {
    const QByteArray titel(p.titel().data(), static_cast<qsizetype>(p.titel().size()));
    return QCoreApplication::translate("Palette", titel.constData());
}

/// A caption that takes both columns of a form.
QLabel* zeileUeberAlles(QFormLayout* form, QLabel* label) {
    form->addRow(label);
    return label;
}

// Makes the right-aligned value cell of a form row. Its text can be selected with the mouse, so a
// reading can be copied out.
QLabel* wertLabel(QWidget* eltern) {
    auto* label = festeZiffern(new QLabel(eltern));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Wrapping lets a long title grow downwards; on one line it would press on the value beside it, as
// the column's width is fixed.
QLabel* zeilenTitel(const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setWordWrap(true);
    return label;
}

// Title and value stay on one row even when space is short, since DontWrapRows forbids moving the
// field below its label; long titles have to wrap within their own cell instead.
QFormLayout* formular(QWidget* eltern) {
    auto* form = new QFormLayout(eltern);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

} // namespace

// A recording is named by its file, the other states by a fixed phrase. The switch has no default,
// so a compiler that checks enum switches can point out a newly added state; a value outside the
// enum falls through to a null string.
QString zustandText(const QuellenZustand& zustand) {
    switch (zustand.art()) {
    case QuellenZustand::Art::datei:
        return QString::fromStdString(zustand.dateiname());
    case QuellenZustand::Art::sucht:
        return Seitenleiste::tr("sucht …");
    case QuellenZustand::Art::keineKamera:
        return Seitenleiste::tr("keine Kamera");
    case QuellenZustand::Art::keineFreigabe:
        return Seitenleiste::tr("kein Zugriff");
    case QuellenZustand::Art::kameraOhneModus:
        return Seitenleiste::tr("falscher Modus");
    case QuellenZustand::Art::laeuft:
        return Seitenleiste::tr("Kamera live");
    }
    return {};
}

// Turns a share into whole per cent, rounded to nearest: 0.456 gives 45.6 and so "46 %". Infinite
// and NaN values are sorted out first, because llround has no defined result for them. The range
// is not clamped, so 1.2 would read "120 %".
QString prozentText(std::optional<double> maus) {
    if (!maus || !std::isfinite(*maus)) {
        return strich;
    }
    return Seitenleiste::tr("%1 %").arg(QString::number(std::llround(*maus * 100.0)));
}

QString messwertText(const std::optional<QString>& mausWert) {
    return mausWert ? *mausWert : strich;
}

// Below one hour the form is mm:ss, from then on h:mm:ss with the hours unpadded. 75 gives
// "01:15"; 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05". Negative input
// counts as 0 and gives "00:00".
QString laufzeitText(qint64 sekunden) {
    const qint64 s = sekunden < 0 ? 0 : sekunden;
    const auto zwei = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s < 3600) {
        return zwei(s / 60) + QLatin1Char(':') + zwei(s % 60);
    }
    return QString::number(s / 3600) + QLatin1Char(':') + zwei(s / 60 % 60) + QLatin1Char(':') + zwei(s % 60);
}

// Missing metadata matters only while the camera runs live; during playback or a search the flag
// is ignored and no warning shows.
bool kennzeileWarnen(const QuellenZustand& zustand, const Werte& werte) {
    return zustand.art() == QuellenZustand::Art::laeuft && !werte.metadatenOK;
}

Seitenleiste::Seitenleiste(Studio& studio, Befehle& befehle, QWidget* parent)
    : QWidget(parent), _studio(studio), _befehle(befehle) {
    setObjectName(QStringLiteral("seitenleiste"));
    setFixedWidth(breite);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(waermeBauen());
    spalte->addWidget(new Werkzeugbereich(studio, this));
    spalte->addWidget(aufnahmeBauen());
    // After the recording, so that the keyboard's way to the recording stays as it was.
    _temperatur = new Temperaturbereich(studio, this);
    spalte->addWidget(_temperatur);
    spalte->addWidget(darstellungBauen());
    spalte->addWidget(quelleBauen());
    spalte->addStretch(1);

    // The column scrolls, so a wheel turned over a box or a slider on the way down is meant for
    // the column: a control takes the wheel only once the user clicked into it.
    for (QWidget* teil : findChildren<QWidget*>()) {
        // The search runs after all groups are built and reaches nested children, so it also
        // covers the boxes and sliders inside the tool and temperature groups. A control created
        // later would get neither the policy nor the filter. StrongFocus accepts Tab and click but
        // not the wheel; with WheelFocus, turning the wheel could itself give the control the
        // focus that eventFilter asks for.
        if (qobject_cast<QComboBox*>(teil) || qobject_cast<QAbstractSlider*>(teil)) {
            teil->setFocusPolicy(Qt::StrongFocus);
            teil->installEventFilter(this);
        }
    }

    // The explanation and titles depend on both the difference mode and the calibration, so both
    // signals lead to differenzZeigen. In the same way a change of source or of state leads to
    // zustandZeigen.
    connect(&studio, &Studio::werteGeaendert, this, &Seitenleiste::werteZeigen);
    connect(&studio, &Studio::differenzGeaendert, this, &Seitenleiste::differenzZeigen);
    connect(&studio, &Studio::kalibrierungGeaendert, this, &Seitenleiste::differenzZeigen);
    connect(&studio, &Studio::zustandGeaendert, this, &Seitenleiste::zustandZeigen);
    connect(&studio, &Studio::quelleGeaendert, this, &Seitenleiste::zustandZeigen);
    connect(&befehle, &Befehle::aufnahmeGeaendert, this, &Seitenleiste::aufnahmeZeigen);
    connect(&studio, &Studio::meldungGeaendert, this, &Seitenleiste::meldungZeigen);
    // These signals share one member pointer type, which is what lets them stand in one braced
    // list. Each of them refreshes all the switches, the palette and the rotation together.
    for (const auto signal : {&Studio::paletteGeaendert, &Studio::streckenGeaendert, &Studio::glattGeaendert,
                              &Studio::drehungGeaendert, &Studio::spiegelnGeaendert, &Studio::markenGeaendert,
                              &Studio::rohMitschreibenGeaendert}) {
        connect(&studio, signal, this, &Seitenleiste::einstellungenZeigen);
    }

    // The signals report only later changes, so the first display has to be asked for here. The
    // builders must have run by now, because these methods use the widget pointers without
    // checking them.
    werteZeigen();
    differenzZeigen();
    zustandZeigen();
    aufnahmeZeigen();
    meldungZeigen();
    einstellungenZeigen();
}

// The form is kept in a member because rows are shown and hidden through it later. The titles of
// the sensor and temperature rows stay empty here; differenzZeigen words them according to the
// mode.
QWidget* Seitenleiste::waermeBauen() {
    auto* gruppe = new QGroupBox(tr("Wärme"), this);
    gruppe->setObjectName(QStringLiteral("waerme"));
    _waermeForm = formular(gruppe);
    _waermestufe = wertLabel(gruppe);
    _waermestufe->setObjectName(QStringLiteral("waermestufe"));
    _waermeForm->addRow(zeilenTitel(tr("Wärmestufe unter der Maus"), gruppe), _waermestufe);

    _kennzeileWarnung = beschriftung(new QLabel(tr("Die Bilder kommen ohne gültige Kennzeile an, die "
                                                   "Bildausrichtung kann verschoben sein."),
                                                gruppe));
    _kennzeileWarnung->setObjectName(QStringLiteral("kennzeileWarnung"));
    // Starts from the label's current palette and replaces only the text colour, so the other
    // roles stay as they were.
    QPalette orange = _kennzeileWarnung->palette();
    orange.setColor(QPalette::WindowText, QColor(0xE0, 0x7A, 0x00));
    _kennzeileWarnung->setPalette(orange);
    zeileUeberAlles(_waermeForm, _kennzeileWarnung);

    _sensorwertTitel = zeilenTitel(QString(), gruppe);
    _sensorwertTitel->setObjectName(QStringLiteral("sensorwertTitel"));
    _sensorwert = wertLabel(gruppe);
    _sensorwert->setObjectName(QStringLiteral("sensorwert"));
    _waermeForm->addRow(_sensorwertTitel, _sensorwert);
    _temperaturTitel = zeilenTitel(QString(), gruppe);
    _temperaturTitel->setObjectName(QStringLiteral("temperaturTitel"));
    _temperaturwert = wertLabel(gruppe);
    _temperaturwert->setObjectName(QStringLiteral("temperaturwert"));
    _waermeForm->addRow(_temperaturTitel, _temperaturwert);

    _erklaerung = zeileUeberAlles(_waermeForm, nebensaechlich(new QLabel(gruppe)));
    _erklaerung->setObjectName(QStringLiteral("erklaerung"));
    return gruppe;
}

QWidget* Seitenleiste::aufnahmeBauen() {
    auto* gruppe = new QGroupBox(tr("Aufnahme"), this);
    gruppe->setObjectName(QStringLiteral("aufnahme"));
    auto* spalte = new QVBoxLayout(gruppe);

    // The buttons trigger the window's commands, which own the shortcuts: a second shortcut with
    // the same keys in the window would make both ambiguous.
    auto* foto = new QPushButton(_befehle.foto->icon(), _befehle.foto->text(), gruppe);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setToolTip(_befehle.foto->toolTip());
    connect(foto, &QPushButton::clicked, _befehle.foto, &QAction::trigger);
    spalte->addWidget(foto);

    // Symbol, word and time in a row of their own: the time alone takes equal-width digits.
    _video = new QPushButton(gruppe);
    _video->setObjectName(QStringLiteral("video"));
    _video->setToolTip(_befehle.video->toolTip());
    auto* inhalt = new QHBoxLayout(_video);
    inhalt->setSpacing(4);
    inhalt->setContentsMargins(6, 0, 6, 0);
    // As tall as its neighbour, and never smaller than its content.
    inhalt->setSizeConstraint(QLayout::SetMinimumSize);
    // The button has no text of its own to give it a height, so it borrows that of the photo
    // button, which therefore has to be created first.
    _video->setMinimumHeight(foto->sizeHint().height());
    _videoSymbol = new QLabel(_video);
    _videoSymbol->setObjectName(QStringLiteral("videoSymbol"));
    _videoText = new QLabel(_video);
    _videoText->setObjectName(QStringLiteral("videoText"));
    _laufzeit = festeZiffern(new QLabel(_video));
    _laufzeit->setObjectName(QStringLiteral("laufzeit"));
    // This stretch and the one after the loop share the spare width, which keeps symbol, word and
    // time centred as a group.
    inhalt->addStretch(1);
    for (QLabel* teil : {_videoSymbol, _videoText, _laufzeit}) {
        // The labels lie on top of the button and would otherwise be the target of the mouse;
        // transparent to it, they let clicks and hovering reach the button beneath.
        teil->setAttribute(Qt::WA_TransparentForMouseEvents);
        inhalt->addWidget(teil);
    }
    inhalt->addStretch(1);
    connect(_video, &QPushButton::clicked, _befehle.video, &QAction::trigger);
    spalte->addWidget(_video);
    // Set anew at every tick for the next whole second since the start, so that each number
    // shows from the moment it is reached, however late the tick before came.
    _laufzeitTakt = new QTimer(this);
    _laufzeitTakt->setObjectName(QStringLiteral("laufzeitTakt"));
    _laufzeitTakt->setSingleShot(true);
    _laufzeitTakt->setTimerType(Qt::PreciseTimer);
    connect(_laufzeitTakt, &QTimer::timeout, this, &Seitenleiste::laufzeitZeigen);

    // Only the setter is wired here. The tick itself comes from einstellungenZeigen, and
    // aufnahmeZeigen locks the switch while a recording runs.
    _roh = schalter(tr("Rohdaten mitschreiben"), "roh", gruppe, _studio, &Studio::rohMitschreibenSetzen);
    _roh->setToolTip(tr("Speichert zusätzlich alle Kamerabilder mit Kennzeile (.yuyv, etwa 150 MB je "
                        "Minute). Glimmwarte kann sie später wieder abspielen."));
    spalte->addWidget(_roh);

    auto* ablage = new QPushButton(_befehle.ablageZeigen->text(), gruppe);
    ablage->setObjectName(QStringLiteral("ablageZeigen"));
    ablage->setToolTip(_befehle.ablageZeigen->toolTip());
    connect(ablage, &QPushButton::clicked, _befehle.ablageZeigen, &QAction::trigger);
    spalte->addWidget(ablage);

    _meldung = new Umbruchtext(gruppe);
    nebensaechlich(_meldung);
    _meldung->setObjectName(QStringLiteral("meldung"));
    _meldung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    spalte->addWidget(_meldung);
    return gruppe;
}

QWidget* Seitenleiste::darstellungBauen() {
    auto* gruppe = new QGroupBox(tr("Darstellung"), this);
    gruppe->setObjectName(QStringLiteral("darstellung"));
    auto* form = formular(gruppe);

    _palette = new QComboBox(gruppe);
    _palette->setObjectName(QStringLiteral("palette"));
    for (const Palette p : Palette::alle()) {
        _palette->addItem(paletteTitel(p));
    }
    form->addRow(tr("Palette"), _palette);
    // Connected only after the box is filled: the first addItem makes entry 0 current, and that
    // would be passed to the studio as if the user had chosen it. The range check also drops the
    // index −1, which the box reports when nothing is selected.
    connect(_palette, &QComboBox::currentIndexChanged, &_studio, [this](int i) {
        if (i >= 0 && i < int(Palette::alle().size())) {
            _studio.paletteSetzen(Palette::alle()[std::size_t(i)]);
        }
    });

    _strecken = schalter(tr("Ausreißer abschneiden"), "strecken", gruppe, _studio, &Studio::streckenSetzen);
    form->addRow(_strecken);
    _glatt = schalter(tr("Geglättet"), "glatt", gruppe, _studio, &Studio::glattSetzen);
    form->addRow(_glatt);

    // Four segments side by side, one of them pressed: the quarter turns 0 … 3.
    auto* drehen = new QWidget(gruppe);
    drehen->setObjectName(QStringLiteral("drehen"));
    auto* segmente = new QHBoxLayout(drehen);
    segmente->setContentsMargins(0, 0, 0, 0);
    segmente->setSpacing(0);
    _drehen = new QButtonGroup(drehen);
    _drehen->setExclusive(true);
    // QT_TR_NOOP only marks the texts for the translation tools; the lookup happens in the loop
    // through tr(), which needs the same literal as its key.
    const char* const winkel[] = {QT_TR_NOOP("0°"), QT_TR_NOOP("90°"), QT_TR_NOOP("180°"),
                                  QT_TR_NOOP("270°")};
    for (int i = 0; i < 4; ++i) {
        auto* segment = new QToolButton(drehen);
        segment->setText(tr(winkel[i]));
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button's id is its number of quarter turns, so the 180° segment carries 2. idClicked
        // hands that id straight to drehungSetzen, and einstellungenZeigen finds the segment by
        // the same id.
        _drehen->addButton(segment, i);
        segmente->addWidget(segment);
    }
    form->addRow(tr("Drehen"), drehen);
    // idClicked follows clicks, not setChecked, so showing a stored rotation does not write it
    // back.
    connect(_drehen, &QButtonGroup::idClicked, &_studio, &Studio::drehungSetzen);

    _spiegeln = schalter(tr("Spiegeln"), "spiegeln", gruppe, _studio, &Studio::spiegelnSetzen);
    form->addRow(_spiegeln);
    _marken = schalter(tr("Heiß/Kalt markieren"), "marken", gruppe, _studio, &Studio::markenSetzen);
    form->addRow(_marken);
    return gruppe;
}

QWidget* Seitenleiste::quelleBauen() {
    auto* gruppe = new QGroupBox(tr("Quelle"), this);
    gruppe->setObjectName(QStringLiteral("quelle"));
    auto* form = formular(gruppe);
    _zustand = new Umbruchtext(gruppe);
    _zustand->setObjectName(QStringLiteral("zustand"));
    _zustand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(tr("Zustand"), _zustand);
    _bilderProSekunde = wertLabel(gruppe);
    _bilderProSekunde->setObjectName(QStringLiteral("bilderProSekunde"));
    form->addRow(tr("Bilder/s"), _bilderProSekunde);

    _zurueckZurKamera = new QPushButton(tr("Zurück zur Kamera"), gruppe);
    _zurueckZurKamera->setObjectName(QStringLiteral("zurueckZurKamera"));
    form->addRow(_zurueckZurKamera);
    connect(_zurueckZurKamera, &QPushButton::clicked, &_studio, [this] {
        // Tests must never open the real camera, whatever reaches this button.
        if (!_studio.testmodus()) {
            _studio.zurKamera();
        }
    });
    return gruppe;
}

// Runs at each change of the readings. Percentage, sensor value and temperature are separate
// optionals, so one can show a dash while another has a value.
void Seitenleiste::werteZeigen() {
    const Werte& w = _studio.werte();
    _waermestufe->setText(prozentText(w.maus));
    _sensorwert->setText(messwertText(w.mausWert));
    _temperaturwert->setText(w.mausTemperatur ? Zahlformat::temperatur(*w.mausTemperatur, w.mausDifferenz)
                                              : messwertText(std::nullopt));
    _bilderProSekunde->setText(QString::number(w.bilderProSekunde));
    // The warning depends on the readings and on the source state, which change independently;
    // zustandZeigen therefore sets the same row by the same rule.
    _waermeForm->setRowVisible(_kennzeileWarnung, kennzeileWarnen(_studio.zustand(), w));
}

// Chooses among four wordings: with a calibration, difference or plain picture, each completed by
// the calibration's own basis text at %1; without one, the same two modes explained in sensor
// units.
void Seitenleiste::differenzZeigen() {
    const bool differenz = _studio.differenz();
    const auto& k = _studio.kalibrierung();
    _sensorwertTitel->setText(differenz ? tr("Abweichung vom Bezug") : tr("Sensorwert"));
    _temperaturTitel->setText(differenz ? tr("Temperaturänderung") : tr("Temperatur"));
    // Hiding the row through its field takes the title along, so without a calibration no empty
    // temperature line remains.
    _waermeForm->setRowVisible(_temperaturwert, k.has_value());
    if (k) {
        _erklaerung->setText(
            (differenz ? tr("Im Differenzbild zeigen die Farben die Änderung seit dem Bezug: dunkel = "
                            "gleich, rot = wärmer, blau = kälter. Die Änderung in K %1.")
                       : tr("Die Farben zeigen wärmer und kälter innerhalb des Bildes. Temperaturen %1."))
                .arg(grundlageText(*k)));
    } else if (differenz) {
        _erklaerung->setText(
            tr("Im Differenzbild zeigen die Farben die Änderung seit dem Bezug: dunkel = "
               "gleich, rot = wärmer, blau = kälter. Werte in Sensorstufen, noch nicht in °C."));
    } else {
        _erklaerung->setText(tr("Die Farben zeigen wärmer und kälter innerhalb des Bildes (0 % = kältester, "
                                "100 % = wärmster Punkt). Die Sensorwerte sind noch nicht in °C umgerechnet "
                                "(Kalibrierung offen)."));
    }
}

void Seitenleiste::zustandZeigen() {
    const QuellenZustand& z = _studio.zustand();
    _zustand->textSetzen(zustandText(z));
    _waermeForm->setRowVisible(_kennzeileWarnung, kennzeileWarnen(z, _studio.werte()));
    // Offered only while a recording is the source. In test mode it stays hidden, in addition to
    // the check made on the click itself.
    _zurueckZurKamera->setVisible(_studio.ausDatei() && !_studio.testmodus());
}

// Follows the start and end of a recording. The symbol is taken anew from the command's icon at
// the style's button size and the screen's pixel ratio, as the icon may differ between the two
// states.
void Seitenleiste::aufnahmeZeigen() {
    const bool laeuft = _befehle.aufnahmeLaeuft();
    const int groesse = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, _video);
    _videoSymbol->setPixmap(_befehle.video->icon().pixmap(QSize(groesse, groesse), devicePixelRatioF()));
    if (laeuft) {
        _videoText->setText(tr("Stopp"));
        // Fills in the time at once and starts the chain of ticks. It has to come before the
        // accessible name is put together below, which reads the label's text.
        laufzeitZeigen();
    } else {
        _videoText->setText(_befehle.video->text());
        _laufzeitTakt->stop();
    }
    _laufzeit->setVisible(laeuft);
    _roh->setEnabled(!laeuft);
    // The visible words sit in child labels and the button's own text is empty, so a screen reader
    // needs the name set explicitly.
    _video->setAccessibleName(laeuft ? _videoText->text() + QLatin1Char(' ') + _laufzeit->text()
                                     : _videoText->text());
}

// Shows the whole seconds since the start and sets the single-shot timer for the next full one. At
// 3200 ms it shows "00:03" and waits 800 ms; if that tick comes late, at 4030 ms, it shows "00:04"
// and waits 970 ms, so delays do not add up. The wait lies between 1 and 1000 ms, never 0. Without
// a valid start time it returns without setting the timer, which ends the chain.
void Seitenleiste::laufzeitZeigen() {
    const QDateTime seit = _studio.aufnahmeSeit();
    if (!seit.isValid()) {
        return;
    }
    // If the clock is set back to before the start, the difference turns negative; held at 0, it
    // shows "00:00" and keeps the wait at 1000 ms.
    const qint64 ms = std::max<qint64>(0, seit.msecsTo(_studio.wandzeit()));
    _laufzeit->setText(laufzeitText(ms / 1000));
    _laufzeitTakt->start(static_cast<int>(1000 - ms % 1000));
}

void Seitenleiste::meldungZeigen() {
    const QString text = _studio.meldung();
    _meldung->textSetzen(text);
    // Only a null text hides the label, so that the absence of a message takes no room in the
    // group.
    _meldung->setVisible(!text.isNull());
}

// The cast holds because the constructor installs this filter on widgets only. Wheel events for a
// focused control, and other kinds of event, pass on to the base class.
bool Seitenleiste::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ereignis->type() == QEvent::Wheel && !static_cast<QWidget*>(ziel)->hasFocus()) {
        // Kept from the control but left unaccepted, so that Qt hands it on to the parents and
        // the scroll area scrolls.
        ereignis->ignore();
        return true;
    }
    return QWidget::eventFilter(ziel, ereignis);
}

void Seitenleiste::einstellungenZeigen() {
    const auto alle = Palette::alle();
    // The list is held in a local so that both iterators belong to the same range. A palette that
    // is not in it gives index −1, which leaves the box without a selection.
    const auto gewaehlt = std::find(alle.begin(), alle.end(), _studio.palette());
    {
        // Setting the index emits currentIndexChanged, which would call paletteSetzen from within
        // the display of the studio's own value. The blocker silences the box until the end of
        // this block.
        const QSignalBlocker still(_palette);
        _palette->setCurrentIndex(gewaehlt == alle.end() ? -1 : int(gewaehlt - alle.begin()));
    }
    // Sets a switch to the studio's value without its signals, so that showing a setting is not
    // taken for the user changing it.
    const auto setzen = [](QAbstractButton* knopf, bool an) {
        const QSignalBlocker still(knopf);
        knopf->setChecked(an);
    };
    setzen(_strecken, _studio.strecken());
    setzen(_glatt, _studio.glatt());
    setzen(_spiegeln, _studio.spiegeln());
    setzen(_marken, _studio.marken());
    setzen(_roh, _studio.rohMitschreiben());
    // A stored 5 shows as 1 but stays 5: only a click writes the rotation.
    setzen(_drehen->button(_studio.drehung() & 3), true);
}

} // namespace glimmwarte
