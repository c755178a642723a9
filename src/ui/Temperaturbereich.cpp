/*
 * Lets the user pair picture pixels with known temperatures and shows the calibration that
 * results. While the calibrate button is down, a click leaves a pending pixel in _gewaehlt;
 * uebernehmen() joins it with the typed value and hands both to the studio. Points and fit stay
 * with the studio, and zeigen() rebuilds rows, choices and visibility from there. It runs at the
 * end of construction, on the studio's change signal, and when the mode, the pending pixel or the
 * selected row changes. Two free functions parse a typed temperature and word a calibration's
 * basis.
 */
#include "ui/Temperaturbereich.h"

#include "output/Zahlformat.h"
#include "state/Studio.h"
#include "ui/Seitenstil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace glimmwarte {

using namespace seitenstil;

std::optional<double> gradLesen(QString text) {
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("°C"))) {
        text.chop(2);
    }
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = text.toDouble(&ok);
    return ok && std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
}

QString grundlageText(const Kalibrierung& k) {
    const QString abweichung = Zahlformat::kelvin(k.groessteAbweichung, false);
    // With a single point no deviation is named; the sentence speaks of the earlier slope instead.
    if (k.punkte.size() == 1) {
        return Temperaturbereich::tr("aus einem Bezugspunkt und der Steigung davor; gilt für Oberflächen "
                                     "mit ähnlichem Emissionsgrad");
    }
    return Temperaturbereich::tr("aus %1 Bezugspunkten, größte Abweichung %2; gilt für Oberflächen mit "
                                 "ähnlichem Emissionsgrad")
        .arg(k.punkte.size())
        .arg(abweichung);
}

