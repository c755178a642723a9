#pragma once

#include "sources/Geraeteschicht.h"

#include <cstdint>
#include <optional>

struct v4l2_capability;
struct v4l2_pix_format;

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

/// Whether the driver's answer to setting 256 × 196 in `modus` can be decoded: 256 columns of
/// `modus`, progressive, at least 196 rows (only the first 196 are read) of at least 512 bytes,
/// and buffers that hold 195 rows of that stride and one row more.
bool formatPasst(const v4l2_pix_format& pix, std::uint32_t modus);

} // namespace kamerasuche
} // namespace glimmwarte
