#include "KameraQuelle.h"

#include "sources/Kamerasuche.h"

#include <cerrno>
#include <linux/videodev2.h>
#include <poll.h>
#include <stdexcept>

namespace glimmwarte {

using namespace std::chrono_literals;
namespace ks = kamerasuche;

namespace {

constexpr auto erstesWachen = 3s;
constexpr auto wachPeriode = 1s;
constexpr auto bildPause = 3s;   // frames missing this long while running: lost
constexpr auto startPause = 4s;  // no frame this long after a start: lost
constexpr auto aufbauPause = 5s; // at most one rebuild in this time

bool verweigert(int fehler) {
    return fehler == EACCES || fehler == EPERM;
}

v4l2_buffer mmapPuffer(std::uint32_t index = 0) {
    v4l2_buffer puffer{};
    puffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    puffer.memory = V4L2_MEMORY_MMAP;
    puffer.index = index;
    return puffer;
}

} // namespace

KameraQuelle::KameraQuelle(std::shared_ptr<Geraeteschicht> geraete, std::shared_ptr<Uhr> uhr)
    : _warteschlange(GLIMMWARTE_APP_ID ".kamera", std::move(uhr)), _geraete(std::move(geraete)) {}

KameraQuelle::~KameraQuelle() {
    if (_aktiv) {
        stoppen();
    }
}

void KameraQuelle::melde(const QuellenZustand& zustand) const {
    if (_melden) {
        _melden(zustand);
    }
}

std::function<void()> KameraQuelle::schwachAufrufen(void (KameraQuelle::*schritt)()) {
    return [schwach = weak_from_this(), schritt] {
        if (const auto selbst = schwach.lock()) {
            (selbst.get()->*schritt)();
        }
    };
}

void KameraQuelle::einreihen(void (KameraQuelle::*schritt)()) {
    _warteschlange.async(schwachAufrufen(schritt));
}

void KameraQuelle::freigabeVerweigert() {
    if (_aktiv) {
        melde(QuellenZustand::keineFreigabe());
    }
}

void KameraQuelle::starten(Liefern liefern, Melden melden) {
    const std::weak_ptr<KameraQuelle> schwach = weak_from_this();
    if (schwach.expired()) {
        throw std::logic_error("KameraQuelle muss einem std::shared_ptr gehören");
    }
    _liefern = std::move(liefern);
    _melden = std::move(melden);
    _aktiv = true;
    melde(QuellenZustand::sucht());

    const Zugriff zugriff = _geraete->zugriff();
    if (zugriff == Zugriff::verweigert) {
        melde(QuellenZustand::keineFreigabe());
        return;
    }
    // The monitor listens before the first build lists the nodes, so that a camera plugged in
    // between is seen by one or the other.
    _beobachter = _geraete->beobachten();
    if (_beobachter) {
        _beobachterQuelle = _warteschlange.lesequelle(
            _beobachter->fd(),
            [lesen = schwachAufrufen(&KameraQuelle::beobachterLesbar)](short) { lesen(); });
    }
    if (zugriff == Zugriff::erlaubt) {
        einreihen(&KameraQuelle::freigegebenAufbauen);
    } else {
        _geraete->zugriffErbitten([schwach](bool erteilt) {
            // A refusal, too, is reported from the queue, so that it cannot race with stoppen.
            if (const auto selbst = schwach.lock()) {
                selbst->einreihen(erteilt ? &KameraQuelle::freigegebenAufbauen
                                          : &KameraQuelle::freigabeVerweigert);
            }
        });
    }
    _waechter = _warteschlange.zeitgeber(_warteschlange.uhr().jetzt() + erstesWachen, wachPeriode,
                                         schwachAufrufen(&KameraQuelle::wachen));
}

void KameraQuelle::stoppen() {
    _aktiv = false;
    if (_waechter) {
        _waechter->abbrechen();
        _waechter.reset();
    }
    auto abbauen = [this] {
        if (_beobachterQuelle) {
            _beobachterQuelle->abbrechen();
            _beobachterQuelle.reset();
        }
        _beobachter.reset();
        sitzungBeenden();
    };
    // From the queue itself only when the last owner let go inside one of its tasks.
    if (_warteschlange.aufDieserSchlange()) {
        abbauen();
    } else {
        _warteschlange.sync(abbauen);
    }
}

std::vector<Videoknoten> KameraQuelle::kandidaten(Geraeteschicht& geraete) {
    // A node udev has not finished with has neither its access rights nor its ids yet, and its
    // add event is still to come. Without udev no node is ever finished, so every one counts.
    const bool nurFertige = geraete.udevLaeuft();
    std::vector<Videoknoten> liste;
    for (auto& knoten : geraete.aufzaehlen()) {
        if ((knoten.initialisiert || !nurFertige) && ks::aufnahmeknoten(knoten) && ks::waermekamera(knoten)) {
            liste.push_back(std::move(knoten));
        }
    }
    return liste;
}

void KameraQuelle::aufbauen() {
    if (!_aktiv) {
        return;
    }
    _letzterAufbau = _warteschlange.uhr().jetzt();
    sitzungBeenden();
    // Every candidate in turn: a camera that another program streams answers EBUSY only once it
    // is asked to stream, and a free second one may follow.
    Versuch bester = Versuch::fehlt;
    bool nochmal = false;
    for (const Videoknoten& knoten : kandidaten(*_geraete)) {
        const Versuch v = versuchen(knoten);
        bester = std::min(bester, v);
        nochmal = nochmal || v == Versuch::belegt || v == Versuch::gestoert;
        if (v == Versuch::laeuft) {
            break;
        }
    }
    // A session counts as started when its build ends, which may take a while on real devices.
    // A busy or failing camera counts too, so that the watchdog tries it again; one without a
    // usable mode or without access would fail the same way every time, so it does not.
    if (bester == Versuch::laeuft || nochmal) {
        _gestartet = _warteschlange.uhr().jetzt();
    } else if (bester == Versuch::ohneModus || bester == Versuch::verweigert) {
        _gestartet.reset();
    }
    switch (bester) {
    case Versuch::laeuft:
        break;
    case Versuch::ohneModus:
        melde(QuellenZustand::kameraOhneModus());
        break;
    case Versuch::verweigert:
        melde(QuellenZustand::keineFreigabe());
        break;
    case Versuch::belegt:
    case Versuch::gestoert:
    case Versuch::fehlt:
        melde(QuellenZustand::keineKamera());
        break;
    }
}

void KameraQuelle::freigegebenAufbauen() {
    _freigegeben = true;
    aufbauen();
}

void KameraQuelle::aufbauenWennFrei() {
    _aufbauGeplant = false;
    if (_freigegeben && _fd < 0) {
        aufbauen();
    }
}

KameraQuelle::Versuch KameraQuelle::versuchen(const Videoknoten& knoten) {
    const int fd = _geraete->open(knoten.knoten);
    if (fd < 0) {
        return verweigert(-fd) ? Versuch::verweigert : -fd == EBUSY ? Versuch::belegt : Versuch::fehlt;
    }
    _fd = fd;
    _knoten = knoten.knoten;
    const Versuch v = einrichten();
    if (v != Versuch::laeuft) {
        sitzungBeenden();
    } else {
        const std::lock_guard lock(_geoeffnetSperre);
        _geoeffnet = knoten;
    }
    return v;
}

KameraQuelle::Versuch KameraQuelle::einrichten() {
    v4l2_capability faehigkeiten{};
    if (ks::steuern(*_geraete, _fd, VIDIOC_QUERYCAP, &faehigkeiten) != 0 ||
        !ks::kannAufnehmen(faehigkeiten)) {
        return Versuch::fehlt;
    }
    const auto modus = ks::modusWaehlen(*_geraete, _fd);
    if (!modus) {
        // An unplugged camera lists no modes either.
        return ks::steuern(*_geraete, _fd, VIDIOC_QUERYCAP, &faehigkeiten) == -ENODEV ? Versuch::gestoert
                                                                                      : Versuch::ohneModus;
    }
    // Linux has nothing like locking the device for configuration: the format is set here,
    // before buffers are requested and streaming starts, and holds until the descriptor closes.
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = HikBild::breite;
    format.fmt.pix.height = HikBild::rohHoehe;
    format.fmt.pix.pixelformat = *modus;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    const int antwort = ks::steuern(*_geraete, _fd, VIDIOC_S_FMT, &format);
    if (antwort == -EBUSY) {
        return Versuch::belegt;
    }
    if (antwort == -ENODEV || antwort == -EIO) {
        return Versuch::gestoert;
    }
    if (antwort != 0 || !ks::formatPasst(format.fmt.pix, *modus)) {
        return Versuch::ohneModus;
    }
    _zeilenBytes = format.fmt.pix.bytesperline;

    // Short of memory, fewer buffers are tried at once, while a busy or unplugged camera is left
    // to the watchdog and the monitor.
    for (std::uint32_t anzahl = pufferAnzahl;; --anzahl) {
        const int r = streamen(anzahl);
        if (r == 0) {
            return Versuch::laeuft;
        }
        pufferFreigeben();
        if (r == -EBUSY) {
            return Versuch::belegt;
        }
        if (r != -ENOMEM) {
            return Versuch::gestoert;
        }
        if (anzahl <= mindestPuffer) {
            return Versuch::ohneModus;
        }
    }
}

int KameraQuelle::streamen(std::uint32_t anzahl) {
    v4l2_requestbuffers anfrage{};
    anfrage.count = anzahl;
    anfrage.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    anfrage.memory = V4L2_MEMORY_MMAP;
    if (const int r = ks::steuern(*_geraete, _fd, VIDIOC_REQBUFS, &anfrage); r != 0) {
        return r;
    }
    // Short of memory, the driver may give fewer buffers than asked for.
    if (anfrage.count < mindestPuffer) {
        return -ENOMEM;
    }
    for (std::uint32_t i = 0; i < anfrage.count; ++i) {
        v4l2_buffer puffer = mmapPuffer(i);
        if (const int r = ks::steuern(*_geraete, _fd, VIDIOC_QUERYBUF, &puffer); r != 0) {
            return r;
        }
        int fehler = 0;
        const void* adresse = _geraete->mmap(_fd, puffer.length, static_cast<off_t>(puffer.m.offset), fehler);
        if (!adresse) {
            return fehler != 0 ? -fehler : -EIO;
        }
        _puffer.push_back({adresse, puffer.length});
    }
    for (std::uint32_t i = 0; i < anfrage.count; ++i) {
        v4l2_buffer puffer = mmapPuffer(i);
        if (const int r = ks::steuern(*_geraete, _fd, VIDIOC_QBUF, &puffer); r != 0) {
            return r;
        }
    }
    int typ = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int r = ks::steuern(*_geraete, _fd, VIDIOC_STREAMON, &typ); r != 0) {
        return r;
    }
    const std::weak_ptr<KameraQuelle> schwach = weak_from_this();
    _geraeteQuelle = _warteschlange.lesequelle(_fd, [schwach](short ereignisse) {
        if (const auto selbst = schwach.lock()) {
            selbst->geraetLesbar(ereignisse);
        }
    });
    return 0;
}

