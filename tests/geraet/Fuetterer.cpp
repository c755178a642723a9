// Gadget-side feeder for the device rig: answers the UVC gadget's control requests and feeds
// the frames of a raw recording in a loop, 25 a second, to the gadget's video node.
// Aufruf: glimmwarte-fuetterer VIDEOKNOTEN|--warten ROHDATEI
// --warten: started before the gadget is bound, it takes the gadget's node as soon as it exists,
// so that a plug-in is not delayed by the feeder's own start.
#include <linux/usb/ch9.h>
#include <linux/usb/g_uvc.h>
#include <linux/usb/video.h>
#include <linux/videodev2.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t breite = 256;
constexpr std::uint32_t hoehe = 196;
// 256 × 196 × 2 = 100352 bytes, the size of one frame in the recording and of one video buffer's
// payload.
constexpr std::uint32_t bildBytes = breite * hoehe * 2;
constexpr std::uint32_t intervall = 400000; // 100 ns units: 25 per second
constexpr std::uint32_t paketBytes = 1024;
constexpr unsigned pufferAnzahl = 4;

// Set by the signal handlers and by ereignis, and read by the loops in main; a signal handler may
// do little more than write such a flag.
volatile std::sig_atomic_t beenden = 0;

// One driver buffer mapped into this process. While beimTreiber is true, from queueing until
// dequeueing, its memory must not be written.
struct Puffer {
    void* adresse = nullptr;
    std::size_t laenge = 0;
    bool beimTreiber = false;
};

// Everything the event handlers and the frame clock share; all of it is used from the one poll
// loop, so there is no locking. bildAnzahl must be above 0 before streaming starts, as einreihen
// divides by it.
struct Zustand {
    int fd = -1;
    std::vector<std::uint8_t> bilder;
    std::size_t bildAnzahl = 0;
    std::size_t naechstesBild = 0;
    std::vector<Puffer> puffer;
    bool laeuft = false;
    uvc_streaming_control probe{};
    uvc_streaming_control commit{};
    // the control a SET_CUR's data stage belongs to: (interface or entity, selector)
    int offenerSatz = -1;
    // −1: no data stage expected; 0: the streaming interface; above 0: the terminal or unit with
    // that number.
    int offenesZiel = -1;
    std::map<int, std::int32_t> werte; // (entity << 8 | selector) -> current value
};