Temperaturbereich::Temperaturbereich(Studio& studio, QWidget* parent)
    : QGroupBox(tr("Temperatur"), parent), _studio(studio) {
    setObjectName(QStringLiteral("temperatur"));
    auto* spalte = new QVBoxLayout(this);

    _kalibrieren = new QPushButton(tr("Kalibrieren …"), this);
    _kalibrieren->setObjectName(QStringLiteral("kalibrieren"));
    // The button's checked state is the calibrate mode itself; kalibriermodus() reads it, so there
    // is no second flag to keep in step.
    _kalibrieren->setCheckable(true);
    spalte->addWidget(_kalibrieren);
    _anleitung = nebensaechlich(new QLabel(tr("Einen Bezug bekannter Temperatur im Bild anklicken "
                                              "und seine Temperatur eingeben. Solange ruht das "
                                              "Ziehen der Profillinie."),
                                           this));
    spalte->addWidget(_anleitung);

    _eingabe = new QWidget(this);
    auto* zeile = new QHBoxLayout(_eingabe);
    zeile->setContentsMargins(0, 0, 0, 0);
    _eingabeOrt = new QLabel(_eingabe);
    zeile->addWidget(_eingabeOrt);
    _grad = new QLineEdit(_eingabe);
    _grad->setObjectName(QStringLiteral("grad"));
    _grad->setPlaceholderText(tr("°C"));
    zeile->addWidget(_grad, 1);
    auto* hinzufuegen = new QPushButton(tr("Hinzufügen"), _eingabe);
    hinzufuegen->setObjectName(QStringLiteral("hinzufuegen"));
    zeile->addWidget(hinzufuegen);
    spalte->addWidget(_eingabe);

    _punkte = new QListWidget(this);
    _punkte->setObjectName(QStringLiteral("punkte"));
    spalte->addWidget(_punkte);
    // Removing, starting over and the drift hold only once there are points.
    _verwaltung = new QWidget(this);
    auto* verwaltung = new QVBoxLayout(_verwaltung);
    verwaltung->setContentsMargins(0, 0, 0, 0);
    auto* knoepfe = new QHBoxLayout;
    _entfernen = new QPushButton(tr("Entfernen"), _verwaltung);
    _entfernen->setObjectName(QStringLiteral("entfernen"));
    _neu = new QPushButton(tr("Neu beginnen"), _verwaltung);
    _neu->setObjectName(QStringLiteral("neuBeginnen"));
    knoepfe->addWidget(_entfernen);
    knoepfe->addWidget(_neu);
    verwaltung->addLayout(knoepfe);

    auto* halt = new QHBoxLayout;
    auto* haltTitel = beschriftung(new QLabel(tr("Bezugsfläche gegen Drift"), _verwaltung));
    _bezugsflaeche = new QComboBox(_verwaltung);
    _bezugsflaeche->setObjectName(QStringLiteral("bezugsflaeche"));
    haltTitel->setBuddy(_bezugsflaeche);
    halt->addWidget(haltTitel, 1);
    halt->addWidget(_bezugsflaeche);
    verwaltung->addLayout(halt);
    spalte->addWidget(_verwaltung);

    _anpassung = beschriftung(new QLabel(this));
    _anpassung->setObjectName(QStringLiteral("anpassung"));
    spalte->addWidget(_anpassung);

    // The pending pixel is dropped on switching either way, so one picked earlier cannot be paired
    // with a value typed later. The panel is refreshed before the signal goes out, so listeners
    // find it already in the new mode.
    connect(_kalibrieren, &QPushButton::toggled, this, [this](bool an) {
        _gewaehlt.reset();
        zeigen();
        emit kalibriermodusGeaendert(an);
    });
    connect(_grad, &QLineEdit::returnPressed, this, &Temperaturbereich::uebernehmen);
    connect(hinzufuegen, &QPushButton::clicked, this, &Temperaturbereich::uebernehmen);
    connect(_entfernen, &QPushButton::clicked, this, [this] {
        // Rows are filled in the order of the studio's points, so the row number serves as the
        // point's index. Without a selection the row is -1, which must not reach the cast to an
        // unsigned type.
        if (_punkte->currentRow() >= 0) {
            _studio.bezugspunktEntfernen(static_cast<std::size_t>(_punkte->currentRow()));
        }
    });
    connect(_neu, &QPushButton::clicked, &_studio, &Studio::kalibrierungNeuBeginnen);
    // Selecting a row rebuilds the list it belongs to; this does not recurse because zeigen()
    // blocks the list's signals meanwhile.
    connect(_punkte, &QListWidget::currentRowChanged, this, [this] { zeigen(); });
    // activated comes only from the user's choice, not from the refilling in zeigen(). Entry 0 is
    // "keine" and shifts the points by one: entry 2, "Punkt 2", passes index 1.
    connect(_bezugsflaeche, &QComboBox::activated, this, [this](int index) {
        _studio.bezugsflaecheWaehlen(
            index > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index - 1)) : std::nullopt);
    });
    connect(&studio, &Studio::kalibrierungGeaendert, this, &Temperaturbereich::zeigen);
    zeigen();
}

bool Temperaturbereich::kalibriermodus() const {
    return _kalibrieren->isChecked();
}

// A further click before the value is entered replaces the pending pixel. Text left in the field
// is selected, so that typing overwrites it.
void Temperaturbereich::punktGewaehlt(Punkt p) {
    if (!kalibriermodus()) {
        return;
    }
    _gewaehlt = p;
    _eingabeOrt->setText(tr("Bei %1, %2:").arg(p.x).arg(p.y));
    zeigen();
    _grad->setFocus();
    _grad->selectAll();
}

// Reached by the return key and by the button alike. Unreadable text, or a point the studio does
// not accept, leaves the pixel and the text in place for another try.
void Temperaturbereich::uebernehmen() {
    if (!_gewaehlt) {
        return;
    }
    const std::optional<double> grad = gradLesen(_grad->text());
    if (!grad) {
        _studio.melden(
            tr("„%1“ ist keine Temperatur. Bitte eine Zahl in °C eingeben, etwa 36,6.").arg(_grad->text()));
        return;
    }
    if (_studio.bezugspunktHinzufuegen(*_gewaehlt, *grad)) {
        // A refresh triggered during the studio call would still have seen the pending pixel, so
        // the input row is hidden by a refresh of its own after the reset.
        _gewaehlt.reset();
        _grad->clear();
        zeigen();
    }
}