void KameraQuelle::pufferFreigeben() {
    for (const Puffer& p : _puffer) {
        _geraete->munmap(p.adresse, p.laenge);
    }
    _puffer.clear();
    // The driver frees its buffers only once none is mapped.
    v4l2_requestbuffers frei{};
    frei.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    frei.memory = V4L2_MEMORY_MMAP;
    ks::steuern(*_geraete, _fd, VIDIOC_REQBUFS, &frei);
}

void KameraQuelle::sitzungBeenden() {
    // The descriptor source goes first: a closed or failed descriptor would wake the queue
    // over and over.
    if (_geraeteQuelle) {
        _geraeteQuelle->abbrechen();
        _geraeteQuelle.reset();
    }
    if (_fd < 0) {
        return;
    }
    int typ = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ks::steuern(*_geraete, _fd, VIDIOC_STREAMOFF, &typ);
    pufferFreigeben();
    _geraete->close(_fd);
    _fd = -1;
    _knoten.clear();
    const std::lock_guard lock(_geoeffnetSperre);
    _geoeffnet.reset();
}

std::optional<Videoknoten> KameraQuelle::geoeffnet() const {
    const std::lock_guard lock(_geoeffnetSperre);
    return _geoeffnet;
}

void KameraQuelle::getrennt() {
    sitzungBeenden();
    // Said now rather than when the watchdog notices; it or the monitor rebuilds from here.
    _meldeteLaeuft = false;
    melde(QuellenZustand::keineKamera());
}

