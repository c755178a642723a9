#pragma once

#include "frames/Ausrichtung.h"
#include "frames/HikBild.h"
#include "frames/Punkt.h"
#include "output/Ergebnis.h"
#include "output/FotoFehler.h"
#include "processing/Anzeigebild.h"
#include "processing/Bitmap.h"
#include "processing/Darstellung.h"
#include "processing/Zeichner.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glimmwarte::Zeichner {

/// The largest rectangle of the oriented picture's aspect (4 : 3, or 3 : 4 after an odd number of
/// quarter turns) centred in `in`.
QRectF einpassen(Ausrichtung ausrichtung, const QRectF& in);

/// The display pixel of camera pixel `p`: mirror first, then the quarter turns clockwise.
Punkt anzeigePunkt(Punkt p, const Darstellung& d);

/// A marker's label before it is placed, in bottom-left coordinates (y upwards) like the rest of
/// the annotated picture's geometry.
struct Etikettwunsch {
    /// The centre of the marker's ring.
    QPointF mitte;
    QSizeF groesse;
    /// From the ring's centre to the label's near edge, and how far the label's bottom lies
    /// below the centre.
    double abstand = 0;
    double senkung = 0;
};

/// The labels' rectangles, in the order given, each held inside `rahmen` (bottom-left
/// coordinates: `rahmen.y()` is its lower edge). A label goes to the right of its ring, or to the
/// left where the right one would leave `rahmen`. One that would cover a label placed before it
/// tries the other side, then one row lower and higher on either side, and takes the first free
/// place, else the one that covers least.
std::vector<QRectF> etikettenSetzen(std::span<const Etikettwunsch> wuensche, const QRectF& rahmen);

/// The bitmap as a `Format_RGB32` image over the same bytes; the image holds a reference to them.
QImage alsQImage(const Bitmap& bitmap);

/// The annotated picture's size: 1024 × 768, or 768 × 1024 after an odd number of quarter turns.
inline QSize grossFormat(Ausrichtung ausrichtung) {
    return ausrichtung.quer() ? QSize(1024, 768) : QSize(768, 1024);
}

/// Draws the annotated picture (picture, markers, line, crosshair, caption) over the whole of a
/// `breite` × `hoehe` surface. Thread-safe; needs a `QGuiApplication` for the text. With
/// `bildDa` the picture and the black around it are left as `bildEinsetzen` wrote them.
void gross(QPainter& in, int breite, int hoehe, const Anzeigebild& anzeige, const Darstellung& d,
           bool bildDa = false);

/// Writes the picture and the black around it into BGRA rows of `zeilenBytes`, exactly as `gross`
/// paints them, when every display pixel becomes a whole square of pixels and nothing is to be
/// smoothed: a copy of each pixel instead of Qt's per-pixel scaling. False, and nothing written,
/// otherwise.
bool bildEinsetzen(std::uint8_t* ziel, int zeilenBytes, int breite, int hoehe, const Anzeigebild& anzeige,
                   const Darstellung& d);

/// A marker's label: its word ("warm", "wärmer", …) and, once calibrated, the temperature under
/// it ("warm 36,4 °C") or, in the difference image, the change in K ("wärmer +1,2 K"). Without a
/// calibration the word alone.
QString markenText(const Anzeigebild& anzeige, bool warm);

/// One line of text in bold Helvetica of `groesse` pixels, its baseline starting at `bei`
/// (painter coordinates). No wrapping, no truncation.
void text(QPainter& in, const QString& text, double groesse, const QColor& farbe, QPointF bei);

/// Names the system's time zone in TZ when it is unset, so that captions can be drawn on several
/// threads at once: call it on one thread before any of them draws. A change of the system's
/// zone while the program runs is then no longer followed.
void ortszeitFestlegen();

/// The caption's time: the locale's short date and its time with seconds (no time zone).
QString beschriftungsZeit(const QDateTime& zeit, const QLocale& locale = QLocale());

/// The photo's annotated picture as PNG bytes and the facts behind it as JSON, as `fotoSichern`
/// writes them; nothing when the picture cannot be drawn or encoded.
struct FotoDaten {
    QByteArray png;
    QByteArray json;
};
std::optional<FotoDaten> fotoDaten(const Anzeigebild& anzeige, const HikBild& bild, const Darstellung& d);

/// Writes `ordner`/`name` .png (the annotated picture, 1024 × 768 or 768 × 1024), .json (the
/// facts behind it) and .yuyv (the frame's raw bytes). Each is written beside its name and
/// published by rename once all three are written, the PNG last; on a failure none is left, so a
/// crash or a full disk leaves no half file under a final name. Gives the PNG's absolute path.
/// Thread-safe, like `gross`.
Ergebnis<QString, FotoFehler> fotoSichern(const Anzeigebild& anzeige, const HikBild& bild,
                                          const Darstellung& d, const QString& ordner, const QString& name);

} // namespace glimmwarte::Zeichner
