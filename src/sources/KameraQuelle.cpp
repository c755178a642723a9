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

    switch (_geraete->zugriff()) {
    case Zugriff::erlaubt:
        einreihen(&KameraQuelle::aufbauen);
        break;
    case Zugriff::unbestimmt:
        _geraete->zugriffErbitten([schwach](bool erteilt) {
            // A refusal, too, is reported from the queue, so that it cannot race with stoppen.
            if (const auto selbst = schwach.lock()) {
                selbst->einreihen(erteilt ? &KameraQuelle::aufbauen : &KameraQuelle::freigabeVerweigert);
            }
        });
        break;
    case Zugriff::verweigert:
        melde(QuellenZustand::keineFreigabe());
        return;
    }

    _beobachter = _geraete->beobachten();
    if (_beobachter) {
        _beobachterQuelle = _warteschlange.lesequelle(
            _beobachter->fd(),
            [lesen = schwachAufrufen(&KameraQuelle::beobachterLesbar)](short) { lesen(); });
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

KameraQuelle::Fund KameraQuelle::findeGeraet(Geraeteschicht& geraete) {
    Fund fund;
    for (auto& knoten : geraete.aufzaehlen()) {
        if (!ks::aufnahmeknoten(knoten) || !ks::waermekamera(knoten)) {
            continue;
        }
        const int fd = geraete.open(knoten.knoten);
        if (fd < 0) {
            if (fund.fehler == 0) {
                fund.fehler = -fd;
            }
            continue;
        }
        v4l2_capability faehigkeiten{};
        if (ks::steuern(geraete, fd, VIDIOC_QUERYCAP, &faehigkeiten) != 0 ||
            !ks::kannAufnehmen(faehigkeiten)) {
            geraete.close(fd);
            continue;
        }
        fund.knoten = std::move(knoten);
        fund.fd = fd;
        return fund;
    }
    return fund;
}

void KameraQuelle::aufbauen() {
    if (!_aktiv) {
        return;
    }
    _letzterAufbau = _warteschlange.uhr().jetzt();
    sitzungBeenden();
    // A session counts as started when its build ends, which may take a while on real devices.
    const auto gestartet = [this] { _gestartet = _warteschlange.uhr().jetzt(); };

    const Fund fund = findeGeraet(*_geraete);
    if (!fund.knoten) {
        if (fund.fehler == EBUSY) {
            // Another program holds the camera: try again when the watchdog says so.
            gestartet();
        }
        melde(verweigert(fund.fehler) ? QuellenZustand::keineFreigabe() : QuellenZustand::keineKamera());
        return;
    }
    _fd = fund.fd;

    const auto modus = ks::modusWaehlen(*_geraete, _fd);
    if (!modus) {
        sitzungBeenden();
        melde(QuellenZustand::kameraOhneModus());
        return;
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
    if (antwort == -EBUSY || antwort == -ENODEV || antwort == -EIO) {
        sitzungBeenden();
        if (antwort == -EBUSY) {
            gestartet();
        }
        melde(QuellenZustand::keineKamera());
        return;
    }
    const auto& pix = format.fmt.pix;
    if (antwort != 0 || pix.width != HikBild::breite || pix.height != HikBild::rohHoehe ||
        pix.pixelformat != *modus || pix.bytesperline < HikBild::zeilenBytes) {
        sitzungBeenden();
        melde(QuellenZustand::kameraOhneModus());
        return;
    }
    _zeilenBytes = pix.bytesperline;

    if (!streamen()) {
        // Busy, unplugged while building, or out of buffers: the watchdog tries again.
        sitzungBeenden();
        gestartet();
        melde(QuellenZustand::keineKamera());
        return;
    }
    gestartet();
}

bool KameraQuelle::streamen() {
    v4l2_requestbuffers anfrage{};
    anfrage.count = pufferAnzahl;
    anfrage.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    anfrage.memory = V4L2_MEMORY_MMAP;
    if (ks::steuern(*_geraete, _fd, VIDIOC_REQBUFS, &anfrage) != 0 || anfrage.count < 1) {
        return false;
    }
    for (std::uint32_t i = 0; i < anfrage.count; ++i) {
        v4l2_buffer puffer = mmapPuffer(i);
        if (ks::steuern(*_geraete, _fd, VIDIOC_QUERYBUF, &puffer) != 0) {
            return false;
        }
        const void* adresse = _geraete->mmap(_fd, puffer.length, static_cast<off_t>(puffer.m.offset));
        if (!adresse) {
            return false;
        }
        _puffer.push_back({adresse, puffer.length});
    }
    for (std::uint32_t i = 0; i < anfrage.count; ++i) {
        v4l2_buffer puffer = mmapPuffer(i);
        if (ks::steuern(*_geraete, _fd, VIDIOC_QBUF, &puffer) != 0) {
            return false;
        }
    }
    int typ = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (ks::steuern(*_geraete, _fd, VIDIOC_STREAMON, &typ) != 0) {
        return false;
    }
    const std::weak_ptr<KameraQuelle> schwach = weak_from_this();
    _geraeteQuelle = _warteschlange.lesequelle(_fd, [schwach](short ereignisse) {
        if (const auto selbst = schwach.lock()) {
            selbst->geraetLesbar(ereignisse);
        }
    });
    return true;
}

void KameraQuelle::sitzungBeenden() {
    // The descriptor source goes first: a closed or failed descriptor would wake the queue
    // over and over.
    if (_geraeteQuelle) {
        _geraeteQuelle->abbrechen();
        _geraeteQuelle.reset();
    }
    if (_fd >= 0) {
        int typ = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        ks::steuern(*_geraete, _fd, VIDIOC_STREAMOFF, &typ);
    }
    for (const Puffer& p : _puffer) {
        _geraete->munmap(p.adresse, p.laenge);
    }
    _puffer.clear();
    if (_fd >= 0) {
        _geraete->close(_fd);
        _fd = -1;
    }
}

bool KameraQuelle::zurueckgeben(const v4l2_buffer& puffer) {
    v4l2_buffer zurueck = mmapPuffer(puffer.index);
    const int r = ks::steuern(*_geraete, _fd, VIDIOC_QBUF, &zurueck);
    if (r == -ENODEV || r == -EIO) {
        sitzungBeenden();
        return false;
    }
    return true;
}

void KameraQuelle::geraetLesbar(short ereignisse) {
    if (!_aktiv || _fd < 0) {
        return;
    }
    const int jetzt = _geraete->poll(_fd, POLLIN);
    if (jetzt < 0 || ((ereignisse | jetzt) & (POLLERR | POLLHUP | POLLNVAL))) {
        // Unplugged or broken: the remove event or the watchdog takes it from here.
        sitzungBeenden();
        return;
    }
    // Everything that is ready comes out; all but the newest go straight back, so a slow
    // pipeline drops frames instead of falling behind.
    std::optional<v4l2_buffer> neuestes;
    for (;;) {
        v4l2_buffer puffer = mmapPuffer();
        const int r = ks::steuern(*_geraete, _fd, VIDIOC_DQBUF, &puffer);
        if (r == -ENODEV || r == -EIO) {
            sitzungBeenden();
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
        if (!ks::aufnahmeknoten(ereignis->knoten)) {
            continue;
        }
        if (ereignis->aktion == "add") {
            einreihen(&KameraQuelle::aufbauen);
        } else if (ereignis->aktion == "remove" && ks::vomHersteller(ereignis->knoten)) {
            sitzungBeenden();
            _meldeteLaeuft = false;
            melde(QuellenZustand::keineKamera());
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