bool KameraQuelle::zurueckgeben(const v4l2_buffer& puffer) {
    v4l2_buffer zurueck = mmapPuffer(puffer.index);
    const int r = ks::steuern(*_geraete, _fd, VIDIOC_QBUF, &zurueck);
    if (r == -ENODEV || r == -EIO) {
        getrennt();
        return false;
    }
    return true;
}

bool KameraQuelle::geraetWeg(short gemeldet) {
    const int jetzt = _geraete->poll(_fd, POLLIN);
    return jetzt < 0 || ((gemeldet | jetzt) & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

void KameraQuelle::geraetLesbar(short ereignisse) {
    if (!_aktiv || _fd < 0) {
        return;
    }
    if (geraetWeg(ereignisse)) {
        getrennt();
        return;
    }
    // Everything that is ready comes out; all but the newest go straight back, so a slow
    // pipeline drops frames instead of falling behind.
    std::optional<v4l2_buffer> neuestes;
    for (;;) {
        v4l2_buffer puffer = mmapPuffer();
        const int r = ks::steuern(*_geraete, _fd, VIDIOC_DQBUF, &puffer);
        if (r == -ENODEV || r == -EIO) {
            getrennt();
            return;
        }
        if (r != 0) {
            break; // EAGAIN: nothing more is ready
        }
        if (puffer.index >= _puffer.size()) {
            continue;
        }
        if (neuestes && !zurueckgeben(*neuestes)) {
            return;
        }
        neuestes = puffer;
    }
    if (neuestes) {
        verarbeiten(*neuestes);
        if (_fd >= 0) {
            zurueckgeben(*neuestes);
        }
    }
}

void KameraQuelle::verarbeiten(const v4l2_buffer& puffer) {
    if (puffer.flags & V4L2_BUF_FLAG_ERROR) {
        return;
    }
    const Puffer& p = _puffer[puffer.index];
    // `bytesused` bytes and never more, nor past the mapping. Too short a buffer gives no frame.
    const std::size_t laenge = std::min<std::size_t>(puffer.bytesused, p.laenge);
    const auto bild =
        HikBild::dekodieren({static_cast<const std::uint8_t*>(p.adresse), laenge}, _zeilenBytes);
    if (!bild) {
        return;
    }
    _letztesBild = _warteschlange.uhr().jetzt();
    if (!_meldeteLaeuft) {
        _meldeteLaeuft = true;
        melde(QuellenZustand::laeuft());
    }
    _liefern(*bild);
}

void KameraQuelle::beobachterLesbar() {
    if (!_aktiv || !_beobachter) {
        return;
    }
    while (auto ereignis = _beobachter->lesen()) {
        // Metadata nodes come and go with their camera; counting them would rebuild twice.
        const Videoknoten& knoten = ereignis->knoten;
        if (!ks::aufnahmeknoten(knoten)) {
            continue;
        }
        if (ereignis->aktion == "remove") {
            // Only the node in use, and only once its descriptor confirms it is gone: an idle
            // second camera, or an event that lags behind a replug, leaves the picture alone.
            if (_fd >= 0 && knoten.knoten == _knoten && geraetWeg()) {
                getrennt();
            }
        } else if (ereignis->aktion == "add" || (ereignis->aktion == "change" && ks::waermekamera(knoten))) {
            // A new node, or access granted by a rule: worth a build while nothing streams, and
            // one build for a burst of events.
            if (_fd < 0 && !_aufbauGeplant) {
                _aufbauGeplant = true;
                einreihen(&KameraQuelle::aufbauenWennFrei);
            }
        }
    }
}

void KameraQuelle::wachen() {
    if (!_aktiv) {
        return;
    }
    const Zeitpunkt jetzt = _warteschlange.uhr().jetzt();
    const bool verloren = _meldeteLaeuft ? (!_letztesBild || jetzt - *_letztesBild > bildPause)
                                         : (_gestartet && jetzt - *_gestartet > startPause);
    if (verloren && (!_letzterAufbau || jetzt - *_letzterAufbau > aufbauPause)) {
        _meldeteLaeuft = false;
        melde(QuellenZustand::sucht());
        aufbauen();
    }
}

} // namespace glimmwarte
