#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace glimmwarte {

/// One `video4linux` node as udev describes it.
struct Videoknoten {
    std::string knoten;  ///< device file, "/dev/video0"
    std::string sysname; ///< "video0"
    unsigned minor = 0;
    std::string name; ///< the driver's node name (sysfs attribute "name")
    /// udev's ID_V4L_CAPABILITIES (":capture:" for capture nodes); absent when udev gave none.
    std::optional<std::string> faehigkeiten;
    /// USB ids as written by udev (ID_VENDOR_ID, ID_MODEL_ID), else the USB parent's
    /// idVendor/idProduct; empty when neither is known.
    std::string hersteller;
    std::string produkt;
    /// udev's ID_SERIAL_SHORT, else the USB parent's serial; empty when the device has none.
    std::string seriennummer;
    /// udev has processed the node: its rules applied, its access rights and ID_* properties set.
    /// False for a node udev has not finished with yet, and for every node where udev does not run.
    bool initialisiert = true;
};

struct Geraeteereignis {
    std::string aktion; ///< "add", "remove", "change", …
    Videoknoten knoten;
};

/// A udev monitor on the `video4linux` subsystem.
class Geraetebeobachter {
public:
    virtual ~Geraetebeobachter() = default;
    /// Readable while events wait.
    virtual int fd() const = 0;
    /// The next waiting event; nothing when none waits.
    virtual std::optional<Geraeteereignis> lesen() = 0;
};

enum class Zugriff { erlaubt, unbestimmt, verweigert };

/// Everything the camera source needs from the system: the syscalls on device nodes, udev's
/// enumeration and monitor, and the camera-access question. Return values follow the kernel:
/// a descriptor or 0 on success, −errno on failure.
class Geraeteschicht {
public:
    virtual ~Geraeteschicht() = default;

    virtual Zugriff zugriff() = 0;
    /// Asks the user; `antwort` may come on any thread.
    virtual void zugriffErbitten(std::function<void(bool)> antwort) = 0;

    /// Every `video4linux` node, in the order of their minor numbers, finished by udev or not.
    virtual std::vector<Videoknoten> aufzaehlen() = 0;
    /// Whether udev manages the device nodes on this machine (its control socket exists); in
    /// containers and early boot it does not, and no node is ever initialised.
    virtual bool udevLaeuft() = 0;
    /// A monitor whose events come after udev has created the node and applied its rules;
    /// nothing when none can be made.
    virtual std::unique_ptr<Geraetebeobachter> beobachten() = 0;

    /// open(2) for reading and writing, non-blocking, close-on-exec.
    virtual int open(const std::string& knoten) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long anfrage, void* argument) = 0;
    /// A shared read-only mapping; nullptr on failure, with the errno in `fehler`.
    virtual const void* mmap(int fd, std::size_t laenge, off_t versatz, int& fehler) = 0;
    virtual int munmap(const void* adresse, std::size_t laenge) = 0;
    /// poll(2) of one descriptor without waiting: its revents, or −errno.
    virtual int poll(int fd, short ereignisse) = 0;
};

/// The system's own: V4L2 syscalls and libudev. Access is always granted, since Linux asks no
/// one; device file permissions show up as EACCES or EPERM from `open`.
std::shared_ptr<Geraeteschicht> systemGeraete();

} // namespace glimmwarte
