#pragma once

#include "sources/Bildquelle.h"
#include "sources/Geraeteschicht.h"
#include "sources/Warteschlange.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct v4l2_buffer;

namespace glimmwarte {

/// The live thermal camera through V4L2: finds it among the video nodes, streams its
/// 256 × 196 mode into four mapped buffers (fewer when the driver is short of memory), decodes
/// the newest frame at each wake-up, follows plugging through a udev monitor and rebuilds the
/// stream from a watchdog when frames stop.
class KameraQuelle final : public Bildquelle, public std::enable_shared_from_this<KameraQuelle> {
public:
    using Zeitpunkt = Uhr::Zeitpunkt;

    static constexpr int pufferAnzahl = 4;
    /// The fewest buffers streamed with: one being filled while the other is read.
    static constexpr int mindestPuffer = 2;

    /// Starts nothing.
    explicit KameraQuelle(std::shared_ptr<Geraeteschicht> geraete = systemGeraete(),
                          std::shared_ptr<Uhr> uhr = systemUhr());
    ~KameraQuelle() override;

    void starten(Liefern liefern, Melden melden) override;
    /// Stops streaming, unmaps, closes the device and drops the monitor on the queue, and waits.
    /// Afterwards no callback runs and no descriptor or mapping of this source is open.
    void stoppen() override;

    /// The nodes to try, by minor number: those udev calls capture nodes of USB 2bdf:0102, and
    /// where udev runs only those it has finished with. A build opens each in turn until one
    /// streams; a node whose own capabilities lack video capture is passed over.
    static std::vector<Videoknoten> kandidaten(Geraeteschicht& geraete);

    Warteschlange& warteschlange() { return _warteschlange; }
    bool aktiv() const { return _aktiv.load(); }
    /// The node the running session streams from; nothing while none streams. Any thread.
    std::optional<Videoknoten> geoeffnet() const;

private:
    struct Puffer {
        const void* adresse = nullptr;
        std::size_t laenge = 0;
    };
    /// How trying one node ended, from the best outcome to the least telling.
    enum class Versuch { laeuft, ohneModus, belegt, gestoert, verweigert, fehlt };

    /// Calls `schritt` while the source lives; holds it weakly.
    std::function<void()> schwachAufrufen(void (KameraQuelle::*schritt)());
    /// Runs `schritt` on the queue, holding the source weakly.
    void einreihen(void (KameraQuelle::*schritt)());
    void aufbauen();
    /// The first build once access is granted.
    void freigegebenAufbauen();
    /// A build for an event: only once access is granted and while no session streams.
    void aufbauenWennFrei();
    void freigabeVerweigert();
    Versuch versuchen(const Videoknoten& knoten);
    Versuch einrichten();
    /// Requests, maps and queues `anzahl` buffers and starts streaming: 0, or the −errno of the
    /// step that failed.
    int streamen(std::uint32_t anzahl);
    void pufferFreigeben();
    void sitzungBeenden();
    /// The open device is gone or broken: the session ends and says so.
    void getrennt();
    /// Whether the open descriptor reports unplugging or an error, now or in `gemeldet`.
    bool geraetWeg(short gemeldet = 0);
    void geraetLesbar(short ereignisse);
    void verarbeiten(const v4l2_buffer& puffer);
    bool zurueckgeben(const v4l2_buffer& puffer);
    void beobachterLesbar();
    void wachen();
    void melde(const QuellenZustand& zustand) const;

    Warteschlange _warteschlange;
    std::shared_ptr<Geraeteschicht> _geraete;
    Liefern _liefern;
    Melden _melden;
    // Empty stands for the distant past (`letztesBild`, `letzterAufbau`) and the distant future
    // (`gestartet`), whose differences could not be taken.
    std::optional<Zeitpunkt> _letztesBild;
    std::optional<Zeitpunkt> _letzterAufbau;
    std::shared_ptr<Ereignisquelle> _waechter;
    std::unique_ptr<Geraetebeobachter> _beobachter;
    std::shared_ptr<Ereignisquelle> _beobachterQuelle;
    bool _meldeteLaeuft = false;
    // On the queue only: access was granted; a build for events is queued.
    bool _freigegeben = false;
    bool _aufbauGeplant = false;
    std::optional<Zeitpunkt> _gestartet;
    std::atomic<bool> _aktiv = false;

    // The open session; on the queue only. `_knoten` is its device file, as udev's events name it.
    int _fd = -1;
    std::string _knoten;
    std::size_t _zeilenBytes = 0;
    std::vector<Puffer> _puffer;
    std::shared_ptr<Ereignisquelle> _geraeteQuelle;
    // Written on the queue, read from any thread.
    mutable std::mutex _geoeffnetSperre;
    std::optional<Videoknoten> _geoeffnet;
};

} // namespace glimmwarte
