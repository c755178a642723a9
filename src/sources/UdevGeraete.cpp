// The real device layer: V4L2 syscalls on the device nodes, libudev for finding and watching them.

#include "Geraeteschicht.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libudev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace glimmwarte {

namespace {

// Overloads let one deleter type serve the four libudev handle kinds, and each handle gives back
// one reference when it goes out of scope.
struct UdevFrei {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
template <typename T> using UdevZeiger = std::unique_ptr<T, UdevFrei>;

// libudev returns null for a missing value, which becomes an empty string here. The copy matters
// because the returned text belongs to the device object and ends with it.
std::string text(const char* c) {
    return c ? std::string(c) : std::string();
}

// Reads udev's properties first and turns to the USB parent's sysfs attributes only for the ids
// that stayed empty. Enumeration and hotplug events both come through here, so a node is described
// the same way either way.
Videoknoten beschreiben(udev_device* geraet) {
    Videoknoten k;
    k.knoten = text(udev_device_get_devnode(geraet));
    k.sysname = text(udev_device_get_sysname(geraet));
    k.minor = ::minor(udev_device_get_devnum(geraet));
    k.name = text(udev_device_get_sysattr_value(geraet, "name"));
    // Without this property `faehigkeiten` keeps its default, so a missing value stays distinct
    // from one udev did report.
    if (const char* f = udev_device_get_property_value(geraet, "ID_V4L_CAPABILITIES")) {
        k.faehigkeiten = f;
    }
    k.hersteller = text(udev_device_get_property_value(geraet, "ID_VENDOR_ID"));
    k.produkt = text(udev_device_get_property_value(geraet, "ID_MODEL_ID"));
    k.seriennummer = text(udev_device_get_property_value(geraet, "ID_SERIAL_SHORT"));
    // The call can also return a negative error, which counts as not initialized here.
    k.initialisiert = udev_device_get_is_initialized(geraet) > 0;
    if (k.hersteller.empty() || k.produkt.empty() || k.seriennummer.empty()) {
        // Borrowed from `geraet`, not to be unreferenced. On remove the parent is already gone.
        if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(geraet, "usb", "usb_device")) {
            // Each id is filled on its own, so a value from udev's database is kept even when its
            // neighbours come from sysfs.
            if (k.hersteller.empty()) {
                k.hersteller = text(udev_device_get_sysattr_value(usb, "idVendor"));
            }
            if (k.produkt.empty()) {
                k.produkt = text(udev_device_get_sysattr_value(usb, "idProduct"));
            }
            if (k.seriennummer.empty()) {
                k.seriennummer = text(udev_device_get_sysattr_value(usb, "serial"));
            }
        }
    }
    return k;
}

class UdevBeobachter final : public Geraetebeobachter {
public:
    UdevBeobachter(UdevZeiger<udev> u, UdevZeiger<udev_monitor> m)
        : _udev(std::move(u)), _monitor(std::move(m)) {}
    int fd() const override { return udev_monitor_get_fd(_monitor.get()); }
    // Takes at most one event per call, so a caller empties the socket by calling until it gets
    // nullopt.
    std::optional<Geraeteereignis> lesen() override {
        // The monitor's socket is non-blocking: nothing waiting gives null.
        UdevZeiger<udev_device> geraet(udev_monitor_receive_device(_monitor.get()));
        if (!geraet) {
            return std::nullopt;
        }
        return Geraeteereignis{text(udev_device_get_action(geraet.get())), beschreiben(geraet.get())};
    }

private:
    // Declared before the monitor so that it is destroyed after it: members go in reverse order,
    // and the monitor was created from this context.
    UdevZeiger<udev> _udev;
    UdevZeiger<udev_monitor> _monitor;
};

// Folds the syscall convention of -1 plus `errno` into one number: a failed open of a missing node
// gives -ENOENT, while a descriptor such as 7 passes unchanged. It must wrap the syscall directly,
// since a call in between could overwrite `errno`.
int fehler(int ergebnis) {
    return ergebnis < 0 ? -errno : ergebnis;
}

class UdevGeraete final : public Geraeteschicht {
public:
    Zugriff zugriff() override { return Zugriff::erlaubt; }
    // Answers before it returns, so the callback runs on the caller's stack.
    void zugriffErbitten(std::function<void(bool)> antwort) override { antwort(true); }

