#include "output/Zeichner.h"

#include "output/LinksUnten.h"

#include <QDateTime>
#include <QFont>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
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

/// Number of characters, not of UTF-8 bytes or UTF-16 units: "wärmer" is 6.
qsizetype zeichen(const std::string& text) {
    return QString::fromStdString(text).toUcs4().size();
}

struct Massstab {
    LinksUnten lu;
    double breite;
    double hoehe;
    QRectF bildRechteck; // bottom-left coordinates
    double s;            // one camera pixel
    double u;            // caption unit
};

/// Centre of camera pixel `p`, bottom-left coordinates.
QPointF mitte(const Massstab& m, Punkt p, const Darstellung& d) {
    const Punkt a = Zeichner::anzeigePunkt(p, d);
    const double oben = m.bildRechteck.y() + m.bildRechteck.height();
    return {m.bildRechteck.x() + (static_cast<double>(a.x) + 0.5) * m.s,
            oben - (static_cast<double>(a.y) + 0.5) * m.s};
}

void marke(QPainter& p, const Massstab& m, QPointF c, const std::string& beschriftung, const QColor& farbe) {
    const double rho = 4 * m.s;
    const double linie = std::max(0.5 * m.s, 1.5);
    const double fs = 3.6 * m.s;
    const double cx = c.x();
    const double cy = c.y();

    p.setBrush(Qt::NoBrush);
    p.setPen(stift(grau(0.0F, 0.7F), linie));
    p.drawEllipse(m.lu.rechteck(cx - rho - 1, cy - rho - 1, 2 * (rho + 1), 2 * (rho + 1)));
    p.setPen(stift(farbe, linie));
    p.drawEllipse(m.lu.rechteck(cx - rho, cy - rho, 2 * rho, 2 * rho));
    p.drawLine(m.lu.punkt(cx - 2 * rho, cy), m.lu.punkt(cx - rho, cy));
    p.drawLine(m.lu.punkt(cx + rho, cy), m.lu.punkt(cx + 2 * rho, cy));

    const double bw = static_cast<double>(zeichen(beschriftung)) * fs * 0.62 + fs;
    const double bh = 1.5 * fs;
    double links = cx + 2.4 * rho;
    if (links + bw > m.breite) {
        links = cx - 2.4 * rho - bw;
    }
    const double unten = std::min(std::max(2.0, cy - 0.75 * fs), m.hoehe - (7 * m.u + 4) - 1.6 * fs);
    QPainterPath kasten;
    kasten.setFillRule(Qt::WindingFill);
    kasten.addRoundedRect(m.lu.rechteck(links, unten, bw, bh), 0.3 * fs, 0.3 * fs);
    p.fillPath(kasten, grau(0.0F, 0.6F));
    Zeichner::text(p, QString::fromStdString(beschriftung), fs, farbe,
                   m.lu.punkt(links + 0.5 * fs, unten + 0.42 * fs));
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

QString Zeichner::beschriftungsZeit(const QDateTime& zeit, const QLocale& locale) {
    return locale.toString(zeit.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
           locale.toString(zeit.time(), zeitformatMitSekunden(locale));
}

void Zeichner::gross(QPainter& in, int breite, int hoehe, const Anzeigebild& anzeige, const Darstellung& d) {
    const double W = breite;
    const double H = hoehe;
    const QRectF r = einpassen(d.ausrichtung, QRectF(0, 0, W, H));
    const Massstab m{LinksUnten(H), W, H, r, r.width() / d.ausrichtung.breite(), std::min(W, H) / 192.0};

    in.save();
    in.setRenderHint(QPainter::Antialiasing, true);
    in.setRenderHint(QPainter::TextAntialiasing, true);
    in.setRenderHint(QPainter::SmoothPixmapTransform, d.glatt);
    in.fillRect(m.lu.rechteck(0, 0, W, H), Qt::black);
    if (!anzeige.bild.leer()) {
        in.drawImage(m.lu.rechteck(r.x(), r.y(), r.width(), r.height()), alsQImage(anzeige.bild));
    }

    if (d.marken) {
        marke(in, m, mitte(m, anzeige.warm, d), anzeige.warmText, warmFarbe);
        marke(in, m, mitte(m, anzeige.kalt, d), anzeige.kaltText, kaltFarbe);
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

    const double band = 7 * m.u + 4;
    in.fillRect(m.lu.rechteck(0, H - band, W, band), grau(0.0F, 0.55F));
    text(in, QStringLiteral("Glimmwarte   ") + beschriftungsZeit(QDateTime::currentDateTime()), 4.2 * m.u,
         Qt::white, m.lu.punkt(3 * m.s, H - 5.5 * m.u));
    in.restore();
}

} // namespace glimmwarte