int xioctl(int fd, unsigned long anfrage, void* arg) {
    int r;
    do {
        r = ioctl(fd, anfrage, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

uvc_streaming_control vorgabe() {
    uvc_streaming_control s{};
    s.bmHint = 1;
    s.bFormatIndex = 1;
    s.bFrameIndex = 1;
    s.dwFrameInterval = intervall;
    s.dwMaxVideoFrameSize = bildBytes;
    s.dwMaxPayloadTransferSize = paketBytes;
    return s;
}

// A negative length makes the driver stall the request. A positive length without data, as after
// SET_CUR, states how many bytes the host may send in the data stage.
void antworten(Zustand& z, const void* daten, int laenge) {
    uvc_request_data r{};
    r.length = laenge;
    if (daten && laenge > 0)
        std::memcpy(r.data, daten, std::min<std::size_t>(static_cast<std::size_t>(laenge), sizeof r.data));
    if (xioctl(z.fd, UVCIOC_SEND_RESPONSE, &r) < 0)
        std::perror("UVCIOC_SEND_RESPONSE");
}

void ablehnen(Zustand& z) {
    antworten(z, nullptr, -EL2HLT);
}

// Sends the value low byte first, as USB expects: 128 with a length of 2 goes out as 80 00. The
// shift is done unsigned so that negative values split into bytes the same way, and the length is
// capped at the four bytes that exist.
void wertAntworten(Zustand& z, std::int32_t wert, int laenge) {
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(wert) >> (8 * i));
    antworten(z, b, std::min(laenge, 4));
}

// Handles the probe and commit negotiation. The high byte of wValue selects the control, and
// replies are cut to the structure's size so that a larger wLength does not read beyond it.
void streamingAnfrage(Zustand& z, const usb_ctrlrequest& a) {
    const int satz = a.wValue >> 8;
    const int laenge = std::min<int>(a.wLength, sizeof(uvc_streaming_control));
    if (satz != UVC_VS_PROBE_CONTROL && satz != UVC_VS_COMMIT_CONTROL) {
        ablehnen(z);
        return;
    }
    switch (a.bRequest) {
    case UVC_SET_CUR:
        // The request carries no payload yet; it arrives as a separate UVC_EVENT_DATA, and
        // datenAngekommen finds its destination through these two fields. 0 cannot be confused
        // with a unit, because steuerAnfrage refuses unit 0.
        z.offenerSatz = satz;
        z.offenesZiel = 0;
        antworten(z, nullptr, a.wLength);
        return;
    case UVC_GET_CUR: {
        const auto& s = satz == UVC_VS_PROBE_CONTROL ? z.probe : z.commit;
        antworten(z, &s, laenge);
        return;
    }
    // With a single setting on offer, minimum, maximum and default coincide.
    case UVC_GET_MIN:
    case UVC_GET_MAX:
    case UVC_GET_DEF: {
        const auto s = vorgabe();
        antworten(z, &s, laenge);
        return;
    }
    case UVC_GET_RES: {
        const uvc_streaming_control s{};
        antworten(z, &s, laenge);
        return;
    }
    case UVC_GET_LEN:
        wertAntworten(z, sizeof(uvc_streaming_control), 2);
        return;
    case UVC_GET_INFO:
        // Bits 0 and 1: the control supports both GET and SET.
        wertAntworten(z, 3, 1);
        return;
    default:
        ablehnen(z);
    }
}

// What reading a control gives: its default, range and step, and its size in bytes.
struct Bereich {
    std::int32_t vorgabe, kleinst, groesst, schritt;
    int laenge;
};

// Camera terminal and processing unit: every advertised control reads and writes within 0..255.
void steuerAnfrage(Zustand& z, const usb_ctrlrequest& a) {
    const int einheit = a.wIndex >> 8;
    const int satz = a.wValue >> 8;
    // The shift binds tighter than the or: unit 2 with selector 3 gives 0x0203, the same key
    // datenAngekommen stores under.
    const int schluessel = einheit << 8 | satz;
    if (einheit == 0) {
        ablehnen(z); // interface requests such as the error code are not needed
        return;
    }
    // CT_AE_MODE: a one-byte bitmap of modes, of which only 2 = automatic is offered
    const Bereich b =
        einheit == 1 && satz == UVC_CT_AE_MODE_CONTROL ? Bereich{2, 2, 2, 2, 1} : Bereich{128, 0, 255, 1, 2};
    switch (a.bRequest) {
    case UVC_SET_CUR:
        z.offenerSatz = satz;
        z.offenesZiel = einheit;
        antworten(z, nullptr, a.wLength);
        return;
    case UVC_GET_CUR: {
        // A control the host has not set yet reads as its default.
        auto it = z.werte.find(schluessel);
        wertAntworten(z, it != z.werte.end() ? it->second : b.vorgabe, a.wLength);
        return;
    }
    case UVC_GET_DEF:
        wertAntworten(z, b.vorgabe, a.wLength);
        return;
    case UVC_GET_MIN:
        wertAntworten(z, b.kleinst, a.wLength);
        return;
    case UVC_GET_MAX:
        wertAntworten(z, b.groesst, a.wLength);
        return;
    case UVC_GET_RES:
        wertAntworten(z, b.schritt, a.wLength);
        return;
    case UVC_GET_INFO:
        wertAntworten(z, 3, 1);
        return;
    case UVC_GET_LEN:
        wertAntworten(z, b.laenge, 2);
        return;
    default:
        ablehnen(z);
    }
}

// Second half of a SET_CUR: stores the payload where the preceding setup request pointed. Without
// such a request the target is −1 and the data is ignored.
void datenAngekommen(Zustand& z, const uvc_request_data& d) {
    if (z.offenesZiel == 0) {
        uvc_streaming_control s = vorgabe();
        // only one format, frame and interval exist: keep the host's hints, correct the rest
        uvc_streaming_control vomWirt{};
        // Older UVC hosts send a shorter structure; the fields not sent stay zero.
        std::memcpy(&vomWirt, d.data, std::min<std::size_t>(d.length, sizeof vomWirt));
        s.bmHint = vomWirt.bmHint;
        if (z.offenerSatz == UVC_VS_PROBE_CONTROL)
            z.probe = s;
        else
            z.commit = s;
    } else if (z.offenesZiel > 0) {
        // Reassembled low byte first, the reverse of wertAntworten: 80 00 becomes 128.
        std::int32_t wert = 0;
        for (int i = 0; i < std::min(d.length, 4); ++i)
            wert |= static_cast<std::int32_t>(d.data[i]) << (8 * i);
        z.werte[z.offenesZiel << 8 | z.offenerSatz] = wert;
    }
    z.offenerSatz = z.offenesZiel = -1;
}

// Stops streaming and releases the buffers. With no buffers mapped it only clears laeuft, so it
// can be called repeatedly: before a start, after a failed one and at exit.
void anhalten(Zustand& z) {
    if (!z.puffer.empty()) {
        int typ = V4L2_BUF_TYPE_VIDEO_OUTPUT;
        // The order matters: STREAMOFF takes the buffers back from the driver, then the mappings
        // go, and only then are the buffers freed with a count of 0, which a driver may refuse
        // while they are still mapped.
        xioctl(z.fd, VIDIOC_STREAMOFF, &typ);
        for (auto& p : z.puffer)
            munmap(p.adresse, p.laenge);
        z.puffer.clear();
        v4l2_requestbuffers rb{};
        rb.count = 0;
        rb.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
        rb.memory = V4L2_MEMORY_MMAP;
        xioctl(z.fd, VIDIOC_REQBUFS, &rb);
    }
    z.laeuft = false;
}

// Copies the next frame into the first buffer the driver does not hold and queues it. If the
// driver holds them all, nothing happens and the same frame is tried at the next tick, so none is
// skipped.
void einreihen(Zustand& z) {
    for (unsigned i = 0; i < z.puffer.size(); ++i) {
        if (z.puffer[i].beimTreiber)
            continue;
        std::memcpy(z.puffer[i].adresse, z.bilder.data() + z.naechstesBild * bildBytes, bildBytes);
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        b.bytesused = bildBytes;
        if (xioctl(z.fd, VIDIOC_QBUF, &b) < 0) {
            std::perror("VIDIOC_QBUF");
            return;
        }
        z.puffer[i].beimTreiber = true;
        // Advanced only after successful queueing; with 3 frames, 2 is followed by 0. The position
        // survives a stop and restart of the stream.
        z.naechstesBild = (z.naechstesBild + 1) % z.bildAnzahl;
        return; // one frame per tick
    }
}

// Takes back all the buffers the driver has finished with. The loop ends on the first error,
// normally EAGAIN, and so relies on the node being opened with O_NONBLOCK.
void zurueckholen(Zustand& z) {
    for (;;) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
        b.memory = V4L2_MEMORY_MMAP;
        if (xioctl(z.fd, VIDIOC_DQBUF, &b) < 0)
            return;
        if (b.index < z.puffer.size())
            z.puffer[b.index].beimTreiber = false;
    }
}

// Sets up the stream afresh. On failure it returns with whatever was mapped so far still in
// z.puffer, and the caller must clean up with anhalten.
bool starten(Zustand& z) {
    anhalten(z);
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    f.fmt.pix.width = breite;
    f.fmt.pix.height = hoehe;
    f.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    f.fmt.pix.field = V4L2_FIELD_NONE;
    f.fmt.pix.sizeimage = bildBytes;
    // Must precede the buffer request, as the driver sizes its buffers by the format.
    if (xioctl(z.fd, VIDIOC_S_FMT, &f) < 0) {
        std::perror("VIDIOC_S_FMT");
        return false;
    }
    v4l2_requestbuffers rb{};
    rb.count = pufferAnzahl;
    rb.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    rb.memory = V4L2_MEMORY_MMAP;
    if (xioctl(z.fd, VIDIOC_REQBUFS, &rb) < 0) {
        std::perror("VIDIOC_REQBUFS");
        return false;
    }
    // The driver may grant a different number than asked for and writes it back to rb.count.
    for (unsigned i = 0; i < rb.count; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        if (xioctl(z.fd, VIDIOC_QUERYBUF, &b) < 0) {
            std::perror("VIDIOC_QUERYBUF");
            return false;
        }
        void* a = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, z.fd, b.m.offset);
        if (a == MAP_FAILED) {
            std::perror("mmap");
            return false;
        }
        // Entered only once mapped, so anhalten unmaps exactly what exists; the position in the
        // vector equals the driver's buffer index.
        z.puffer.push_back({a, b.length, false});
    }
    // One frame is queued before STREAMON, so the driver has something to send at once; the timer
    // supplies the rest.
    einreihen(z);
    int typ = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    if (xioctl(z.fd, VIDIOC_STREAMON, &typ) < 0) {
        std::perror("VIDIOC_STREAMON");
        return false;
    }
    z.laeuft = true;
    return true;
}

