#include "output/VideoSchreiber.h"

#include "output/EigeneDatei.h"
#include "output/Schnellstart.h"

#include <mutex>

namespace glimmwarte {

namespace {

using ffmpeg::meldung;
using ffmpeg::Woerterbuch;

// Threads of the live encoder. With the settings below one needs some 9 ms of the 40 ms a picture
// has at 1024 × 768 with the annotated thermal picture, so a core twice as slow still keeps up;
// slices for a second thread would cost more in waking and waiting than they save. x264's
// automatic count starts threads for every core, which costs half as much again as the encoding.
constexpr int liveFaeden = 1;

} // namespace

Ergebnis<std::unique_ptr<VideoSchreiber>, std::string>
VideoSchreiber::oeffnen(const std::filesystem::path& pfad, Zweck zweck) {
    // Failures come back as values; FFmpeg's own console chatter would only be noise.
    static std::once_flag stumm;
    std::call_once(stumm, [] { av_log_set_level(AV_LOG_QUIET); });
    std::unique_ptr<VideoSchreiber> s(new VideoSchreiber());
    // "file:" keeps a name with a colon from being read as a protocol, both when the file is
    // opened and when +faststart opens it again to move the index to the front.
    const std::string url = "file:" + pfad.string();

    AVFormatContext* format = nullptr;
    int r = avformat_alloc_output_context2(&format, nullptr, "mp4", url.c_str());
    if (r < 0 || format == nullptr) {
        return meldung("Der MP4-Schreiber konnte nicht eingerichtet werden", r < 0 ? r : AVERROR(ENOMEM));
    }
    s->_format.reset(format);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) {
        return meldung("Der H.264-Kodierer libx264 ist nicht vorhanden", AVERROR_ENCODER_NOT_FOUND);
    }
    s->_strom = avformat_new_stream(format, nullptr);
    s->_codec.reset(avcodec_alloc_context3(h264));
    s->_paket.reset(av_packet_alloc());
    s->_umwandeln = zweck == Zweck::umwandeln;
    s->_pfad = pfad;
    s->_bgra.resize(s->_umwandeln ? umwandelnRahmen : liveWarteschlange + 1);
    bool alle = true;
    for (ffmpeg::Frame& f : s->_bgra) {
        f.reset(av_frame_alloc());
        alle = alle && f;
    }
    s->_yuv.reset(av_frame_alloc());
    if (s->_strom == nullptr || !s->_codec || !s->_paket || !alle || !s->_yuv) {
        return meldung("Der H.264-Kodierer konnte nicht eingerichtet werden", AVERROR(ENOMEM));
    }