// Safe to repeat at any time, since the lists are emptied and refilled; the only thing carried
// over from the old display is the selected row.
void Temperaturbereich::zeigen() {
    const auto& k = _studio.kalibrierung();
    const auto& punkte = _studio.bezugspunkte();
    // Read before the list is cleared, which loses the selection.
    const int gewaehlt = _punkte->currentRow();
    {
        const QSignalBlocker still(_punkte);
        _punkte->clear();
        for (std::size_t i = 0; i < punkte.size(); ++i) {
            QString zeile = tr("%1. Rohwert %2 → %3")
                                .arg(i + 1)
                                .arg(Zahlformat::zahl(punkte[i].roh, 1), Zahlformat::grad(punkte[i].grad));
            // An empty bezugsflaeche compares unequal to every index, so no row is marked when
            // none is chosen.
            if (k && k->bezugsflaeche == i) {
                zeile += tr(" (Bezugsfläche)");
            }
            _punkte->addItem(zeile);
        }
        // The row number is kept, not the point: after removing row 1 of three, row 1 is the
        // former third point. After removing row 2, the last one, nothing is selected.
        _punkte->setCurrentRow(gewaehlt < _punkte->count() ? gewaehlt : -1);
    }
    {
        const QSignalBlocker still(_bezugsflaeche);
        _bezugsflaeche->clear();
        _bezugsflaeche->addItem(tr("keine"));
        if (k) {
            for (std::size_t i = 0; i < k->punkte.size(); ++i) {
                _bezugsflaeche->addItem(tr("Punkt %1").arg(i + 1));
            }
            // The reverse of the shift used when the user chooses: no point gives entry 0, index 1
            // gives entry 2. Without a calibration only "keine" is listed and the box is disabled.
            _bezugsflaeche->setCurrentIndex(k->bezugsflaeche ? static_cast<int>(*k->bezugsflaeche) + 1 : 0);
        }
    }
    _bezugsflaeche->setEnabled(k.has_value());
    // Set here because the blocked list announces no change of row during the rebuild.
    _entfernen->setEnabled(_punkte->currentRow() >= 0);
    _anleitung->setVisible(kalibriermodus());
    _eingabe->setVisible(kalibriermodus() && _gewaehlt.has_value());
    _punkte->setVisible(!punkte.empty());
    // As high as its rows, up to five; more scroll.
    const int zeilen = std::min(5, std::max(1, _punkte->count()));
    // sizeHintForRow gives -1 for an empty list, hence the lower bound of 1. Seven rows of 20
    // pixels with a frame of 1 give 5 * 20 + 2 = 102 pixels.
    _punkte->setFixedHeight(zeilen * std::max(1, _punkte->sizeHintForRow(0)) + 2 * _punkte->frameWidth());
    _verwaltung->setVisible(!punkte.empty());
    if (k) {
        // The sign is a text of its own and the offset follows as an absolute value, so a negative
        // offset reads "− 3" and not "+ -3". The slope gets four significant digits rather than
        // fixed decimals, so a small one such as 0.034567 still shows as 0.03457.
        _anpassung->setText(tr("T = %1 · Rohwert %2 %3 °C; größte Abweichung %4")
                                .arg(Zahlformat::sprache().toString(k->a, 'g', 4),
                                     k->b < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                                     Zahlformat::zahl(std::abs(k->b), 2),
                                     Zahlformat::kelvin(k->groessteAbweichung, false)));
    } else {
        _anpassung->setText(tr("Nicht kalibriert: die Werte sind Sensorstufen."));
    }
}

} // namespace glimmwarte