    // Any libudev failure yields an empty list, which a caller cannot tell from a system without
    // video devices.
    std::vector<Videoknoten> aufzaehlen() override {
        std::vector<Videoknoten> knoten;
        UdevZeiger<udev> u(udev_new());
        if (!u) {
            return knoten;
        }
        UdevZeiger<udev_enumerate> e(udev_enumerate_new(u.get()));
        if (!e || udev_enumerate_add_match_subsystem(e.get(), "video4linux") < 0 ||
            udev_enumerate_scan_devices(e.get()) < 0) {
            return knoten;
        }
        udev_list_entry* eintrag = nullptr;
        udev_list_entry_foreach(eintrag, udev_enumerate_get_list_entry(e.get())) {
            UdevZeiger<udev_device> geraet(
                udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(eintrag)));
            // A device may vanish between the scan and this lookup, which gives null; one without
            // a device node could not be opened and is left out.
            if (geraet && udev_device_get_devnode(geraet.get())) {
                knoten.push_back(beschreiben(geraet.get()));
            }
        }
        // udev lists by sysfs path, which puts video10 before video2.
        std::stable_sort(knoten.begin(), knoten.end(),
                         [](const auto& a, const auto& b) { return a.minor < b.minor; });
        return knoten;
    }

    bool udevLaeuft() override { return ::access("/run/udev/control", F_OK) == 0; }

    // Returns null when any step fails. The subsystem filter is set before receiving starts, so
    // events of other subsystems do not reach the socket.
    std::unique_ptr<Geraetebeobachter> beobachten() override {
        UdevZeiger<udev> u(udev_new());
        if (!u) {
            return nullptr;
        }
        // Without udev nobody sends its processed events; the kernel's own are all there is.
        UdevZeiger<udev_monitor> m(udev_monitor_new_from_netlink(u.get(), udevLaeuft() ? "udev" : "kernel"));
        if (!m || udev_monitor_filter_add_match_subsystem_devtype(m.get(), "video4linux", nullptr) < 0 ||
            udev_monitor_enable_receiving(m.get()) < 0) {
            return nullptr;
        }
        // The context moves along with the monitor, so both live as long as the observer.
        return std::make_unique<UdevBeobachter>(std::move(u), std::move(m));
    }

    int open(const std::string& knoten) override {
        // O_NONBLOCK makes a later dequeue without a ready buffer fail with EAGAIN instead of
        // blocking the thread; O_CLOEXEC keeps the device from leaking into child processes.
        return fehler(::open(knoten.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    }
    int close(int fd) override { return fehler(::close(fd)); }
    int ioctl(int fd, unsigned long anfrage, void* argument) override {
        return fehler(::ioctl(fd, anfrage, argument));
    }
    // Unlike the other calls it reports failure as null plus a positive `errno` in `fehler`, which
    // stays untouched on success. The parameter hides the helper function of the same name in this
    // body.
    const void* mmap(int fd, std::size_t laenge, off_t versatz, int& fehler) override {
        void* adresse = ::mmap(nullptr, laenge, PROT_READ, MAP_SHARED, fd, versatz);
        // mmap signals failure with MAP_FAILED, which is not null, so a plain null test would miss
        // it.
        if (adresse == MAP_FAILED) {
            fehler = errno;
            return nullptr;
        }
        return adresse;
    }
    int munmap(const void* adresse, std::size_t laenge) override {
        return fehler(::munmap(const_cast<void*>(adresse), laenge));
    }
    // The zero timeout makes this a query that does not wait: 0 means nothing is pending, a
    // positive value is the `revents` mask, a negative one is -errno.
    int poll(int fd, short ereignisse) override {
        pollfd p{fd, ereignisse, 0};
        const int n = ::poll(&p, 1, 0);
        return n < 0 ? -errno : p.revents;
    }
};

} // namespace

std::shared_ptr<Geraeteschicht> systemGeraete() {
    return std::make_shared<UdevGeraete>();
}

} // namespace glimmwarte
