#pragma once

#include "sources/Geraeteschicht.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmwarte {

/// What one video node offers, for users whose camera does not show up.
struct Kamerabericht {
    Videoknoten knoten;
    std::optional<std::string> usb;     ///< "2bdf:0102", lower case; nothing when unknown
    bool aufnahme = false;              ///< a capture node (udev and the node's own capabilities)
    bool zugriff = false;               ///< open() succeeded
    int oeffnenFehler = 0;              ///< errno of open() otherwise
    std::optional<std::uint32_t> modus; ///< V4L2_PIX_FMT_YUYV or _UYVY at 256 × 196
    bool waermebild = false;            ///< USB 2bdf:0102

    /// The thermal camera, opened, in a usable mode.
    bool brauchbar() const { return waermebild && aufnahme && zugriff && modus.has_value(); }

    /// Every node the device layer lists, each opened and closed again.
    static std::vector<Kamerabericht> erstellen(Geraeteschicht& geraete);
    /// In German: which node is ready, or what to do when the thermal camera is missing, cannot
    /// be opened (the udev rule) or lacks the mode.
    static std::string rat(const std::vector<Kamerabericht>& berichte);
    /// "YUYV" or "UYVY".
    static const char* modusName(std::uint32_t pixelformat);
};

} // namespace glimmwarte
