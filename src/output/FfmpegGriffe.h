#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace glimmwarte::ffmpeg {

struct FormatLoeser {
    void operator()(AVFormatContext* f) const {
        if (f != nullptr && f->pb != nullptr && (f->oformat->flags & AVFMT_NOFILE) == 0) {
            avio_closep(&f->pb);
        }
        avformat_free_context(f);
    }
};
/// An opened input, as `avformat_open_input` gives it.
struct EingabeLoeser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecLoeser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameLoeser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PaketLoeser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsLoeser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
/// Options for one call; FFmpeg takes the address of the pointer, so no unique_ptr.
struct Woerterbuch {
    AVDictionary* d = nullptr;
    Woerterbuch() = default;
    Woerterbuch(const Woerterbuch&) = delete;
    Woerterbuch& operator=(const Woerterbuch&) = delete;
    ~Woerterbuch() { av_dict_free(&d); }
};

using Format = std::unique_ptr<AVFormatContext, FormatLoeser>;
using Eingabe = std::unique_ptr<AVFormatContext, EingabeLoeser>;
using Codec = std::unique_ptr<AVCodecContext, CodecLoeser>;
using Frame = std::unique_ptr<AVFrame, FrameLoeser>;
using Paket = std::unique_ptr<AVPacket, PaketLoeser>;
using Sws = std::unique_ptr<SwsContext, SwsLoeser>;

/// FFmpeg's own description of an error code.
inline std::string fehlertext(int code) {
    char puffer[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, puffer, sizeof puffer) < 0) {
        return "Fehler " + std::to_string(code);
    }
    return puffer;
}

/// A German sentence with FFmpeg's text in brackets: "<satz> (<text>)."
inline std::string meldung(const std::string& satz, int code) {
    return satz + " (" + fehlertext(code) + ").";
}

} // namespace glimmwarte::ffmpeg
