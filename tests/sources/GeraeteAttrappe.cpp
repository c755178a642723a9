/*
 * Plays a machine's video devices in memory, with real eventfds as descriptors so that callers can
 * poll them. A buffer index travels in a circle: VIDIOC_QBUF puts it in `eingereiht`, `bildSenden`
 * fills the buffer and moves it to `fertig`, and VIDIOC_DQBUF hands it back. The device side
 * returns failures as negative errnos, while the test side changes nodes and sends udev events to
 * the monitors. One non-recursive mutex guards the shared state, so methods ending in `Locked`
 * expect it held, and changes wake `warteBis` through `_geaendert`.
 */
#include "GeraeteAttrappe.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace glimmwarte::test {

namespace {

// Offsets are tokens for a buffer index, not positions in one memory block: buffer 2 gets
// 0x200000, and `mmap` divides that by this distance to find index 2 again.
constexpr off_t pufferAbstand = 0x100000;

// Makes an eventfd readable by adding 1 to its counter, or unreadable by a read that resets the
// counter to 0. Callers call it on a change of state only, so the counter stays at 0 or 1.
void setzen(int fd, bool lesbar) {
    std::uint64_t wert = 1;
    if (lesbar) {
        [[maybe_unused]] auto n = ::write(fd, &wert, sizeof wert);
    } else {
        [[maybe_unused]] auto n = ::read(fd, &wert, sizeof wert);
    }
}

} // namespace

// A udev monitor with its own event queue, whose eventfd is readable while events wait. It
// registers in `beobachten` and removes itself when destroyed, so it must not outlive the attrappe
// it refers to.
class GeraeteAttrappe::Beobachter final : public Geraetebeobachter {
public:
    explicit Beobachter(GeraeteAttrappe& attrappe)
        : _attrappe(attrappe), _fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Beobachter() override {
        {
            // Leaving the set under the lock ensures that no sender can still write to the
            // descriptor when it is closed below.
            std::lock_guard lock(_attrappe._sperre);
            _attrappe._beobachter.erase(this);
            _attrappe._geaendert.notify_all();
        }
        ::close(_fd);
    }
    int fd() const override { return _fd; }
    std::optional<Geraeteereignis> lesen() override {
        std::lock_guard lock(_attrappe._sperre);
        // Notifying before the change is enough: a waiter needs the lock to check its condition,
        // so it sees the queue as this call leaves it.
        _attrappe._geaendert.notify_all();
        if (_wartend.empty()) {
            return std::nullopt;
        }
        auto e = std::move(_wartend.front());
        _wartend.pop_front();
        // With two events waiting, the first read leaves the descriptor readable and the second
        // clears it, so a caller that reads one event per wakeup misses none.
        if (_wartend.empty()) {
            setzen(_fd, false);
        }
        return e;
    }
    // With the attrappe's lock held.
    void schicken(Geraeteereignis e) {
        if (_wartend.empty()) {
            setzen(_fd, true);
        }
        _wartend.push_back(std::move(e));
    }
    std::size_t wartend() const { return _wartend.size(); }

private:
    GeraeteAttrappe& _attrappe;
    int _fd;
    std::deque<Geraeteereignis> _wartend;
};

GeraeteAttrappe::GeraeteAttrappe(std::vector<FalscherKnoten> knoten) : _knoten(std::move(knoten)) {}

// Closes descriptors the user of the layer left open. Buffers still mapped are freed with
// `_abbildungen`, so their addresses become invalid here.
GeraeteAttrappe::~GeraeteAttrappe() {
    for (auto& [fd, offen] : _offen) {
        ::close(fd);
    }
}

Zugriff GeraeteAttrappe::zugriff() {
    std::lock_guard lock(_sperre);
    return _zugriff;
}

// Keeps the callback until `zugriffBeantworten`; nothing is answered here. A second request
// replaces a callback still pending, which is then never called.
void GeraeteAttrappe::zugriffErbitten(std::function<void(bool)> antwort) {
    std::lock_guard lock(_sperre);
    _antwort = std::move(antwort);
    _geaendert.notify_all();
}

void GeraeteAttrappe::zugriffSetzen(Zugriff z) {
    std::lock_guard lock(_sperre);
    _zugriff = z;
}

