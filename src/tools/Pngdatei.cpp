#include "Pngdatei.h"

#include "tools/Fehler.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace glimmwarte {

void pngSchreiben(const Bitmap& bild, const std::string& pfad) {
    if (bild.leer()) {
        throw Fehler("Ausgabe " + pfad + ": kein Bild zum Schreiben");
    }
    // The bitmap's bytes are the memory of a little-endian 0xffRRGGBB image: wrapped, not copied.
    const QImage bildQt(bild.bgra().data(), bild.breite(), bild.hoehe(),
                        static_cast<qsizetype>(bild.bytesProZeile()), QImage::Format_RGB32);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    if (!schreiber.write(bildQt)) {
        throw Fehler("Ausgabe " + pfad + ": PNG ließ sich nicht erzeugen");
    }

    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> datei(std::fopen(pfad.c_str(), "wb"), std::fclose);
    if (!datei) {
        throw Fehler("Ausgabe " + pfad + ": " + fehlerUrsache(errno));
    }
    const auto laenge = static_cast<std::size_t>(png.size());
    if (std::fwrite(png.constData(), 1, laenge, datei.get()) != laenge || std::fflush(datei.get()) != 0) {
        throw Fehler("Ausgabe " + pfad + ": " + fehlerUrsache(errno));
    }
    if (std::fclose(datei.release()) != 0) {
        throw Fehler("Ausgabe " + pfad + ": " + fehlerUrsache(errno));
    }
}

} // namespace glimmwarte