    AVCodecContext* c = s->_codec.get();
    c->codec_id = AV_CODEC_ID_H264;
    c->width = breite;
    c->height = hoehe;
    c->bit_rate = bitrate;
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // The palette's colours are converted with the BT.709 matrix into limited range; the stream
    // says so, or players would guess BT.601 and shift the hues.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    if (!s->_umwandeln) {
        // A player may start at a keyframe only: one a second, each also starting a fragment.
        c->gop_size = 25;
    }
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    s->_strom->time_base = c->time_base;

    {
        // Live, no lookahead: a picture is encoded when it is handed over, and live recording
        // leaves a core for the rest. Converting has no deadline, so x264 may hold pictures back
        // and spread them over frame threads.
        Woerterbuch optionen;
        av_dict_set(&optionen.d, "preset", "veryfast", 0);
        if (!s->_umwandeln) {
            av_dict_set(&optionen.d, "tune", "zerolatency", 0);
            c->thread_count = liveFaeden;
            // A predicted macroblock is coded whole: searching its 8 × 8 and intra 4 × 4 parts
            // takes a third of the encoding, and on a picture of 4 × 4 camera pixels, renewed
            // every frame by the sensor's noise, it buys nothing at this bit rate. Keyframes
            // keep their partitions. The quicker subpixel search saves a sixth more, for a
            // change in the picture's fidelity (SSIM) below a thousandth.
            av_dict_set(&optionen.d, "partitions", "none", 0);
            av_dict_set(&optionen.d, "x264-params", "subme=1", 0);
        }
        r = avcodec_open2(c, h264, &optionen.d);
        if (r < 0) {
            return meldung("Der H.264-Kodierer konnte nicht geöffnet werden", r);
        }
    }
    r = avcodec_parameters_from_context(s->_strom->codecpar, c);
    if (r < 0) {
        return meldung("Der Videostrom konnte nicht beschrieben werden", r);
    }

    std::vector<std::pair<AVFrame*, AVPixelFormat>> rahmen{{s->_yuv.get(), AV_PIX_FMT_YUV420P}};
    for (std::size_t i = 0; i < s->_bgra.size(); ++i) {
        rahmen.emplace_back(s->_bgra[i].get(), AV_PIX_FMT_BGRA);
        // Live, the first is the caller's.
        if (s->_umwandeln || i > 0) {
            s->_freie.push_back(static_cast<int>(i));
        }
    }
    for (auto [frame, art] : rahmen) {
        frame->format = art;
        frame->width = breite;
        frame->height = hoehe;
        r = av_frame_get_buffer(frame, 0);
        if (r < 0) {
            return meldung("Der Bildspeicher für das Video konnte nicht angelegt werden", r);
        }
    }
    s->_yuv->color_range = AVCOL_RANGE_MPEG;
    s->_yuv->colorspace = AVCOL_SPC_BT709;
    s->_yuv->color_primaries = AVCOL_PRI_BT709;
    s->_yuv->color_trc = AVCOL_TRC_BT709;

    // Same size, so the flags only choose how chroma is subsampled: picked, not filtered, at a
    // third of the cost. Upright or turned by half, a camera pixel is a 4 × 4 block and every
    // 2 × 2 chroma cell lies inside one, so its colour is exact. Turned by a quarter the blocks
    // are 3 × 3; a chroma cell across two of them takes one side's colour, so a colour edge may
    // move by one video pixel, where filtering would blur it over two.
    s->_sws.reset(sws_getContext(breite, hoehe, AV_PIX_FMT_BGRA, breite, hoehe, AV_PIX_FMT_YUV420P,
                                 SWS_POINT | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
    if (!s->_sws) {
        return meldung("Die Farbumrechnung für das Video konnte nicht eingerichtet werden", AVERROR(EINVAL));
    }
    // Source full range RGB, destination BT.709 limited range.
    r = sws_setColorspaceDetails(s->_sws.get(), sws_getCoefficients(SWS_CS_ITU709), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    if (r < 0) {
        return meldung("Die Farbumrechnung für das Video konnte nicht eingerichtet werden", AVERROR(ENOTSUP));
    }

    r = avio_open(&format->pb, format->url, AVIO_FLAG_WRITE);
    if (r < 0) {
        return meldung("Die Videodatei konnte nicht angelegt werden", r);
    }
    {
        Woerterbuch optionen;
        // Live, the file on disk plays up to its last fragment whenever the process dies; the end
        // copies it into one with the index in front. Converting writes a temporary file that is
        // published only when finished, so it moves the index at once.
        av_dict_set(&optionen.d, "movflags",
                    s->_umwandeln ? "+faststart" : "+frag_keyframe+empty_moov+default_base_moof", 0);
        if (!s->_umwandeln) {
            // A fragment is written when the next picture finds it full, so one of a keyframe
            // interval would lose a second, besides the pictures waiting in the queue and the one in
            // the encoder; five pictures lose a fifth, at the cost of a 100-byte header each.
            av_dict_set(&optionen.d, "frag_duration", "200000", 0);
        }
        r = avformat_write_header(format, &optionen.d);
    }
    if (r >= 0) {
        // A full disk shows now, not with the first fragment.
        avio_flush(format->pb);
        r = format->pb->error;
    }
    if (r < 0) {
        avio_closep(&format->pb);
        eigeneDateiEntfernen(pfad);
        return meldung("Die Videodatei konnte nicht angelegt werden", r);
    }

    s->_faden = std::thread([roh = s.get()] { roh->laufen(); });
    return s;
}

VideoSchreiber::~VideoSchreiber() {
    {
        std::lock_guard sperre(_mutex);
        _schluss = true;
    }
    _signal.notify_all();
    if (!_faden.joinable()) {
        return;
    }
    // The completion may drop the last owner on the encoder thread itself; that thread touches
    // nothing of the writer after the completion returns.
    if (_faden.get_id() == std::this_thread::get_id()) {
        _faden.detach();
    } else {
        _faden.join();
    }
}

bool VideoSchreiber::frei() {
    std::lock_guard sperre(_mutex);
    return !_freie.empty() && !_schluss && !_gescheitert;
}

std::optional<VideoSchreiber::Flaeche> VideoSchreiber::flaeche() {
    {
        std::lock_guard sperre(_mutex);
        if (_schluss || _gescheitert) {
            return std::nullopt;
        }
    }
    AVFrame* f = _bgra[static_cast<std::size_t>(_zeichnen)].get();
    if (av_frame_make_writable(f) < 0) {
        return std::nullopt;
    }
    return Flaeche{f->data[0], f->linesize[0]};
}

bool VideoSchreiber::uebergeben(std::int64_t slot, bool warten) {
    {
        std::unique_lock sperre(_mutex);
        if (warten) {
            _signal.wait(sperre, [this] { return !_freie.empty() || _schluss; });
        }
        if (_freie.empty() || _schluss || _gescheitert) {
            return false;
        }
        _auftraege.push_back({_zeichnen, slot, true});
        _zeichnen = _freie.back();
        _freie.pop_back();
    }
    _signal.notify_all();
    return true;
}

void VideoSchreiber::warteBisFrei() {
    std::unique_lock sperre(_mutex);
    _signal.wait(sperre, [this] { return _auftraege.empty(); });
}

std::optional<VideoSchreiber::Platz> VideoSchreiber::reservieren(std::int64_t slot) {
    std::unique_lock sperre(_mutex);
    _signal.wait(sperre, [this] { return !_freie.empty() || _schluss || _gescheitert; });
    if (_schluss || _gescheitert) {
        return std::nullopt;
    }
    const int rahmen = _freie.back();
    AVFrame* f = _bgra[static_cast<std::size_t>(rahmen)].get();
    if (av_frame_make_writable(f) < 0) {
        return std::nullopt;
    }
    _freie.pop_back();
    _auftraege.push_back({rahmen, slot, false});
    return Platz{rahmen, Flaeche{f->data[0], f->linesize[0]}};
}

void VideoSchreiber::gezeichnet(const Platz& platz) {
    {
        std::lock_guard sperre(_mutex);
        for (Auftrag& a : _auftraege) {
            if (a.rahmen == platz.rahmen) {
                a.bereit = true;
            }
        }
    }
    _signal.notify_all();
}

void VideoSchreiber::abschliessen(Abschluss fertig) {
    {
        std::lock_guard sperre(_mutex);
        if (_schluss) {
            return;
        }
        _schluss = true;
        _abgeschlossen = true;
        _fertig = std::move(fertig);
    }
    _signal.notify_all();
}

void VideoSchreiber::laufen() {
    std::unique_lock sperre(_mutex);
    for (;;) {
        // Strictly in hand-over order: a frame drawn early waits for those reserved before it.
        _signal.wait(sperre, [this] {
            return (!_auftraege.empty() && _auftraege.front().bereit) || (_schluss && _auftraege.empty());
        });
        if (!_auftraege.empty()) {
            const Auftrag a = _auftraege.front();
            sperre.unlock();
            kodieren(a.slot, *_bgra[static_cast<std::size_t>(a.rahmen)]);
            sperre.lock();
            _auftraege.pop_front();
            _freie.push_back(a.rahmen);
            _signal.notify_all();
            continue;
        }
        Abschluss fertig = std::move(_fertig);
        const bool abgeschlossen = _abgeschlossen;
        sperre.unlock();
        std::optional<std::string> fehler = beenden(abgeschlossen);
        if (fertig) {
            fertig(std::move(fehler));
        }
        return;
    }
}

void VideoSchreiber::merken(std::string fehler) {
    if (!_fehler) {
        _fehler = std::move(fehler);
    }
    std::lock_guard sperre(_mutex);
    _gescheitert = true;
}

void VideoSchreiber::kodieren(std::int64_t slot, const AVFrame& bgra) {
    // After the first failure the file is broken anyway; the error waits for the completion.
    if (_fehler) {
        return;
    }
    int r = av_frame_make_writable(_yuv.get());
    if (r < 0) {
        merken(meldung("Ein Bild konnte nicht für das Video vorbereitet werden", r));
        return;
    }
    // The height of the slice written, or a negative error code.
    r = sws_scale(_sws.get(), bgra.data, bgra.linesize, 0, hoehe, _yuv->data, _yuv->linesize);
    if (r != hoehe) {
        merken(meldung("Ein Bild konnte nicht in die Farben des Videos umgerechnet werden",
                       r < 0 ? r : AVERROR(EINVAL)));
        return;
    }
    _yuv->pts = slot;
    if (!_ersterSlot) {
        _ersterSlot = slot;
    }
    r = avcodec_send_frame(_codec.get(), _yuv.get());
    if (r < 0) {
        merken(meldung("Ein Bild konnte nicht kodiert werden", r));
        return;
    }
    paketeSchreiben();
}

void VideoSchreiber::paketeSchreiben() {
    for (;;) {
        int r = avcodec_receive_packet(_codec.get(), _paket.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
            return;
        }
        if (r < 0) {
            merken(meldung("Ein Bild konnte nicht kodiert werden", r));
            return;
        }
        // Every picture lasts one slot, so the last one is counted and shown as well.
        _paket->duration = 1;
        av_packet_rescale_ts(_paket.get(), _codec->time_base, _strom->time_base);
        _paket->stream_index = _strom->index;
        r = av_interleaved_write_frame(_format.get(), _paket.get());
        if (r < 0) {
            merken(meldung("Die Videodatei konnte nicht weitergeschrieben werden", r));
            return;
        }
        if (!_umwandeln) {
            // A fragment the muxer has finished goes to the file now, not when the buffer fills.
            avio_flush(_format->pb);
        }
    }
}

std::optional<std::string> VideoSchreiber::beenden(bool schnellstart) {
    if (!_fehler) {
        const int r = avcodec_send_frame(_codec.get(), nullptr);
        if (r < 0) {
            merken(meldung("Der H.264-Kodierer konnte nicht geleert werden", r));
        } else {
            paketeSchreiben();
        }
    }
    // The trailer is tried even after a failure: it may still make the part written so far playable.
    int r = av_write_trailer(_format.get());
    if (r < 0) {
        merken(meldung("Die Videodatei konnte nicht abgeschlossen werden", r));
    }
    r = avio_closep(&_format->pb);
    if (r < 0) {
        merken(meldung("Die Videodatei konnte nicht abgeschlossen werden", r));
    }
    _sws.reset();
    _codec.reset();
    _format.reset();
    // A writer let go without being finished is a start that failed: its file is removed.
    if (schnellstart && !_fehler && !_umwandeln) {
        _fragmentiert = schnellstartMachen(_pfad, _ersterSlot.value_or(0), AVRational{1, 25});
    }
    return _fehler;
}

} // namespace glimmwarte