void GeraeteAttrappe::zugriffBeantworten(bool erteilt) {
    std::function<void(bool)> antwort;
    {
        std::lock_guard lock(_sperre);
        // Taking the callback out means that it runs at most once. It is called after the lock is
        // released, so it may call this object again, and it then already finds the new
        // `_zugriff`.
        antwort = std::exchange(_antwort, nullptr);
        _zugriff = erteilt ? Zugriff::erlaubt : Zugriff::verweigert;
    }
    if (antwort) {
        antwort(erteilt);
    }
}

std::vector<Videoknoten> GeraeteAttrappe::aufzaehlen() {
    std::lock_guard lock(_sperre);
    ++_aufzaehlungen;
    _geaendert.notify_all();
    std::vector<Videoknoten> liste;
    for (const auto& k : _knoten) {
        liste.push_back(k.udev);
        // Only the copy is changed: without udev each node is listed as uninitialised, while its
        // own record keeps its value.
        liste.back().initialisiert = _udevLaeuft && k.udev.initialisiert;
    }
    std::stable_sort(liste.begin(), liste.end(),
                     [](const auto& a, const auto& b) { return a.minor < b.minor; });
    return liste;
}

bool GeraeteAttrappe::udevLaeuft() {
    std::lock_guard lock(_sperre);
    return _udevLaeuft;
}

void GeraeteAttrappe::ohneUdev() {
    std::lock_guard lock(_sperre);
    _udevLaeuft = false;
}

std::unique_ptr<Geraetebeobachter> GeraeteAttrappe::beobachten() {
    // Runs without the lock, so the hook may plug or unplug nodes. Events it causes do not reach
    // the new monitor, which is registered further down.
    if (beimBeobachten) {
        beimBeobachten();
    }
    auto b = std::make_unique<Beobachter>(*this);
    std::lock_guard lock(_sperre);
    _beobachter.insert(b.get());
    _geaendert.notify_all();
    return b;
}

// Needs the lock held. The pointer leads into the vector `_knoten`, so it is invalid once a node
// is added or erased.
FalscherKnoten* GeraeteAttrappe::knotenFuer(const std::string& sysname) {
    const auto it = std::find_if(_knoten.begin(), _knoten.end(),
                                 [&](const auto& k) { return k.udev.sysname == sysname; });
    return it == _knoten.end() ? nullptr : &*it;
}

int GeraeteAttrappe::open(const std::string& pfad) {
    std::lock_guard lock(_sperre);
    const auto it =
        std::find_if(_knoten.begin(), _knoten.end(), [&](const auto& k) { return k.udev.knoten == pfad; });
    if (it == _knoten.end()) {
        return -ENOENT;
    }
    // A refused open creates no descriptor and does not count in `_oeffnungen`, so a test can tell
    // attempts that failed from those that worked.
    if (it->oeffnenFehler != 0) {
        return -it->oeffnenFehler;
    }
    // The counter starts at 0, so the descriptor is not readable, which matches `signal` being
    // false in a new `Offen`.
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    Offen offen;
    offen.fd = fd;
    offen.sysname = it->udev.sysname;
    _offen.emplace(fd, std::move(offen));
    ++_oeffnungen;
    _geoeffnet.push_back(pfad);
    _geaendert.notify_all();
    return fd;
}

// Needs the lock held. It also wakes waiters, on a miss too, so the calls that look up a
// descriptor here need no notification of their own.
GeraeteAttrappe::Offen* GeraeteAttrappe::offenFuer(int fd) {
    _geaendert.notify_all();
    const auto it = _offen.find(fd);
    if (it == _offen.end()) {
        ++_fehlgriffe;
        return nullptr;
    }
    return &it->second;
}

int GeraeteAttrappe::close(int fd) {
    std::lock_guard lock(_sperre);
    if (!offenFuer(fd)) {
        return -EBADF;
    }
    ::close(fd);
    _offen.erase(fd); // mapped buffers live on until they are unmapped, as in the kernel
    return 0;
}

