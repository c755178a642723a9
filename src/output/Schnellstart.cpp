#include "output/Schnellstart.h"

#include "frames/Nebendatei.h"
#include "output/FfmpegGriffe.h"

#include <fcntl.h>
#include <unistd.h>

namespace glimmwarte {

namespace {

using ffmpeg::meldung;

std::optional<std::string> umkopieren(const std::string& von, const std::string& nach, std::int64_t beginn,
                                      AVRational zeitbasis) {
    // "file:" keeps a name with a colon from being read as a protocol.
    AVFormatContext* ein = nullptr;
    int r = avformat_open_input(&ein, ("file:" + von).c_str(), nullptr, nullptr);
    if (r < 0) {
        return meldung("Die fragmentierte Videodatei ließ sich nicht lesen", r);
    }
    const ffmpeg::Eingabe eingabe(ein);
    if (ein->nb_streams != 1 || ein->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
        return meldung("Die fragmentierte Videodatei ließ sich nicht lesen", AVERROR_INVALIDDATA);
    }
    const AVStream* quelle = ein->streams[0];

    AVFormatContext* aus = nullptr;
    r = avformat_alloc_output_context2(&aus, nullptr, "mp4", ("file:" + nach).c_str());
    if (r < 0 || aus == nullptr) {
        return meldung("Der MP4-Schreiber konnte nicht eingerichtet werden", r < 0 ? r : AVERROR(ENOMEM));
    }
    const ffmpeg::Format ausgabe(aus);
    AVStream* ziel = avformat_new_stream(aus, nullptr);
    const ffmpeg::Paket paket(av_packet_alloc());
    if (ziel == nullptr || !paket) {
        return meldung("Der MP4-Schreiber konnte nicht eingerichtet werden", AVERROR(ENOMEM));
    }
    r = avcodec_parameters_copy(ziel->codecpar, quelle->codecpar);
    if (r < 0) {
        return meldung("Der Videostrom konnte nicht beschrieben werden", r);
    }
    ziel->time_base = quelle->time_base;
    r = avio_open(&aus->pb, aus->url, AVIO_FLAG_WRITE);
    if (r < 0) {
        return meldung("Die Videodatei konnte nicht angelegt werden", r);
    }
    {
        ffmpeg::Woerterbuch optionen;
        av_dict_set(&optionen.d, "movflags", "+faststart", 0);
        r = avformat_write_header(aus, &optionen.d);
    }
    if (r < 0) {
        return meldung("Die Videodatei konnte nicht angelegt werden", r);
    }
    // The muxer may have chosen its own time base while writing the header.
    const std::int64_t versatz = av_rescale_q(beginn, zeitbasis, ziel->time_base);
    while ((r = av_read_frame(ein, paket.get())) >= 0) {
        av_packet_rescale_ts(paket.get(), quelle->time_base, ziel->time_base);
        paket->pts += versatz;
        paket->dts += versatz;
        paket->stream_index = ziel->index;
        paket->pos = -1;
        // One stream, already in order: nothing to interleave.
        r = av_write_frame(aus, paket.get());
        av_packet_unref(paket.get());
        if (r < 0) {
            return meldung("Die Videodatei konnte nicht weitergeschrieben werden", r);
        }
    }
    if (r != AVERROR_EOF) {
        return meldung("Die fragmentierte Videodatei ließ sich nicht lesen", r);
    }
    r = av_write_trailer(aus);
    if (r < 0) {
        return meldung("Die Videodatei konnte nicht abgeschlossen werden", r);
    }
    r = avio_closep(&aus->pb);
    if (r < 0) {
        return meldung("Die Videodatei konnte nicht abgeschlossen werden", r);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> schnellstartMachen(const std::filesystem::path& gegeben, std::int64_t beginn,
                                              AVRational zeitbasis) {
    // A link keeps pointing at the file, which is replaced where it lies; a device or a pipe
    // cannot be read again and keeps what it got.
    std::error_code fehlerCode;
    const std::filesystem::path pfad = std::filesystem::canonical(gegeben, fehlerCode);
    if (fehlerCode || !std::filesystem::is_regular_file(pfad, fehlerCode)) {
        return std::nullopt;
    }
    const Nebendatei neben = Nebendatei::anlegen(pfad);
    if (neben.fd < 0) {
        return meldung("Die Kopie mit dem Index vorne ließ sich nicht anlegen", AVERROR(neben.fehler));
    }
    // FFmpeg opens it again by its name; ours stays open to put the copy on the disk before it
    // replaces the fragmented file, which already is there.
    std::optional<std::string> fehler = umkopieren(pfad.string(), neben.pfad, beginn, zeitbasis);
    if (!fehler && ::fdatasync(neben.fd) != 0) {
        fehler =
            meldung("Die Kopie mit dem Index vorne ließ sich nicht auf die Platte schreiben", AVERROR(errno));
    }
    ::close(neben.fd);
    if (!fehler) {
        if (const int f = veroeffentlichen(neben.pfad, pfad.string(), true)) {
            fehler = meldung("Die Kopie mit dem Index vorne ließ sich nicht umbenennen", AVERROR(f));
        }
    }
    if (fehler) {
        ::unlink(neben.pfad.c_str());
        return fehler;
    }
    // The new name, too.
    if (const int ordner = ::open(pfad.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ordner >= 0) {
        ::fdatasync(ordner);
        ::close(ordner);
    }
    return fehler;
}

} // namespace glimmwarte
