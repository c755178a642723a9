/*
 * Encodes a bitmap as PNG entirely in memory and passes the finished bytes to the target in one
 * call, so a failed encoding writes nothing there.
 */
#include "Pngdatei.h"

#include "tools/Fehler.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace glimmwarte {

void pngSchreiben(const Bitmap& bild, Zieldatei& ziel) {
    const std::string& pfad = ziel.pfad();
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
    // bildQt only borrows the pixels, so bild has to stay alive and unchanged until this call is
    // done.
    if (!schreiber.write(bildQt)) {
        throw Fehler("Ausgabe " + pfad + ": PNG ließ sich nicht erzeugen");
    }

    // The span is a view into png, valid only while that array lives.
    ziel.schreiben(std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                             static_cast<std::size_t>(png.size())));
}

} // namespace glimmwarte