// Brings the eventfd in line with the queue. An unplugged node stays readable for good, so a
// caller waiting on it wakes up and finds the error. `signal` remembers the last state, so three
// filled buffers still mean one write and one read clears it.
void GeraeteAttrappe::signalisieren(Offen& offen) {
    const bool lesbar = offen.abgezogen || !offen.fertig.empty();
    if (lesbar != offen.signal) {
        setzen(offen.fd, lesbar);
        offen.signal = lesbar;
    }
}

int GeraeteAttrappe::ioctl(int fd, unsigned long anfrage, void* argument) {
    std::lock_guard lock(_sperre);
    Offen* gefunden = offenFuer(fd);
    if (!gefunden) {
        return -EBADF;
    }
    Offen& offen = *gefunden;
    FalscherKnoten* knoten = knotenFuer(offen.sysname);
    // Both checks are needed: after the node is plugged in again under the same sysname a record
    // exists, but the old descriptor must stay dead.
    if (offen.abgezogen || !knoten) {
        return -ENODEV;
    }
    const int r = ioctlLocked(offen, knoten, anfrage, argument);
    // Done for every request in one place, since VIDIOC_DQBUF, VIDIOC_STREAMOFF and VIDIOC_REQBUFS
    // can each empty `fertig`. It uses just `offen`, because `knoten` may have been erased during
    // the call.
    signalisieren(offen);
    return r;
}

