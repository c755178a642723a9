#pragma once

#include <filesystem>
#include <string>

namespace glimmwarte::test {

/// A recorded video held against its raw copy, drawn again by `glimmwarte-roh video`.
struct Videovergleich {
    /// Frames compared: those of the shorter of the two.
    long long bilder = 0;
    /// The worst frame's PSNR in dB over Y, Cb and Cr, the caption band at the top left out: its
    /// clock shows the time of drawing.
    double schlechtestes = 0;
    /// Over all frames, aligned and with the drawn frames one later: a video that lost or doubled
    /// a frame still looks alike frame by frame, but not better aligned than shifted.
    double gesamt = 0;
    double versetzt = 0;
    /// Why nothing could be compared; empty otherwise.
    std::string fehler;
};

/// Frame k of `video` against frame k of the raw copy `roh`, both decoded by FFmpeg; `arbeit` is
/// a folder for the drawn-again video.
Videovergleich gegenRohkopie(const std::filesystem::path& video, const std::filesystem::path& roh,
                             const std::filesystem::path& arbeit);

} // namespace glimmwarte::test
