#include "ui/Hauptansicht.h"

#include "state/Studio.h"
#include "ui/BildAnsicht.h"
#include "ui/Farben.h"
#include "ui/Farbskala.h"
#include "ui/Seitenleiste.h"
#include "ui/Temperaturbereich.h"
#include "ui/Textfeld.h"
#include "ui/Umbruchtext.h"
#include "ui/WasserfallAnsicht.h"
#include "ui/Wiedergabeleiste.h"
#include "ui/Zustandshinweis.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace glimmwarte {

namespace {

QFrame* trennlinie(QFrame::Shape form, QWidget* eltern) {
    auto* linie = new QFrame(eltern);
    linie->setFrameShape(form);
    linie->setFrameShadow(QFrame::Plain);
    linie->setLineWidth(1);
    // One pixel across, not the frame's three: the scroll bar beside the sidebar needs the room
    // within the window's minimum width.
    if (form == QFrame::HLine) {
        linie->setFixedHeight(1);
    } else {
        linie->setFixedWidth(1);
    }
    return linie;
}

/// How long the last message stays over the picture.
constexpr int meldungDauerMs = 6000;

/// "jetzt" and "vor 10 s" over the waterfall: small white text on black at 50 %. Painted again with
/// every new line of the waterfall beneath, so laid out once.
QLabel* wasserfallMarke(const QString& text, QWidget* eltern) {
    auto* l = new Textfeld(eltern);
    l->setText(text);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 128); padding: 4px;"));
    return l;
}

} // namespace