// Needs the lock held and an `argument` that points to the structure belonging to `anfrage`.
// Requests it does not know give -ENOTTY.
int GeraeteAttrappe::ioctlLocked(Offen& offen, FalscherKnoten* knoten, unsigned long anfrage,
                                 void* argument) {
    auto formatFuer = [&](std::uint32_t pixelformat) -> const FalschesFormat* {
        for (const auto& f : knoten->formate) {
            if (f.pixelformat == pixelformat) {
                return &f;
            }
        }
        return nullptr;
    };
    switch (anfrage) {
    case VIDIOC_QUERYCAP: {
        auto* cap = static_cast<v4l2_capability*>(argument);
        *cap = {};
        std::strncpy(reinterpret_cast<char*>(cap->driver), "uvcvideo", sizeof cap->driver - 1);
        std::strncpy(reinterpret_cast<char*>(cap->card), knoten->udev.name.c_str(), sizeof cap->card - 1);
        cap->capabilities = knoten->capabilities;
        cap->device_caps = knoten->deviceCaps;
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        if (knoten->abziehenBeimFormat) {
            // This erases the node `knoten` points to, so the pointer must not be used afterwards.
            // The entry in `_offen` survives, marked as unplugged.
            abziehenLocked(offen.sysname, Abzug::mitEreignis);
            return -ENODEV;
        }
        auto* f = static_cast<v4l2_fmtdesc*>(argument);
        // The caller counts `index` up from 0 until it gets EINVAL, which is how the list ends; a
        // node without formats gives it at once.
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= knoten->formate.size()) {
            return -EINVAL;
        }
        f->pixelformat = knoten->formate[f->index].pixelformat;
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto* g = static_cast<v4l2_frmsizeenum*>(argument);
        const FalschesFormat* f = formatFuer(g->pixel_format);
        if (!f) {
            return -EINVAL;
        }
        // A range is a single answer at index 0, and it takes precedence over any discrete sizes
        // in the same format.
        if (f->stufen) {
            if (g->index != 0) {
                return -EINVAL;
            }
            g->type = f->stetig ? V4L2_FRMSIZE_TYPE_CONTINUOUS : V4L2_FRMSIZE_TYPE_STEPWISE;
            g->stepwise = *f->stufen;
            return 0;
        }
        if (g->index >= f->groessen.size()) {
            return -EINVAL;
        }
        g->type = V4L2_FRMSIZE_TYPE_DISCRETE;
        g->discrete.width = f->groessen[g->index].first;
        g->discrete.height = f->groessen[g->index].second;
        return 0;
    }
    case VIDIOC_S_FMT: {
        auto* f = static_cast<v4l2_format*>(argument);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || knoten->formate.empty()) {
            return -EINVAL;
        }
        if (knoten->belegt || offen.streamt) {
            return -EBUSY;
        }
        // Like a driver, it never refuses: it falls back to a mode it has.
        auto& pix = f->fmt.pix;
        const FalschesFormat* format = formatFuer(pix.pixelformat);
        if (!format) {
            format = &knoten->formate.front();
        }
        const bool hatGroesse =
            std::count(format->groessen.begin(), format->groessen.end(),
                       std::pair<std::uint32_t, std::uint32_t>{pix.width, pix.height}) > 0;
        // A discrete format replaces a size it lacks by its first one: with 256 × 192 and 256 ×
        // 196 listed, a request for 300 × 200 becomes 256 × 192. A range keeps the requested size
        // unchecked.
        if (!hatGroesse && !format->stufen && !format->groessen.empty()) {
            pix.width = format->groessen.front().first;
            pix.height = format->groessen.front().second;
        }
        pix.pixelformat = format->pixelformat;
        pix.field = V4L2_FIELD_NONE;
        // At least two bytes per pixel, though the node may ask for more. With the defaults of 512
        // and 196, 256 × 192 gives a stride of 512 and 512 × 196 = 100352 bytes, while 640 × 480
        // gives 1280 and 614400.
        pix.bytesperline = std::max(knoten->zeilenBytes, pix.width * 2);
        pix.sizeimage = pix.bytesperline * std::max(knoten->zeilen, pix.height);
        // Runs last so that a test can override any value computed above; the changed answer is
        // also what later buffers are sized by. The lock is held, so the function must not call
        // this object.
        if (knoten->formatAendern) {
            knoten->formatAendern(pix);
        }
        offen.format = pix;
        return 0;
    }
    case VIDIOC_REQBUFS: {
        auto* r = static_cast<v4l2_requestbuffers*>(argument);
        if (r->memory != V4L2_MEMORY_MMAP || r->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
            return -EINVAL;
        }
        if (knoten->belegt || knoten->belegtBei == VIDIOC_REQBUFS || offen.streamt) {
            return -EBUSY;
        }
        if (abgebildet(offen) > 0) {
            return -EBUSY; // buffers still mapped cannot be freed
        }
        // A count of 0 frees the buffers and therefore passes even when no memory is left.
        if (r->count > 0 && knoten->pufferSpeicher == 0) {
            return -ENOMEM;
        }
        offen.puffer.clear();
        offen.eingereiht.clear();
        offen.fertig.clear();
        // The caller has to read the count back: asking for 4 with room for 2 succeeds and gives
        // 2.
        r->count = std::min(r->count, knoten->pufferSpeicher);
        for (std::uint32_t i = 0; i < r->count; ++i) {
            auto s = std::make_shared<Speicher>();
            // At least one byte, even before a format is set, so that each buffer has an address
            // of its own to serve as key in `_abbildungen`.
            s->bytes.assign(std::max<std::uint32_t>(offen.format.sizeimage, 1), 0);
            offen.puffer.push_back(std::move(s));
        }
        return 0;
    }
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF: {
        auto* b = static_cast<v4l2_buffer*>(argument);
        if (b->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b->memory != V4L2_MEMORY_MMAP ||
            b->index >= offen.puffer.size()) {
            return -EINVAL;
        }
        Speicher& s = *offen.puffer[b->index];
        if (anfrage == VIDIOC_QUERYBUF) {
            b->length = static_cast<std::uint32_t>(s.bytes.size());
            b->m.offset = static_cast<std::uint32_t>(b->index * pufferAbstand);
            return 0;
        }
        // The flag stays set from queueing until dequeueing, also while the filled buffer waits in
        // `fertig`, so no index can be in the queues twice.
        if (s.beimTreiber) {
            return -EINVAL;
        }
        s.beimTreiber = true;
        offen.eingereiht.push_back(b->index);
        return 0;
    }
    case VIDIOC_DQBUF: {
        auto* b = static_cast<v4l2_buffer*>(argument);
        if (!offen.streamt) {
            return -EINVAL;
        }
        // Planned errors come before the check for filled buffers and take none away: after one
        // EINTR, the next call still gets the waiting frame.
        if (!knoten->entnahmeFehler.empty()) {
            const int fehler = knoten->entnahmeFehler.front();
            knoten->entnahmeFehler.pop_front();
            return -fehler;
        }
        if (offen.fertig.empty()) {
            return -EAGAIN;
        }
        const std::uint32_t index = offen.fertig.front();
        offen.fertig.pop_front();
        Speicher& s = *offen.puffer[index];
        s.beimTreiber = false;
        b->index = index;
        b->bytesused = s.bytesused;
        b->flags = s.flags;
        b->sequence = s.sequence;
        b->length = static_cast<std::uint32_t>(s.bytes.size());
        _letzteEntnahme = std::chrono::steady_clock::now();
        return 0;
    }
    case VIDIOC_STREAMON:
        if (knoten->belegt || knoten->belegtBei == VIDIOC_STREAMON) {
            return -EBUSY;
        }
        // Streaming needs buffers from VIDIOC_REQBUFS but none queued yet; frames sent before the
        // first VIDIOC_QBUF are lost.
        offen.streamt = !offen.puffer.empty();
        return offen.streamt ? 0 : -EINVAL;
    case VIDIOC_STREAMOFF:
        offen.streamt = false;
        // All buffers go back to the caller and filled ones are dropped, so each must be queued
        // again before the next stream can use it.
        for (auto& s : offen.puffer) {
            s->beimTreiber = false;
        }
        offen.eingereiht.clear();
        offen.fertig.clear();
        return 0;
    default:
        return -ENOTTY;
    }
}

