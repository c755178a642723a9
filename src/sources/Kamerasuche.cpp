/*
 * Recognises the thermal camera among video nodes and checks whether an opened node offers a size
 * and pixel format that can be decoded. The node tests need only the strings from udev, and
 * kannAufnehmen and formatPasst judge structures the caller has already had filled. The mode
 * search queries the driver through steuern. Nothing is kept between calls, and descriptors stay
 * the caller's to open and close.
 */
#include "Kamerasuche.h"

#include "frames/HikBild.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <linux/videodev2.h>

namespace glimmwarte::kamerasuche {

namespace {

// The sizes are compared first because std::equal gets no end for bb and would read past it. The
// casts are needed since std::tolower is undefined for negative char values.
bool gleichOhneFall(const std::string& a, const char* b) {
    const std::string_view bb(b);
    return a.size() == bb.size() && std::equal(a.begin(), a.end(), bb.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Testing min first keeps the unsigned v - min from wrapping, and a step of 0 skips the modulo.
// With min 0 and step 8, 256 fits but 196 does not, as it leaves 4.
bool imBereich(std::uint32_t v, std::uint32_t min, std::uint32_t max, std::uint32_t schritt) {
    return min <= v && v <= max && (schritt == 0 || (v - min) % schritt == 0);
}

// A driver that answers every index would otherwise keep the loops going for ever.
constexpr std::uint32_t grenze = 1024;

} // namespace

bool aufnahmeknoten(const Videoknoten& knoten) {
    // The colons on both sides match the whole entry only, so ":video_capture:" does not pass.
    return !knoten.faehigkeiten || knoten.faehigkeiten->find(":capture:") != std::string::npos;
}

bool waermekamera(const Videoknoten& knoten) {
    return gleichOhneFall(knoten.hersteller, hersteller) && gleichOhneFall(knoten.produkt, produkt);
}

bool vomHersteller(const Videoknoten& knoten) {
    return gleichOhneFall(knoten.hersteller, hersteller);
}

bool kannAufnehmen(const v4l2_capability& f) {
    // device_caps is filled only when the flag V4L2_CAP_DEVICE_CAPS is set; otherwise the
    // device-wide field is all there is.
    const std::uint32_t eigene = (f.capabilities & V4L2_CAP_DEVICE_CAPS) ? f.device_caps : f.capabilities;
    return (eigene & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

int steuern(Geraeteschicht& geraete, int fd, unsigned long anfrage, void* argument) {
    int r = 0;
    do {
        r = geraete.ioctl(fd, anfrage, argument);
    } while (r == -EINTR);
    // Other errors are handed back unchanged as negative errno values, so callers compare with 0.
    return r;
}

bool bietetGroesse(Geraeteschicht& geraete, int fd, std::uint32_t pixelformat) {
    constexpr std::uint32_t breite = HikBild::breite;
    constexpr std::uint32_t hoehe = HikBild::rohHoehe;
    for (std::uint32_t i = 0; i < grenze; ++i) {
        v4l2_frmsizeenum groesse{};
        groesse.index = i;
        groesse.pixel_format = pixelformat;
        // V4L2 ends an enumeration with an error, so running past the last size and a real failure
        // both mean "not offered".
        if (steuern(geraete, fd, VIDIOC_ENUM_FRAMESIZES, &groesse) != 0) {
            return false;
        }
        switch (groesse.type) {
        case V4L2_FRMSIZE_TYPE_DISCRETE:
            if (groesse.discrete.width == breite && groesse.discrete.height == hoehe) {
                return true;
            }
            break;
        case V4L2_FRMSIZE_TYPE_CONTINUOUS:
        case V4L2_FRMSIZE_TYPE_STEPWISE: {
            const auto& s = groesse.stepwise;
            const bool stetig = groesse.type == V4L2_FRMSIZE_TYPE_CONTINUOUS;
            // A range describes all sizes in one entry, so it settles the answer without asking
            // for the next index.
            return imBereich(breite, s.min_width, s.max_width, stetig ? 1 : s.step_width) &&
                   imBereich(hoehe, s.min_height, s.max_height, stetig ? 1 : s.step_height);
        }
        default:
            return false;
        }
    }
    return false;
}

// Goes through all formats before choosing, so YUYV wins even where the driver lists UYVY first.
std::optional<std::uint32_t> modusWaehlen(Geraeteschicht& geraete, int fd) {
    bool yuyv = false;
    bool uyvy = false;
    for (std::uint32_t i = 0; i < grenze; ++i) {
        v4l2_fmtdesc format{};
        format.index = i;
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (steuern(geraete, fd, VIDIOC_ENUM_FMT, &format) != 0) {
            break;
        }
        // A format listed twice is asked again only while no earlier entry offered the size.
        if (format.pixelformat == V4L2_PIX_FMT_YUYV && !yuyv) {
            yuyv = bietetGroesse(geraete, fd, V4L2_PIX_FMT_YUYV);
        } else if (format.pixelformat == V4L2_PIX_FMT_UYVY && !uyvy) {
            uyvy = bietetGroesse(geraete, fd, V4L2_PIX_FMT_UYVY);
        }
    }
    if (yuyv) {
        return V4L2_PIX_FMT_YUYV;
    }
    if (uyvy) {
        return V4L2_PIX_FMT_UYVY;
    }
    return std::nullopt;
}

bool formatPasst(const v4l2_pix_format& pix, std::uint32_t modus) {
    // The last row needs its pixels but no padding: a stride of 640 gives 195 × 640 + 512 = 125312
    // bytes. The 64-bit arithmetic keeps a huge stride from wrapping to a small requirement.
    const std::uint64_t noetig =
        std::uint64_t{HikBild::rohHoehe - 1} * pix.bytesperline + std::uint64_t{HikBild::zeilenBytes};
    return pix.width == HikBild::breite && pix.height >= HikBild::rohHoehe && pix.pixelformat == modus &&
           pix.field == V4L2_FIELD_NONE && pix.bytesperline >= HikBild::zeilenBytes &&
           pix.sizeimage >= noetig;
}

} // namespace glimmwarte::kamerasuche