Hauptansicht::Hauptansicht(Studio& studio, Befehle& befehle, QWidget* parent)
    : QWidget(parent), _studio(studio), _bildBereich(new QWidget(this)),
      _bild(new BildAnsicht(studio.verarbeiter(), _bildBereich)), _hinweis(new Zustandshinweis(_bildBereich)),
      _meldung(new Umbruchtext(_bildBereich)), _meldungDauer(new QTimer(_meldung)),
      _wiedergabeleiste(new Wiedergabeleiste(studio, this)), _trenner(trennlinie(QFrame::HLine, this)),
      _wasserfallBereich(new QWidget(this)),
      _wasserfall(new WasserfallAnsicht(studio.verarbeiter(), _wasserfallBereich)),
      _farbskala(new Farbskala(studio, this)), _leiste(new QScrollArea(this)),
      _seitenleiste(new Seitenleiste(studio, befehle)) {
    // The pointer sets the readout and the crosshair; a drag sets the profile line.
    QPointer<Studio> s(&studio);
    _bild->maus = [s](std::optional<Punkt> p) {
        if (s) {
            s->fadenkreuzSetzen(p);
        }
    };
    _bild->linieGezogen = [s](Linienzug linie) {
        if (s) {
            s->linieSetzen(linie);
        }
    };
    // Both live and die with this view.
    _bild->gezeigt = [skala = _farbskala](const Anzeigebild& anzeige) { skala->bereichZeigen(anzeige); };
    // While calibrating, a click picks a reference instead of starting a line.
    Temperaturbereich* temperatur = _seitenleiste->temperaturbereich();
    _bild->geklickt = [temperatur](Punkt p) { temperatur->punktGewaehlt(p); };
    connect(temperatur, &Temperaturbereich::kalibriermodusGeaendert, this, [this](bool an) {
        _bild->klickmodus = an;
        _bild->setCursor(an ? Qt::CrossCursor : Qt::ArrowCursor);
    });
    // A click into the picture gives it the focus, and with it the playback keys; the Tab chain
    // stays as it was.
    _bild->setFocusPolicy(Qt::ClickFocus);
    _wiedergabeleiste->tastenVon(_bild);

    _bildBereich->setMinimumSize(512, 384);
    _bildBereich->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* ueberBild = new QGridLayout(_bildBereich);
    ueberBild->setContentsMargins(0, 0, 0, 0);
    ueberBild->addWidget(_bild, 0, 0);
    ueberBild->addWidget(_hinweis, 0, 0, Qt::AlignCenter);
    _bild->verdecktVon(_hinweis);
    // The sidebar's message may be scrolled out of sight; the last one shows here for a while,
    // over the picture, so that it costs the window no height.
    _meldung->setObjectName(QStringLiteral("meldungUeberBild"));
    _meldung->setAlignment(Qt::AlignCenter);
    _meldung->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 8px; padding: 6px 10px;"
                       " margin: 0 24px 16px 24px;")
            .arg(Farben::grund.name(QColor::HexArgb)));
    // Only a notice: the reading under the mouse and the line's drag go on beneath it.
    _meldung->setAttribute(Qt::WA_TransparentForMouseEvents);
    _meldung->hide();
    ueberBild->addWidget(_meldung, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    _meldungDauer->setSingleShot(true);
    _meldungDauer->setInterval(meldungDauerMs);
    connect(_meldungDauer, &QTimer::timeout, _meldung, &QWidget::hide);

    _wasserfallBereich->setFixedHeight(170);
    auto* ueberWasserfall = new QGridLayout(_wasserfallBereich);
    ueberWasserfall->setContentsMargins(0, 0, 0, 0);
    ueberWasserfall->addWidget(_wasserfall, 0, 0);
    ueberWasserfall->addWidget(wasserfallMarke(tr("jetzt"), _wasserfallBereich), 0, 0,
                               Qt::AlignTop | Qt::AlignLeft);
    ueberWasserfall->addWidget(wasserfallMarke(tr("vor 10 s"), _wasserfallBereich), 0, 0,
                               Qt::AlignBottom | Qt::AlignLeft);

    auto* spalte = new QVBoxLayout;
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(_bildBereich, 1);
    spalte->addWidget(_wiedergabeleiste);
    spalte->addWidget(_trenner);
    spalte->addWidget(_wasserfallBereich);

    // The sidebar is taller than the window: it scrolls, and only vertically. Its content keeps
    // its 270 and the scroll bar, while there is one, comes beside it.
    _leiste->setWidget(_seitenleiste);
    _leiste->setWidgetResizable(true);
    _leiste->setFrameShape(QFrame::NoFrame);
    _leiste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _leiste->setFixedWidth(Seitenleiste::breite);
    _leiste->setMinimumHeight(0);
    QScrollBar* balken = _leiste->verticalScrollBar();
    connect(balken, &QScrollBar::rangeChanged, this, [this, balken](int von, int bis) {
        _leiste->setFixedWidth(Seitenleiste::breite + (bis > von ? balken->sizeHint().width() : 0));
    });

    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    zeile->addLayout(spalte, 1);
    zeile->addWidget(_farbskala);
    zeile->addWidget(trennlinie(QFrame::VLine, this));
    zeile->addWidget(_leiste);

    connect(&studio, &Studio::zustandGeaendert, this, &Hauptansicht::hinweisZeigen);
    connect(&studio, &Studio::wiedergabeGeaendert, this, &Hauptansicht::hinweisZeigen);
    connect(&studio, &Studio::wasserfallGeaendert, this, &Hauptansicht::wasserfallZeigen);
    connect(&studio, &Studio::meldungGeaendert, this, &Hauptansicht::meldungZeigen);
    connect(&studio, &Studio::quelleGeaendert, this,
            [this] { _wiedergabeleiste->setVisible(_studio.ausDatei()); });
    _wiedergabeleiste->setVisible(studio.ausDatei());
    hinweisZeigen();
    wasserfallZeigen();
}

QSize Hauptansicht::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(QSize(860, 480));
}

void Hauptansicht::meldungZeigen() {
    _meldung->textSetzen(_studio.meldung());
    _meldung->show();
    _meldung->raise();
    _meldungDauer->start();
}

void Hauptansicht::hinweisZeigen() {
    _hinweis->zeigen(_studio.zustand(), _studio.wiedergabe());
}

void Hauptansicht::wasserfallZeigen() {
    const bool an = _studio.wasserfall();
    _trenner->setVisible(an);
    _wasserfallBereich->setVisible(an);
}

} // namespace glimmwarte
