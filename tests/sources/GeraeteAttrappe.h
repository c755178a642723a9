#pragma once

#include "FalscherKnoten.h"
#include "sources/Geraeteschicht.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <linux/videodev2.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace glimmwarte::test {

/// What a frame sent by the camera looks like.
struct Sendung {
    bool fehler = false;                    ///< V4L2_BUF_FLAG_ERROR
    std::optional<std::uint32_t> bytesused; ///< default: rows × stride
};

/// A snapshot of the simulated system.
/// How an unplugging reaches the udev monitor.
enum class Abzug {
    mitEreignis,  ///< the remove event right after the descriptor fails
    ohneEreignis, ///< the event is lost
    spaet,        ///< the event waits for `spaeteEreignisse`, or comes before the node's next add
};

struct Stand {
    int deskriptoren = 0; ///< open device descriptors and monitors
    int abbildungen = 0;  ///< live mappings
    int oeffnungen = 0;   ///< successful open() calls so far
    int fehlgriffe = 0;   ///< calls on unknown descriptors or mappings
    bool streamt = false;
    int eingereiht = 0; ///< buffers queued to the driver
    int fertig = 0;     ///< filled buffers waiting to be dequeued
    int wartendeEreignisse = 0;
    int abfragen = 0;                   ///< poll() calls so far
    int aufzaehlungen = 0;              ///< aufzaehlen() calls so far
    std::string streamend;              ///< sysname of a streaming node, if any
    std::vector<std::string> geoeffnet; ///< every node opened so far, in order
};

/// The device layer of a machine with simulated video nodes, at the level of the syscalls:
/// device descriptors are real eventfds, readable while a filled buffer waits, so the queue
/// polls them as it would a device. Counts descriptors and mappings for leak checks.
class GeraeteAttrappe final : public Geraeteschicht {
public:
    explicit GeraeteAttrappe(std::vector<FalscherKnoten> knoten);
    ~GeraeteAttrappe() override;

    // Geraeteschicht
    Zugriff zugriff() override;
    void zugriffErbitten(std::function<void(bool)> antwort) override;
    std::vector<Videoknoten> aufzaehlen() override;
    bool udevLaeuft() override;
    std::unique_ptr<Geraetebeobachter> beobachten() override;
    int open(const std::string& knoten) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long anfrage, void* argument) override;
    const void* mmap(int fd, std::size_t laenge, off_t versatz, int& fehler) override;
    int munmap(const void* adresse, std::size_t laenge) override;
    int poll(int fd, short ereignisse) override;

    // The test's side.
    void zugriffSetzen(Zugriff z);
    /// Gives the pending access answer, on the calling thread.
    void zugriffBeantworten(bool erteilt);
    void aendern(const std::string& sysname, const std::function<void(FalscherKnoten&)>& aenderung);
    /// The camera fills the oldest queued buffer of the streaming node `sysname` with frame
    /// number n (every value 1000 + n mod 60000) and gives n; −1 when no buffer was queued, so
    /// the frame was lost as on real hardware.
    int bildSenden(const std::string& sysname, const Sendung& sendung = {});
    /// Unplugging as the kernel does it: open descriptors of the node report POLLERR | POLLHUP and
    /// fail every ioctl and mmap with ENODEV; then udev's remove event, which carries the node's
    /// properties but no sysfs attributes (no `name`), follows as `abzug` says.
    void abziehen(const std::string& sysname, Abzug abzug = Abzug::mitEreignis);
    /// Sends the remove events held back by `Abzug::spaet`.
    void spaeteEreignisse();
    /// Plugging back in: the node reappears, then an add event follows (after any remove of the
    /// same node still held back: udev keeps one device's events in order). A node that is not
    /// initialised gets no event until `udevFertig`.
    void einstecken(FalscherKnoten knoten);
    /// udev finishes the node: access for the user, its properties, initialised, and the add event.
    void udevFertig(const std::string& sysname);
    /// A machine without udev: no node is ever initialised.
    void ohneUdev();
    /// Called at the start of `beobachten`, before the monitor listens.
    std::function<void()> beimBeobachten;
    /// Sends an event without changing the nodes.
    void ereignis(const std::string& aktion, const Videoknoten& knoten);

    Stand stand() const;
    /// Waits until `bedingung` holds for the state; false after `grenze`.
    bool warteBis(const std::function<bool(const Stand&)>& bedingung,
                  std::chrono::milliseconds grenze = std::chrono::milliseconds(10000)) const;
    /// When the last buffer was dequeued.
    std::chrono::steady_clock::time_point letzteEntnahme() const;

    class Beobachter;

private:
    struct Speicher {
        std::vector<std::uint8_t> bytes;
        std::uint32_t bytesused = 0;
        std::uint32_t flags = 0;
        std::uint32_t sequence = 0;
        bool beimTreiber = false;
    };
    struct Offen {
        int fd = -1;
        std::string sysname;
        bool abgezogen = false;
        bool streamt = false;
        bool signal = false;
        v4l2_pix_format format{};
        std::vector<std::shared_ptr<Speicher>> puffer;
        std::deque<std::uint32_t> eingereiht;
        std::deque<std::uint32_t> fertig;
    };

    FalscherKnoten* knotenFuer(const std::string& sysname);
    /// The open descriptor `fd`; counts a miss when there is none.
    Offen* offenFuer(int fd);
    void signalisieren(Offen& offen);
    /// How many of the buffers of `offen` are mapped.
    std::uint32_t abgebildet(const Offen& offen) const;
    void ereignisLocked(const std::string& aktion, const Videoknoten& knoten);
    void abziehenLocked(const std::string& sysname, Abzug abzug);
    Stand standLocked() const;
    int ioctlLocked(Offen& offen, FalscherKnoten* knoten, unsigned long anfrage, void* argument);

    mutable std::mutex _sperre;
    mutable std::condition_variable _geaendert;
    std::vector<FalscherKnoten> _knoten;
    std::map<int, Offen> _offen;
    std::map<const void*, std::shared_ptr<Speicher>> _abbildungen;
    std::set<Beobachter*> _beobachter;
    Zugriff _zugriff = Zugriff::erlaubt;
    std::function<void(bool)> _antwort;
    int _oeffnungen = 0;
    int _fehlgriffe = 0;
    int _folge = 0;
    int _abfragen = 0;
    int _aufzaehlungen = 0;
    bool _udevLaeuft = true;
    std::vector<Geraeteereignis> _spaet;
    std::vector<std::string> _geoeffnet;
    std::chrono::steady_clock::time_point _letzteEntnahme{};
};

} // namespace glimmwarte::test
