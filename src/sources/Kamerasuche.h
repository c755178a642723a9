#pragma once

#include "sources/Geraeteschicht.h"

#include <cstdint>
#include <optional>

struct v4l2_capability;

namespace glimmwarte {

/// What identifies the thermal camera among the video nodes, and which of its modes is used.
namespace kamerasuche {

inline constexpr const char* hersteller = "2bdf";
inline constexpr const char* produkt = "0102";

/// A capture node by udev's word. Nodes udev says nothing about are left to `kannAufnehmen`.
bool aufnahmeknoten(const Videoknoten& knoten);
/// USB 2bdf:0102, in either case.
bool waermekamera(const Videoknoten& knoten);
/// USB vendor 2bdf, any product: the test for a camera being unplugged.
bool vomHersteller(const Videoknoten& knoten);
/// The node's own capabilities (`device_caps` where the driver sets them) include video
/// capture. A UVC camera's metadata node fails this, though the device as a whole can capture.
bool kannAufnehmen(const v4l2_capability& faehigkeiten);

/// ioctl, repeated while it is interrupted.
int steuern(Geraeteschicht& geraete, int fd, unsigned long anfrage, void* argument);

/// Whether the format `pixelformat` offers 256 × 196, as a discrete size or within a stepwise
/// or continuous range.
bool bietetGroesse(Geraeteschicht& geraete, int fd, std::uint32_t pixelformat);
/// 256 × 196 in YUYV if the device offers it, else 256 × 196 in UYVY, else nothing.
std::optional<std::uint32_t> modusWaehlen(Geraeteschicht& geraete, int fd);

} // namespace kamerasuche
} // namespace glimmwarte