// Compares the shared pointers, so mappings left over from a closed descriptor do not count
// against a new one.
std::uint32_t GeraeteAttrappe::abgebildet(const Offen& offen) const {
    return static_cast<std::uint32_t>(
        std::count_if(_abbildungen.begin(), _abbildungen.end(), [&](const auto& a) {
            return std::find(offen.puffer.begin(), offen.puffer.end(), a.second) != offen.puffer.end();
        }));
}

const void* GeraeteAttrappe::mmap(int fd, std::size_t laenge, off_t versatz, int& fehler) {
    std::lock_guard lock(_sperre);
    Offen* offen = offenFuer(fd);
    // The default for the refusals below that set no other code. It remains set on success too, so
    // the caller must judge by the returned pointer.
    fehler = EINVAL;
    if (!offen) {
        fehler = EBADF;
        return nullptr;
    }
    const FalscherKnoten* knoten = knotenFuer(offen->sysname);
    if (offen->abgezogen || !knoten) {
        fehler = ENODEV;
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(versatz / pufferAbstand);
    // Offset and length must be exactly what VIDIOC_QUERYBUF gave: 0x200000 means buffer 2, while
    // 0x200010 leaves a remainder and is refused.
    if (versatz % pufferAbstand != 0 || index >= offen->puffer.size() ||
        laenge != offen->puffer[index]->bytes.size()) {
        return nullptr;
    }
    const auto& speicher = offen->puffer[index];
    const void* adresse = speicher->bytes.data();
    if (_abbildungen.count(adresse)) {
        return nullptr; // one mapping per buffer is all the source needs
    }
    if (abgebildet(*offen) >= knoten->abbildSpeicher) {
        fehler = ENOMEM;
        return nullptr;
    }
    // The mapping shares ownership of the buffer, so the address stays valid after `close` until
    // `munmap` erases this entry.
    _abbildungen.emplace(adresse, speicher);
    return adresse;
}

int GeraeteAttrappe::munmap(const void* adresse, std::size_t laenge) {
    std::lock_guard lock(_sperre);
    _geaendert.notify_all();
    const auto it = _abbildungen.find(adresse);
    if (it == _abbildungen.end() || it->second->bytes.size() != laenge) {
        ++_fehlgriffe;
        return -EINVAL;
    }
    _abbildungen.erase(it);
    return 0;
}

// Reports the current state at once and never waits; the requested events are ignored. Calls on
// unknown descriptors count in `_abfragen` as well.
int GeraeteAttrappe::poll(int fd, short) {
    std::lock_guard lock(_sperre);
    ++_abfragen;
    const Offen* offen = offenFuer(fd);
    if (!offen) {
        return POLLNVAL;
    }
    const Offen& o = *offen;
    if (o.abgezogen) {
        return POLLERR | POLLHUP;
    }
    if (!o.streamt) {
        return POLLERR;
    }
    return o.fertig.empty() ? 0 : POLLIN;
}

void GeraeteAttrappe::aendern(const std::string& sysname,
                              const std::function<void(FalscherKnoten&)>& aenderung) {
    std::lock_guard lock(_sperre);
    if (FalscherKnoten* k = knotenFuer(sysname)) {
        // Runs with the lock held, so the function may change the node but must not call this
        // object.
        aenderung(*k);
    }
    _geaendert.notify_all();
}

// Serves the first streaming descriptor of the node, and gives −1 without using up a number when
// there is none.
int GeraeteAttrappe::bildSenden(const std::string& sysname, const Sendung& sendung) {
    std::lock_guard lock(_sperre);
    _geaendert.notify_all();
    const FalscherKnoten* knoten = knotenFuer(sysname);
    if (!knoten) {
        return -1;
    }
    for (auto& [fd, offen] : _offen) {
        if (offen.sysname != sysname || !offen.streamt || offen.abgezogen) {
            continue;
        }
        // The number is taken before looking for a buffer, so a lost frame leaves a gap: if 5 is
        // lost, the next one delivered has sequence 6, as a caller counting drops expects.
        const int nummer = _folge++;
        if (offen.eingereiht.empty()) {
            return -1;
        }
        const std::uint32_t index = offen.eingereiht.front();
        offen.eingereiht.pop_front();
        Speicher& s = *offen.puffer[index];
        Kennzeile kennzeile;
        kennzeile.marke = knoten->vertauscht ? Kennzeile::Marke::vertauscht : Kennzeile::Marke::normal;
        // The remainder keeps the values within 16 bits, from 1000 to 60999; frame 60000 looks
        // like frame 0 again, though its sequence number differs.
        const auto roh = rohRahmen(
            std::vector<std::uint16_t>(HikBild::pixel, static_cast<std::uint16_t>(1000 + nummer % 60000)),
            kennzeile);
        const std::uint32_t schritt = offen.format.bytesperline;
        // Marks the bytes no row covers, such as padding behind a row when the stride is wider, so
        // that a reader using the wrong stride does not find plausible zeros.
        std::fill(s.bytes.begin(), s.bytes.end(), 0xEE);
        for (std::size_t zeile = 0; zeile < HikBild::rohHoehe; ++zeile) {
            const std::size_t ziel = zeile * schritt;
            // Rows that would not fit completely are left out, which keeps the copy inside a
            // buffer made for a smaller format.
            if (ziel + HikBild::zeilenBytes <= s.bytes.size()) {
                std::memcpy(s.bytes.data() + ziel, roh.data() + zeile * HikBild::zeilenBytes,
                            HikBild::zeilenBytes);
            }
        }
        // A test can claim fewer bytes here to play a short frame; the buffer's content is filled
        // in either way.
        s.bytesused = sendung.bytesused.value_or(static_cast<std::uint32_t>(s.bytes.size()));
        s.flags = sendung.fehler ? V4L2_BUF_FLAG_ERROR : 0;
        s.sequence = static_cast<std::uint32_t>(nummer);
        offen.fertig.push_back(index);
        signalisieren(offen);
        return nummer;
    }
    return -1;
}

// Needs the lock held. Each monitor gets its own copy, so one reading its events takes none from
// another.
void GeraeteAttrappe::ereignisLocked(const std::string& aktion, const Videoknoten& knoten) {
    for (Beobachter* b : _beobachter) {
        b->schicken({aktion, knoten});
    }
    _geaendert.notify_all();
}

void GeraeteAttrappe::ereignis(const std::string& aktion, const Videoknoten& knoten) {
    std::lock_guard lock(_sperre);
    ereignisLocked(aktion, knoten);
}

void GeraeteAttrappe::abziehen(const std::string& sysname, Abzug abzug) {
    std::lock_guard lock(_sperre);
    abziehenLocked(sysname, abzug);
}

void GeraeteAttrappe::abziehenLocked(const std::string& sysname, Abzug abzug) {
    const auto it = std::find_if(_knoten.begin(), _knoten.end(),
                                 [&](const auto& k) { return k.udev.sysname == sysname; });
    if (it == _knoten.end()) {
        return;
    }
    for (auto& [fd, offen] : _offen) {
        if (offen.sysname == sysname) {
            // The entry stays until the caller closes the descriptor, so leak counts still include
            // it and later calls get ENODEV instead of EBADF.
            offen.abgezogen = true;
            offen.streamt = false;
            signalisieren(offen);
        }
    }
    // Copied before the erase, because the event needs the node's properties after its record is
    // gone.
    Videoknoten udev = it->udev;
    udev.name.clear(); // a sysfs attribute, gone with the device
    _knoten.erase(it);
    if (abzug == Abzug::mitEreignis) {
        ereignisLocked("remove", udev);
    } else if (abzug == Abzug::spaet) {
        _spaet.push_back({"remove", std::move(udev)});
    }
}

void GeraeteAttrappe::spaeteEreignisse() {
    std::lock_guard lock(_sperre);
    // The list is emptied first, so calling this again does not repeat the events.
    for (const auto& e : std::exchange(_spaet, {})) {
        ereignisLocked(e.aktion, e.knoten);
    }
}

void GeraeteAttrappe::einstecken(FalscherKnoten knoten) {
    std::lock_guard lock(_sperre);
    const Videoknoten udev = knoten.udev;
    for (auto e = _spaet.begin(); e != _spaet.end();) {
        // Compares device paths, so removals of other nodes stay held back. Without this step a
        // late remove would follow the add and make the new node look gone.
        if (e->knoten.knoten == udev.knoten) {
            ereignisLocked(e->aktion, e->knoten);
            e = _spaet.erase(e);
        } else {
            ++e;
        }
    }
    _knoten.push_back(std::move(knoten));
    if (udev.initialisiert) {
        ereignisLocked("add", udev);
    }
}

void GeraeteAttrappe::udevFertig(const std::string& sysname) {
    std::lock_guard lock(_sperre);
    if (FalscherKnoten* k = knotenFuer(sysname)) {
        // Takes over the complete udev data of the thermal camera, whatever the node was before,
        // and keeps only its minor number. Formats and the other faults remain as they were.
        const FalscherKnoten fertig = FalscherKnoten::waermekamera(k->udev.minor);
        k->udev = fertig.udev;
        k->oeffnenFehler = 0;
        ereignisLocked("add", k->udev);
    }
}

// Needs the lock held, so that all figures belong to the same moment. Queue lengths are summed
// over the open descriptors.
Stand GeraeteAttrappe::standLocked() const {
    Stand s;
    s.deskriptoren = static_cast<int>(_offen.size() + _beobachter.size());
    s.abbildungen = static_cast<int>(_abbildungen.size());
    s.oeffnungen = _oeffnungen;
    s.fehlgriffe = _fehlgriffe;
    s.abfragen = _abfragen;
    s.aufzaehlungen = _aufzaehlungen;
    s.geoeffnet = _geoeffnet;
    for (const auto& [fd, offen] : _offen) {
        s.streamt = s.streamt || offen.streamt;
        if (offen.streamt) {
            // If several descriptors stream, the one with the highest number wins, since the map
            // is sorted by descriptor.
            s.streamend = offen.sysname;
        }
        s.eingereiht += static_cast<int>(offen.eingereiht.size());
        s.fertig += static_cast<int>(offen.fertig.size());
    }
    for (const Beobachter* b : _beobachter) {
        s.wartendeEreignisse += static_cast<int>(b->wartend());
    }
    return s;
}

Stand GeraeteAttrappe::stand() const {
    std::lock_guard lock(_sperre);
    return standLocked();
}

bool GeraeteAttrappe::warteBis(const std::function<bool(const Stand&)>& bedingung,
                               std::chrono::milliseconds grenze) const {
    std::unique_lock lock(_sperre);
    // The condition is checked at once, after each notification and at the timeout. It runs with
    // the lock held, so it must use the `Stand` it is given and not call `stand`.
    return _geaendert.wait_for(lock, grenze, [&] { return bedingung(standLocked()); });
}

std::chrono::steady_clock::time_point GeraeteAttrappe::letzteEntnahme() const {
    std::lock_guard lock(_sperre);
    return _letzteEntnahme;
}

} // namespace glimmwarte::test
