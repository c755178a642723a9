#pragma once

#include "sources/Geraeteschicht.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <linux/videodev2.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimmwarte::test {

/// One pixel format of a simulated node with its frame sizes.
struct FalschesFormat {
    std::uint32_t pixelformat = V4L2_PIX_FMT_YUYV;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> groessen; ///< discrete width × height
    std::optional<v4l2_frmsize_stepwise> stufen;                   ///< instead of discrete sizes
    bool stetig = false;                                           ///< continuous range
};

/// One simulated video node and the faults it shows.
struct FalscherKnoten {
    Videoknoten udev;
    std::uint32_t capabilities = 0;
    std::uint32_t deviceCaps = 0;
    std::vector<FalschesFormat> formate;
    int oeffnenFehler = 0; ///< errno of open(): EACCES, EPERM … (uvcvideo never refuses a second open)
    bool belegt = false;   ///< another program streams: EBUSY from S_FMT, REQBUFS, STREAMON
    unsigned long belegtBei = 0; ///< EBUSY from this request only (VIDIOC_REQBUFS or VIDIOC_STREAMON)
    /// Buffers the driver can allocate: REQBUFS gives at most this many, and ENOMEM when none.
    std::uint32_t pufferSpeicher = 8;
    std::uint32_t abbildSpeicher = 8;                    ///< mmap beyond this many mappings fails with ENOMEM
    bool vertauscht = false;                             ///< the camera sends every word high byte first
    std::uint32_t zeilenBytes = 512;                     ///< the stride the driver answers
    std::uint32_t zeilen = 196;                          ///< rows per buffer
    std::function<void(v4l2_pix_format&)> formatAendern; ///< a driver that changes the answer
    std::deque<int> entnahmeFehler;  ///< errnos the next DQBUF calls give, one each (EINTR, EIO …)
    bool abziehenBeimFormat = false; ///< unplugged (with its event) while its formats are listed

    static FalscherKnoten webcam(unsigned minor);
    /// The HIKMICRO camera: 256 × 196 and 256 × 192 in YUYV.
    static FalscherKnoten waermekamera(unsigned minor);
    /// The metadata node a UVC camera has beside its capture node.
    static FalscherKnoten metadaten(unsigned minor, const std::string& hersteller,
                                    const std::string& produkt);
    /// Another product of the camera's vendor.
    static FalscherKnoten anderesProdukt(unsigned minor);
    /// The camera's capture node as the kernel made it, before udev has processed it: mode 0600
    /// (EACCES for the user), no ACL, no ID_* properties (the USB ids come from the USB parent's
    /// attributes), not initialised.
    static FalscherKnoten halbfertig(unsigned minor);
};

/// `k` changed by `aenderung`, for a table row that needs a node with one fault.
inline FalscherKnoten mit(FalscherKnoten k, const std::function<void(FalscherKnoten&)>& aenderung) {
    aenderung(k);
    return k;
}

} // namespace glimmwarte::test
