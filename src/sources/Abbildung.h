#pragma once

#include "frames/Bytepuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace glimmwarte {

/// A read-only private mapping of a whole regular file, unmapped on destruction.
class Abbildung {
public:
    /// Maps the file at `pfad`. Gives nothing for anything but a non-empty regular file that can
    /// be opened and mapped; `fehler` then holds the errno.
    static std::optional<Abbildung> oeffnen(const std::filesystem::path& pfad, int* fehler = nullptr);

    Abbildung(Abbildung&& andere) noexcept;
    Abbildung& operator=(Abbildung&& andere) noexcept;
    Abbildung(const Abbildung&) = delete;
    Abbildung& operator=(const Abbildung&) = delete;
    ~Abbildung();

    std::span<const std::uint8_t> bytes() const {
        return {static_cast<const std::uint8_t*>(_adresse), _laenge};
    }

private:
    Abbildung(void* adresse, std::size_t laenge) : _adresse(adresse), _laenge(laenge) {}

    void* _adresse = nullptr;
    std::size_t _laenge = 0;
};

enum class Laden { abbildenWoMoeglich, lesen };

/// The whole content of the regular file at `pfad`: mapped where the file can be mapped, read
/// into memory otherwise (or always with `Laden::lesen`). Nothing for a path that is not a
/// regular file or cannot be opened or read; `fehler` then holds the errno, EINVAL for a path
/// that is not a regular file. An empty file gives an empty buffer.
std::optional<Bytepuffer> dateiLaden(const std::filesystem::path& pfad, Laden art = Laden::abbildenWoMoeglich,
                                     int* fehler = nullptr);

} // namespace glimmwarte
