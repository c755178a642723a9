// The studio's sources: the camera, the recordings it plays, their playback and the list of
// the last ones opened.
#include "state/Studio.h"

#include "output/Aufnahmeuhr.h"
#include "sources/DateiQuelle.h"
#include "state/Pfade.h"

#include <QFileInfo>
#include <QPointer>

namespace glimmwarte {

void Studio::schleifeSetzen(bool an) {
    if (an == _schleife) {
        return;
    }
    _schleife = an;
    if (_datei) {
        _datei->schleife(an);
    }
    emit schleifeGeaendert();
}

void Studio::wiedergabeUmschalten() {
    if (!_datei) {
        return;
    }
    // The source's own state knows of a pause taken already, before its report arrives.
    if (_datei->zustand().art() == Abspielzustand::Art::spielt) {
        _datei->pausieren();
    } else {
        _datei->fortsetzen();
    }
}

void Studio::bildSchritt(std::int64_t bilder) {
    if (_datei) {
        _datei->schritt(bilder);
    }
}

void Studio::bildSpringen(std::int64_t bild) {
    if (_datei) {
        _datei->springen(bild);
    }
}

bool Studio::haeltBild() const {
    return _datei && Abspielzustand::haelt(_datei->zustand().art());
}

void Studio::fadenkreuzSetzen(std::optional<Punkt> p) {
    mausPunktSetzen(p);
    _verarbeiter->fadenkreuz(p);
    // Only the tone draws the crosshair.
    if (_ton && haeltBild()) {
        _verarbeiter->nochmal();
    }
}

void Studio::linieSetzen(Linienzug linie) {
    _verarbeiter->linie(linie);
    if (_wasserfall && haeltBild()) {
        _verarbeiter->nochmal();
    }
}

void Studio::starten(const QString& datei) {
    const auto it = _umgebung.find(QStringLiteral("GLIMMWARTE_QUELLE"));
    const bool spielt =
        !datei.isEmpty()
            ? oeffnen(datei)
            : it != _umgebung.end() && quelleWechseln(std::make_shared<DateiQuelle>(alsPfad(it->second)));
    if (!spielt && _testmodus) {
        zustandSetzen(QuellenZustand::keineKamera());
    } else if (!spielt) {
        quelleEinsetzen(_kamera(), false);
    }
    _takt = std::make_unique<QTimer>();
    _takt->setInterval(250);
    connect(_takt.get(), &QTimer::timeout, this, &Studio::zahlenAuffrischen);
    _takt->start();
}

bool Studio::quelleWechseln(std::shared_ptr<DateiQuelle> datei) {
    const Abspielzustand geprueft = datei->pruefen();
    if (const auto& fehler = geprueft.fehler()) {
        melden(dateifehlerText(datei->url(), *fehler));
        return false;
    }
    wiedergabeBeobachten(datei);
    quelleEinsetzen(datei, true);
    _datei = datei;
    dateiKalibrierungLesen(datei->url());
    wiedergabeSetzen({0, datei->bilder(), Abspielzustand::Art::spielt});
    return true;
}

bool Studio::oeffnen(const QString& pfad) {
    const QString voll = QFileInfo(pfad).absoluteFilePath();
    QStringList liste = _zuletzt;
    liste.removeAll(voll);
    const bool spielt = quelleWechseln(std::make_shared<DateiQuelle>(alsPfad(voll)));
    if (spielt) {
        liste.prepend(voll);
    } else if (QFileInfo::exists(voll)) {
        // Unreadable or broken now, perhaps not for long: it keeps its place.
        return false;
    }
    zuletztSetzen(liste.mid(0, zuletztAnzahl));
    return spielt;
}

bool Studio::vonAussenOeffnen(const QString& pfad) {
    if (_aufnahme) {
        melden(tr("%1 wird nicht geöffnet, solange ein Video aufgenommen wird.")
                   .arg(QFileInfo(pfad).fileName()));
        return false;
    }
    return oeffnen(pfad);
}

void Studio::wiedergabeBeobachten(const std::shared_ptr<DateiQuelle>& datei) {
    datei->schleife(_schleife);
    QPointer<Studio> selbst(this);
    datei->beobachten(
        [selbst, posten = _posten, verarbeiter = _verarbeiter, uhr = _aufnahmeuhr,
         quelle = std::weak_ptr<DateiQuelle>(datei)](const Wiedergabestand& stand, bool gesprungen) {
            // On the source's queue, before the frame: after a jump the tools start anew with it, and
            // the recording's clock stands while a frame is held, so that the video has no gap.
            if (gesprungen) {
                verarbeiter->zuruecksetzen();
            }
            if (stand.haelt()) {
                uhr->anhalten();
            } else {
                uhr->weiter();
            }
            posten([selbst, stand, quelle] {
                Studio* studio = selbst.data();
                if (studio && studio->_datei && studio->_datei == quelle.lock()) {
                    studio->wiedergabeSetzen(stand);
                }
            });
        });
}

void Studio::wiedergabeSetzen(const Wiedergabestand& stand) {
    if (stand == _wiedergabe) {
        return;
    }
    _wiedergabe = stand;
    emit wiedergabeGeaendert();
}

QString Studio::dateifehlerText(const std::filesystem::path& pfad, const Dateifehler& fehler) {
    const QString name = QFile::decodeName(pfad.filename().empty() ? pfad.c_str() : pfad.filename().c_str());
    switch (fehler.art) {
    case Dateifehler::Art::fehlt:
        return tr("%1 gibt es nicht").arg(name);
    case Dateifehler::Art::leer:
        return tr("%1 ist leer").arg(name);
    case Dateifehler::Art::keinGanzesBild:
        return tr("%1 enthält kein ganzes Bild").arg(name);
    case Dateifehler::Art::keineDatei:
        return tr("%1 ist nicht lesbar: %2").arg(name, tr("keine gewöhnliche Datei"));
    case Dateifehler::Art::unlesbar:
        break;
    }
    return tr("%1 ist nicht lesbar: %2")
        .arg(name, QString::fromLocal8Bit(std::generic_category().message(fehler.fehlernummer)));
}

void Studio::quelleEinsetzen(std::shared_ptr<Bildquelle> neu, bool datei) {
    if (_quelle) {
        _quelle->stoppen();
    }
    // The stopped source reports nothing more; whatever comes next plays.
    _datei.reset();
    _aufnahmeuhr->weiter();
    wiedergabeSetzen({});
    _quelle = std::move(neu);
    _ausDatei = datei;
    // The camera's key is known once it streams.
    _kamerakennung.clear();
    emit quelleGeaendert();
    // Frames go straight to the pipeline on the source's queue; states reach the studio only on
    // the main thread, and only while it exists.
    QPointer<Studio> selbst(this);
    _quelle->starten([verarbeiter = _verarbeiter](const HikBild& bild) { verarbeiter->verarbeiten(bild); },
                     [selbst, posten = _posten](const QuellenZustand& zustand) {
                         posten([selbst, zustand] {
                             if (Studio* studio = selbst.data()) {
                                 studio->zustandSetzen(zustand);
                             }
                         });
                     });
}

void Studio::zurKamera() {
    if (_testmodus) {
        return;
    }
    quelleEinsetzen(_kamera(), false);
}

void Studio::zuletztSetzen(QStringList liste) {
    if (liste == _zuletzt) {
        return;
    }
    _zuletzt = std::move(liste);
    _einstellungen.zuletztSpeichern(_zuletzt);
    emit zuletztGeaendert();
}

} // namespace glimmwarte