// Handles one pending event. Others stay queued and make the next poll return at once.
void ereignis(Zustand& z) {
    v4l2_event e{};
    if (xioctl(z.fd, VIDIOC_DQEVENT, &e) < 0) {
        if (errno == ENODEV)
            beenden = 1;
        return;
    }
    uvc_event u{};
    std::memcpy(&u, e.u.data, sizeof u);
    switch (e.type) {
    case UVC_EVENT_SETUP: {
        const auto& a = u.req;
        if ((a.bRequestType & USB_TYPE_MASK) != USB_TYPE_CLASS) {
            ablehnen(z);
            break;
        }
        // The low byte of wIndex is the interface; the high byte, read in steuerAnfrage, is the
        // unit within it.
        const int schnittstelle = a.wIndex & 0xff;
        // the only function in the configuration: its control interface is number 0
        if (schnittstelle == 0)
            steuerAnfrage(z, a);
        else
            streamingAnfrage(z, a);
        break;
    }
    case UVC_EVENT_DATA:
        datenAngekommen(z, u.data);
        break;
    case UVC_EVENT_STREAMON:
        if (!starten(z))
            anhalten(z);
        break;
    case UVC_EVENT_STREAMOFF:
        anhalten(z);
        break;
    case UVC_EVENT_DISCONNECT:
        // unbinding waits for the node to be closed; a new bind gets a new feeder
        anhalten(z);
        beenden = 1;
        break;
    default:
        break;
    }
}

