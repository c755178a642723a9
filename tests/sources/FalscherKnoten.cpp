/*
 * Builds ready-made descriptions of simulated video nodes as plain values that a test can adjust
 * before handing them over. A shared helper derives sysname and device path from the minor number,
 * so the three always agree. The variants start from a complete thermal camera node and change
 * just what sets them apart. Nothing here opens a device or keeps state.
 */
#include "FalscherKnoten.h"

#include <cerrno>

namespace glimmwarte::test {

namespace {

Videoknoten udevKnoten(unsigned minor, std::string name, std::string faehigkeiten, std::string hersteller,
                       std::string produkt) {
    Videoknoten k;
    k.sysname = "video" + std::to_string(minor);
    k.knoten = "/dev/" + k.sysname;
    k.minor = minor;
    k.name = std::move(name);
    k.faehigkeiten = std::move(faehigkeiten);
    k.hersteller = std::move(hersteller);
    k.produkt = std::move(produkt);
    return k;
}

constexpr std::uint32_t aufnahmeCaps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
constexpr std::uint32_t metaCaps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;

} // namespace

FalscherKnoten FalscherKnoten::webcam(unsigned minor) {
    FalscherKnoten k;
    k.udev = udevKnoten(minor, "Integrated Webcam", ":capture:", "046d", "085b");
    k.capabilities = aufnahmeCaps | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;
    k.deviceCaps = aufnahmeCaps;
    // The first format and its first size are what the simulated VIDIOC_S_FMT falls back to: an
    // unknown pixel format here gives YUYV at 640 × 480.
    k.formate = {{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}}, {}, false},
                 {V4L2_PIX_FMT_MJPEG, {{1280, 720}}, {}, false}};
    return k;
}

FalscherKnoten FalscherKnoten::waermekamera(unsigned minor) {
    FalscherKnoten k;
    k.udev = udevKnoten(minor, "USB Camera: USB Camera", ":capture:", "2bdf", "0102");
    k.capabilities = aufnahmeCaps | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;
    k.deviceCaps = aufnahmeCaps;
    k.formate = {{V4L2_PIX_FMT_YUYV, {{256, 192}, {256, 196}}, {}, false}};
    return k;
}

FalscherKnoten FalscherKnoten::metadaten(unsigned minor, const std::string& hersteller,
                                         const std::string& produkt) {
    FalscherKnoten k;
    k.udev = udevKnoten(minor, "USB Camera: USB Camera", ":", hersteller, produkt);
    // The device as a whole can capture video; this node only carries metadata.
    k.capabilities = aufnahmeCaps | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;
    // A caller has to look at this field to tell the node from a capture node, since
    // `capabilities` is the same for both.
    k.deviceCaps = metaCaps;
    return k;
}

FalscherKnoten FalscherKnoten::anderesProdukt(unsigned minor) {
    FalscherKnoten k = waermekamera(minor);
    k.udev.name = "HIKMICRO E-Serie";
    k.udev.produkt = "0201";
    return k;
}

FalscherKnoten FalscherKnoten::halbfertig(unsigned minor) {
    FalscherKnoten k = waermekamera(minor);
    // No value at all, unlike the ":" of a metadata node, which is a known but empty list.
    k.udev.faehigkeiten.reset();
    k.udev.initialisiert = false;
    k.oeffnenFehler = EACCES;
    return k;
}

} // namespace glimmwarte::test
