/*
 * Declares the calibration option and turns its value into a Kalibrierung. A file that cannot be
 * opened, read or parsed ends in a Fehler naming it, so an empty result means only that the option
 * was absent.
 */
#include "tools/roh/Kalibrieroption.h"

#include "output/Kalibrierdatei.h"
#include "tools/Fehler.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace glimmwarte {

Option kalibrierOption() {
    // The name has to match the one kalibrierungLesen asks for.
    return {.name = "--kalibrierung",
            .wert = "DATEI",
            .bedeutung = "rechnet mit der Kalibrierung aus DATEI (von „kalibrieren“) in °C",
            .art = Wertart::datei};
}

std::optional<Kalibrierung> kalibrierungLesen(Argumente& argumente) {
    const std::optional<std::string> pfad = argumente.option("--kalibrierung");
    if (!pfad) {
        return std::nullopt;
    }
    const int fd = ::open(pfad->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Fehler("Kalibrierdatei " + *pfad + ": " + fehlerUrsache(errno));
    }
    QByteArray inhalt;
    char puffer[4096];
    ssize_t n = 0;
    // A calibration is a few hundred bytes; a megabyte is no calibration.
    while ((n = ::read(fd, puffer, sizeof puffer)) > 0 && inhalt.size() < (1 << 20)) {
        inhalt.append(puffer, static_cast<qsizetype>(n));
    }
    // Saved before close, which may overwrite errno; `n` is negative only after a failed read and
    // 0 at the end of the file.
    const int fehler = n < 0 ? errno : 0;
    ::close(fd);
    if (fehler != 0) {
        throw Fehler("Kalibrierdatei " + *pfad + ": " + fehlerUrsache(fehler));
    }
    auto k = Kalibrierdatei::lesen(inhalt);
    if (!k) {
        throw Fehler("Kalibrierdatei " + *pfad + ": " + k.fehler());
    }
    return k.wert();
}

} // namespace glimmwarte