// the gadget's own video node is the one whose device lies below the UDC
std::string gadgetKnoten() {
    std::error_code f;
    for (const auto& e : std::filesystem::directory_iterator("/sys/class/video4linux", f)) {
        // The device entry is a symbolic link; only its resolved path shows which controller the
        // node hangs from. An entry that vanishes meanwhile sets f and is passed over.
        const auto geraet = std::filesystem::canonical(e.path() / "device", f);
        if (!f && geraet.string().find("dummy_udc") != std::string::npos)
            return "/dev/" + e.path().filename().string();
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s VIDEOKNOTEN|--warten ROHDATEI\n", argv[0]);
        return 2;
    }
    Zustand z;
    {
        // in one piece: a byte-wise copy costs seconds at every plug-in under emulation
        std::ifstream ein(argv[2], std::ios::binary | std::ios::ate);
        // Opened at the end, the stream's position is the file size; it is −1 if opening failed,
        // which leaves the buffer empty and ends in the message below.
        const auto groesse = static_cast<std::streamoff>(ein.tellg());
        z.bilder.resize(groesse > 0 ? static_cast<std::size_t>(groesse) : 0);
        ein.seekg(0);
        ein.read(reinterpret_cast<char*>(z.bilder.data()), static_cast<std::streamsize>(z.bilder.size()));
        if (!ein)
            z.bilder.clear();
    }
    // An incomplete frame at the end is dropped by the division.
    z.bildAnzahl = z.bilder.size() / bildBytes;
    if (z.bildAnzahl == 0) {
        std::fprintf(stderr, "%s: keine Bilder\n", argv[2]);
        return 1;
    }
    std::signal(SIGTERM, [](int) { beenden = 1; });
    std::signal(SIGINT, [](int) { beenden = 1; });
    std::string knoten = argv[1];
    if (knoten == "--warten") {
        knoten.clear();
        // An empty name means the node does not exist yet; a signal also ends the wait.
        while (knoten.empty() && !beenden) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            knoten = gadgetKnoten();
        }
        if (beenden)
            return 0;
    }
    z.fd = open(knoten.c_str(), O_RDWR | O_NONBLOCK);
    if (z.fd < 0) {
        std::perror(knoten.c_str());
        return 1;
    }
    for (unsigned typ : {UVC_EVENT_SETUP, UVC_EVENT_DATA, UVC_EVENT_STREAMON, UVC_EVENT_STREAMOFF,
                         UVC_EVENT_CONNECT, UVC_EVENT_DISCONNECT}) {
        v4l2_event_subscription s{};
        s.type = typ;
        if (xioctl(z.fd, VIDIOC_SUBSCRIBE_EVENT, &s) < 0) {
            std::perror("VIDIOC_SUBSCRIBE_EVENT");
            return 1;
        }
    }
    // Until the host sets something, GET_CUR answers with these defaults, so they must be in place
    // before the first event is handled.
    z.probe = z.commit = vorgabe();

    const int takt = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK);
    itimerspec t{};
    // 40 ms, matching intervall: 400000 × 100 ns. The first expiry has to be non-zero too, or the
    // timer would stay disarmed.
    t.it_interval.tv_nsec = t.it_value.tv_nsec = 40'000'000;
    timerfd_settime(takt, 0, &t, nullptr);
    timespec jetzt{};
    clock_gettime(CLOCK_REALTIME, &jetzt);
    // the rig measures plug-in delays against this moment
    std::fprintf(stderr, "%lld.%09ld Fütterer: %zu Bilder an %s\n", static_cast<long long>(jetzt.tv_sec),
                 jetzt.tv_nsec, z.bildAnzahl, knoten.c_str());

    while (!beenden) {
        // V4L2 reports pending events as POLLPRI. A signal interrupts the wait with EINTR, and the
        // loop condition then sees beenden.
        pollfd p[2] = {{z.fd, POLLPRI, 0}, {takt, POLLIN, 0}};
        if (poll(p, 2, 1000) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (p[0].revents & (POLLHUP | POLLNVAL))
            break; // the gadget went away
        if (p[0].revents & POLLPRI)
            ereignis(z);
        if (p[1].revents & POLLIN) {
            // Reading resets the timer's readiness, without which poll would return immediately.
            // The number of expiries is not used: after a delay one frame follows, not a burst to
            // catch up.
            std::uint64_t n;
            if (read(takt, &n, sizeof n) < 0) {
            }
            if (z.laeuft) {
                // Finished buffers are collected first so that einreihen can refill one of them in
                // the same tick.
                zurueckholen(z);
                einreihen(z);
            }
        }
    }
    // Needs the descriptor still open for STREAMOFF and for freeing the buffers.
    anhalten(z);
    close(z.fd);
    return 0;
}
