#include "output/Zeichner.h"

#include "output/LinksUnten.h"
#include "output/Zahlformat.h"

#include <QDateTime>
#include <QFont>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

namespace glimmwarte {

namespace {

const QColor warmFarbe = QColor::fromRgbF(1.0F, 0.15F, 0.1F, 1.0F);
const QColor kaltFarbe = QColor::fromRgbF(0.2F, 0.6F, 1.0F, 1.0F);

QColor grau(float weiss, float deckung) {
    return QColor::fromRgbF(weiss, weiss, weiss, deckung);
}

QPen stift(const QColor& farbe, double breite) {
    // Flat caps: a stroke ends exactly where its path ends.
    return QPen(farbe, breite, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

/// Number of characters, not of UTF-16 units: "wärmer" is 6.
qsizetype zeichen(const QString& text) {
    return text.toUcs4().size();
}

struct Massstab {
    LinksUnten lu;
    QRectF bildRechteck; // bottom-left coordinates
    double s;            // one camera pixel
    double u;            // caption unit
};

/// The height of the caption band across the top.
double band(const Massstab& m) {
    return 7 * m.u + 4;
}

/// Centre of camera pixel `p`, bottom-left coordinates.
QPointF mitte(const Massstab& m, Punkt p, const Darstellung& d) {
    const Punkt a = Zeichner::anzeigePunkt(p, d);
    const double oben = m.bildRechteck.y() + m.bildRechteck.height();
    return {m.bildRechteck.x() + (static_cast<double>(a.x) + 0.5) * m.s,
            oben - (static_cast<double>(a.y) + 0.5) * m.s};
}

/// The marker's sizes, from the size of one camera pixel.
struct Markenmass {
    double rho;   // ring radius
    double linie; // stroke width
    double fs;    // label font size
};

Markenmass markenmass(const Massstab& m) {
    return {4 * m.s, std::max(0.5 * m.s, 1.5), 3.6 * m.s};
}

/// What the label of a marker at `c` asks for: beside the ring, its bottom 0.75 fs below the centre.
Zeichner::Etikettwunsch etikettwunsch(const Massstab& m, QPointF c, const QString& beschriftung) {
    const Markenmass mm = markenmass(m);
    const double bw = static_cast<double>(zeichen(beschriftung)) * mm.fs * 0.62 + mm.fs;
    return {c, {bw, 1.5 * mm.fs}, 2.4 * mm.rho, 0.75 * mm.fs};
}

void marke(QPainter& p, const Massstab& m, QPointF c, const QString& beschriftung, const QColor& farbe,
           const QRectF& kastenRechteck) {
    const auto [rho, linie, fs] = markenmass(m);
    const double cx = c.x();
    const double cy = c.y();

    p.setBrush(Qt::NoBrush);
    p.setPen(stift(grau(0.0F, 0.7F), linie));
    p.drawEllipse(m.lu.rechteck(cx - rho - 1, cy - rho - 1, 2 * (rho + 1), 2 * (rho + 1)));
    p.setPen(stift(farbe, linie));
    p.drawEllipse(m.lu.rechteck(cx - rho, cy - rho, 2 * rho, 2 * rho));
    p.drawLine(m.lu.punkt(cx - 2 * rho, cy), m.lu.punkt(cx - rho, cy));
    p.drawLine(m.lu.punkt(cx + rho, cy), m.lu.punkt(cx + 2 * rho, cy));

    const double links = kastenRechteck.x();
    const double unten = kastenRechteck.y();
    QPainterPath kasten;
    kasten.setFillRule(Qt::WindingFill);
    kasten.addRoundedRect(m.lu.rechteck(links, unten, kastenRechteck.width(), kastenRechteck.height()),
                          0.3 * fs, 0.3 * fs);
    p.fillPath(kasten, grau(0.0F, 0.6F));
    Zeichner::text(p, beschriftung, fs, farbe, m.lu.punkt(links + 0.5 * fs, unten + 0.42 * fs));
}

/// The locale's time with seconds: its long format without the time zone (Qt has no medium one).
/// The zone goes with the brackets or the comma that set it off ("H:mm:ss (t)", "HH:mm:ss, t").
QString zeitformatMitSekunden(const QLocale& locale) {
    const QString lang = locale.timeFormat(QLocale::LongFormat);
    QString ergebnis;
    bool zitat = false;
    for (qsizetype i = 0; i < lang.size(); ++i) {
        const QChar c = lang[i];
        if (c == u'\'') {
            zitat = !zitat;
        }
        if (zitat || c != u't') {
            ergebnis += c;
            continue;
        }
        while (i + 1 < lang.size() && lang[i + 1] == u't') {
            ++i;
        }
        const QString vorher = ergebnis.trimmed();
        const QChar auf = vorher.isEmpty() ? QChar() : vorher.back();
        const QChar zu = auf == u'(' ? u')' : auf == u'[' ? u']' : QChar();
        if (!zu.isNull() && i + 1 < lang.size() && lang[i + 1] == zu) {
            ergebnis = vorher.chopped(1);
            ++i;
        }
    }
    qsizetype anfang = 0;
    qsizetype ende = ergebnis.size();
    const auto fuellung = [](QChar c) { return c.isSpace() || c == u','; };
    while (anfang < ende && fuellung(ergebnis[anfang])) {
        ++anfang;
    }
    while (ende > anfang && fuellung(ergebnis[ende - 1])) {
        --ende;
    }
    return ergebnis.mid(anfang, ende - anfang);
}

} // namespace

QRectF Zeichner::einpassen(Ausrichtung ausrichtung, const QRectF& in) {
    const double a = ausrichtung.quer() ? 256.0 / 192.0 : 192.0 / 256.0;
    const double w = in.width();
    const double h = in.height();
    const bool breiter = h <= 1 ? w > a : w / h > a;
    const double b = breiter ? a * h : w;
    const double hoehe = breiter ? h : w / a;
    const QPointF c = in.center();
    return {c.x() - b / 2, c.y() - hoehe / 2, b, hoehe};
}

std::vector<QRectF> Zeichner::etikettenSetzen(std::span<const Etikettwunsch> wuensche, const QRectF& rahmen) {
    std::vector<QRectF> gesetzt;
    gesetzt.reserve(wuensche.size());
    for (const Etikettwunsch& w : wuensche) {
        const double b = w.groesse.width();
        const double h = w.groesse.height();
        const double cx = w.mitte.x();
        const double cy = w.mitte.y();
        // Held inside the frame; the top and the left edge win where the label is larger.
        const auto drinnen = [&](double x, double y) {
            x = std::max(std::min(x, rahmen.x() + rahmen.width() - b), rahmen.x());
            y = std::min(std::max(y, rahmen.y()), rahmen.y() + rahmen.height() - h);
            return QRectF(x, y, b, h);
        };
        const double rechts = cx + w.abstand;
        const double links = cx - w.abstand - b;
        const bool rechtsPasst = rechts + b <= rahmen.x() + rahmen.width();
        const QRectF seite = drinnen(rechtsPasst ? rechts : links, cy - w.senkung);
        const QRectF andere = drinnen(rechtsPasst ? links : rechts, cy - w.senkung);
        // A row lower or higher than where the frame held it: the label's height and a little.
        const double zeile = 1.15 * h;
        const QRectF plaetze[] = {
            seite,
            andere,
            drinnen(seite.x(), seite.y() - zeile),
            drinnen(seite.x(), seite.y() + zeile),
            drinnen(andere.x(), andere.y() - zeile),
            drinnen(andere.x(), andere.y() + zeile),
        };
        const auto ueberdeckt = [&](const QRectF& platz) {
            double flaeche = 0;
            for (const QRectF& anderes : gesetzt) {
                const QRectF schnitt = platz.intersected(anderes);
                flaeche += schnitt.width() * schnitt.height();
            }
            return flaeche;
        };
        QRectF bester;
        double wenigste = std::numeric_limits<double>::infinity();
        for (const QRectF& platz : plaetze) {
            const double flaeche = ueberdeckt(platz);
            if (flaeche < wenigste) {
                bester = platz;
                wenigste = flaeche;
            }
            if (wenigste <= 0) {
                break;
            }
        }
        gesetzt.push_back(bester);
    }
    return gesetzt;
}

Punkt Zeichner::anzeigePunkt(Punkt p, const Darstellung& d) {
    return d.ausrichtung.anzeige(p);
}

QImage Zeichner::alsQImage(const Bitmap& bitmap) {
    if (bitmap.leer()) {
        return {};
    }
    // The image keeps its own reference, so it may outlive the bitmap it came from.
    auto* halter = new std::shared_ptr<const std::vector<std::uint8_t>>(bitmap.halter());
    return QImage(
        bitmap.bgra().data(), bitmap.breite(), bitmap.hoehe(), static_cast<qsizetype>(bitmap.bytesProZeile()),
        QImage::Format_RGB32,
        [](void* h) { delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(h); }, halter);
}

QString Zeichner::markenText(const Anzeigebild& anzeige, bool warm) {
    const QString wort = QString::fromStdString(warm ? anzeige.warmText : anzeige.kaltText);
    if (!anzeige.kalibrierung) {
        return wort;
    }
    const double wert = warm ? anzeige.warmWert : anzeige.kaltWert;
    return wort + QLatin1Char(' ') +
           Zahlformat::temperatur(anzeige.kalibrierung->temperatur(wert, anzeige.differenz),
                                  anzeige.differenz);
}

void Zeichner::text(QPainter& in, const QString& text, double groesse, const QColor& farbe, QPointF bei) {
    QFont schrift(QStringLiteral("Helvetica"));
    schrift.setBold(true);
    // Sizes are pixels; a point size at the surface's own resolution keeps fractions of a pixel,
    // which setPixelSize would round away.
    const int dpi = in.device() != nullptr ? in.device()->logicalDpiY() : 72;
    schrift.setPointSizeF(groesse * 72.0 / (dpi > 0 ? dpi : 72));
    in.setFont(schrift);
    in.setPen(farbe);
    in.drawText(bei, text);
}

// Qt calls tzset() for every local time, and with TZ unset glibc then takes the system's zone
// anew each time, freeing and copying its name: the caption's clock on two drawing threads, or on
// the appending thread and the main thread, does that at once. ":/etc/localtime" is the zone glibc
// and Qt take when TZ is unset; named once before any caption is drawn, every later tzset() only
// compares it. A change of the system's zone while the program runs is no longer followed.
void Zeichner::ortszeitFestlegen() {
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
    // Its copy of the name is made here, before the threads that read it start.
    tzset();
}

QString Zeichner::beschriftungsZeit(const QDateTime& zeit, const QLocale& locale) {
    return locale.toString(zeit.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
           locale.toString(zeit.time(), zeitformatMitSekunden(locale));
}

bool Zeichner::bildEinsetzen(std::uint8_t* ziel, int zeilenBytes, int breite, int hoehe,
                             const Anzeigebild& anzeige, const Darstellung& d) {
    const Bitmap& bild = anzeige.bild;
    if (bild.leer() || d.glatt) {
        return false;
    }
    const QRectF r = einpassen(d.ausrichtung, QRectF(0, 0, breite, hoehe));
    const int f = static_cast<int>(r.width()) / bild.breite();
    // Whole pixels only. `r` counts from the bottom left; the rows here from the top.
    if (f < 1 || r.width() != f * bild.breite() || r.height() != f * bild.hoehe() ||
        r.x() != std::floor(r.x()) || r.y() != std::floor(r.y())) {
        return false;
    }
    const int x0 = static_cast<int>(r.x());
    const int y0 = hoehe - static_cast<int>(r.y()) - f * bild.hoehe();
    const std::size_t pixel = 4;
    const auto zeile = [&](int y) { return ziel + static_cast<std::ptrdiff_t>(y) * zeilenBytes; };
    // Opaque black, as fillRect leaves it in an RGB32 image.
    const auto schwarz = [](std::uint8_t* von, int anzahl) {
        for (int i = 0; i < anzahl; ++i) {
            const std::uint8_t b[4] = {0, 0, 0, 0xff};
            std::memcpy(von + pixel * static_cast<std::size_t>(i), b, pixel);
        }
    };
    for (int y = 0; y < hoehe; ++y) {
        if (y < y0 || y >= y0 + f * bild.hoehe()) {
            schwarz(zeile(y), breite);
        }
    }
    const std::uint8_t* quelle = bild.bgra().data();
    for (int sy = 0; sy < bild.hoehe(); ++sy) {
        std::uint8_t* z = zeile(y0 + f * sy);
        schwarz(z, x0);
        schwarz(z + pixel * static_cast<std::size_t>(x0 + f * bild.breite()),
                breite - x0 - f * bild.breite());
        const std::uint8_t* q = quelle + bild.bytesProZeile() * static_cast<std::size_t>(sy);
        std::uint8_t* p = z + pixel * static_cast<std::size_t>(x0);
        for (int sx = 0; sx < bild.breite(); ++sx) {
            for (int j = 0; j < f; ++j) {
                std::memcpy(p, q, pixel);
                p += pixel;
            }
            q += pixel;
        }
        for (int j = 1; j < f; ++j) {
            std::memcpy(zeile(y0 + f * sy + j), z, pixel * static_cast<std::size_t>(breite));
        }
    }
    return true;
}

void Zeichner::gross(QPainter& in, int breite, int hoehe, const Anzeigebild& anzeige, const Darstellung& d,
                     bool bildDa) {
    const double W = breite;
    const double H = hoehe;
    const QRectF r = einpassen(d.ausrichtung, QRectF(0, 0, W, H));
    const Massstab m{LinksUnten(H), r, r.width() / d.ausrichtung.breite(), std::min(W, H) / 192.0};

    in.save();
    in.setRenderHint(QPainter::Antialiasing, true);
    in.setRenderHint(QPainter::TextAntialiasing, true);
    in.setRenderHint(QPainter::SmoothPixmapTransform, d.glatt);
    if (!bildDa) {
        in.fillRect(m.lu.rechteck(0, 0, W, H), Qt::black);
        if (!anzeige.bild.leer()) {
            in.drawImage(m.lu.rechteck(r.x(), r.y(), r.width(), r.height()), alsQImage(anzeige.bild));
        }
    }

    if (d.marken) {
        const QPointF warm = mitte(m, anzeige.warm, d);
        const QPointF kalt = mitte(m, anzeige.kalt, d);
        // Inside the picture, from 2 pixels above its bottom to just below the caption band.
        const double fs = markenmass(m).fs;
        const QRectF rahmen(r.x(), r.y() + 2, r.width(), H - band(m) - 0.1 * fs - (r.y() + 2));
        const QString warmText = markenText(anzeige, true);
        const QString kaltText = markenText(anzeige, false);
        const Etikettwunsch wuensche[] = {etikettwunsch(m, warm, warmText), etikettwunsch(m, kalt, kaltText)};
        const std::vector<QRectF> kaesten = etikettenSetzen(wuensche, rahmen);
        marke(in, m, warm, warmText, warmFarbe, kaesten[0]);
        marke(in, m, kalt, kaltText, kaltFarbe, kaesten[1]);
    }
    if (anzeige.linie) {
        in.setPen(stift(QColor::fromRgbF(1.0F, 0.9F, 0.2F, 0.9F), std::max(0.5 * m.s, 1.5)));
        const QPointF von = mitte(m, anzeige.linie->von, d);
        const QPointF bis = mitte(m, anzeige.linie->bis, d);
        in.drawLine(m.lu.punkt(von.x(), von.y()), m.lu.punkt(bis.x(), bis.y()));
    }
    if (anzeige.fadenkreuz) {
        const QPointF c = mitte(m, *anzeige.fadenkreuz, d);
        const double arm = 5 * m.s;
        in.setPen(stift(grau(1.0F, 0.9F), std::max(0.4 * m.s, 1.5)));
        in.drawLine(m.lu.punkt(c.x() - arm, c.y()), m.lu.punkt(c.x() + arm, c.y()));
        in.drawLine(m.lu.punkt(c.x(), c.y() - arm), m.lu.punkt(c.x(), c.y() + arm));
    }

    in.fillRect(m.lu.rechteck(0, H - band(m), W, band(m)), grau(0.0F, 0.55F));
    text(in, QStringLiteral("Glimmwarte   ") + beschriftungsZeit(QDateTime::currentDateTime()), 4.2 * m.u,
         Qt::white, m.lu.punkt(3 * m.s, H - 5.5 * m.u));
    in.restore();
}

} // namespace glimmwarte
