#include "output/Zeichner.h"
#include "Bilder.h"
#include "QtUmgebung.h"
#include "output/Zahlformat.h"

#include <QFontInfo>
#include <cstdlib>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace glimmwarte {
namespace {

using test::einfarbig;

TEST(Zeichner, EinpassenFolgtDemSeitenverhaeltnis) {
    struct Fall {
        int drehungen;
        QRectF in;
        QRectF erwartet;
    };
    const Fall faelle[] = {
        {0, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {1, {0, 0, 1024, 768}, {224, 0, 576, 768}},
        {3, {0, 0, 1024, 768}, {224, 0, 576, 768}},
        {2, {10, 20, 400, 600}, {10, 170, 400, 300}},
        {1, {0, 0, 768, 1024}, {0, 0, 768, 1024}},
        // Below a height of 1 the width alone is compared with the aspect.
        {0, {0, 0, 1, 0.5}, {0, -0.125, 1, 0.75}},
        {0, {0, 0, 2, 1}, {1.0 / 3.0, 0, 4.0 / 3.0, 1}},
    };
    for (const Fall& f : faelle) {
        const QRectF r = Zeichner::einpassen(Ausrichtung(f.drehungen, false), f.in);
        EXPECT_DOUBLE_EQ(r.x(), f.erwartet.x()) << f.drehungen;
        EXPECT_DOUBLE_EQ(r.y(), f.erwartet.y()) << f.drehungen;
        EXPECT_DOUBLE_EQ(r.width(), f.erwartet.width()) << f.drehungen;
        EXPECT_DOUBLE_EQ(r.height(), f.erwartet.height()) << f.drehungen;
    }
}

TEST(Zeichner, AnzeigePunktSpiegeltZuerstUndDrehtDann) {
    struct Fall {
        Punkt p;
        int drehungen;
        bool spiegeln;
        Punkt erwartet;
    };
    const Fall faelle[] = {
        {{0, 0}, 0, true, {255, 0}},     {{0, 0}, 1, false, {191, 0}},     {{10, 20}, 0, false, {10, 20}},
        {{10, 20}, 1, false, {171, 10}}, {{10, 20}, 2, false, {245, 171}}, {{10, 20}, 3, false, {20, 245}},
        {{10, 20}, 1, true, {171, 245}},
    };
    for (const Fall& f : faelle) {
        Darstellung d;
        d.ausrichtung = Ausrichtung(f.drehungen, f.spiegeln);
        EXPECT_EQ(Zeichner::anzeigePunkt(f.p, d), f.erwartet) << f.p.x << "," << f.p.y << " " << f.drehungen;
    }
}

QImage malen(const Anzeigebild& a, const Darstellung& d, int breite = 1024, int hoehe = 768) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::magenta);
    QPainter p(&bild);
    Zeichner::gross(p, breite, hoehe, a, d);
    return bild;
}

int gruen(const QImage& b, int x, int y) {
    return qGreen(b.pixel(x, y));
}

// On a flat picture of green 200 the label box (black at 60 %) leaves green 80.
constexpr int bildGruen = 200;
constexpr int kastenGruen = 80;

TEST(Zeichner, BeschriftungWeichtRandUndBeschriftungsbandAus) {
    struct Fall {
        const char* name;
        Punkt warm;
        QPoint imKasten;
        QPoint ausserhalb;
    };
    // s = u = 4: ring 16, label 50.1 × 21.6 px, band 32 px high.
    const Fall faelle[] = {
        {"Mitte: rechts der Marke", {100, 96}, {465, 394}, {338, 394}},
        {"rechter Rand: links der Marke", {250, 96}, {938, 394}, {1020, 394}},
        {"oben: unter dem Band", {100, 0}, {465, 52}, {465, 32}},
        {"unten: 2 px über dem Rand", {100, 191}, {465, 764}, {465, 767}},
    };
    Darstellung d;
    for (const Fall& f : faelle) {
        Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
        a.warm = f.warm;
        a.kalt = {30, 150};
        const QImage b = malen(a, d);
        EXPECT_NEAR(gruen(b, f.imKasten.x(), f.imKasten.y()), kastenGruen, 2) << f.name;
        EXPECT_EQ(gruen(b, f.ausserhalb.x(), f.ausserhalb.y()), bildGruen) << f.name;
    }
}

TEST(Zeichner, BeschriftungsbreiteZaehltZeichenNichtBytes) {
    // "wärmer" is 6 characters but 7 bytes: 6 × 14.4 × 0.62 + 14.4 = 68.0 px from 440.4 on, so the
    // box ends at 508.4 and not at 517.3. Checked halfway up the box, clear of its corners.
    const Darstellung d;
    Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
    a.warm = {100, 96};
    a.kalt = {30, 150};
    a.warmText = "wärmer";
    const QImage b = malen(a, d);
    EXPECT_NEAR(gruen(b, 507, 386), kastenGruen, 2);
    EXPECT_EQ(gruen(b, 510, 386), bildGruen);
}

Kalibrierung kalibrierung(double a, double b) {
    Kalibrierung k;
    k.a = a;
    k.b = b;
    return k;
}

TEST(Zeichner, MarkenTextTraegtKalibriertSeineTemperatur) {
    struct Fall {
        const char* name;
        std::optional<Kalibrierung> k;
        bool differenz;
        float warmWert, kaltWert;
        const char* warm;
        const char* kalt;
        const char* warmEnglisch;
    };
    // 0.01 · 30964 − 273.15 = 36.49 shows as 36,5; 0.02 · −4 = −0.08 K as −0,1 K.
    const Fall faelle[] = {
        {"ohne Kalibrierung", std::nullopt, false, 30964, 27315, "warm", "kalt", "warm"},
        {"Grad", kalibrierung(0.01, -273.15), false, 30964, 27315, "warm 36,5 °C", "kalt 0,0 °C",
         "warm 36.5 °C"},
        {"Differenz in K", kalibrierung(0.02, -400), true, 61, -4, "wärmer +1,2 K", "kälter -0,1 K",
         "wärmer +1.2 K"},
        {"Differenz ohne Kalibrierung", std::nullopt, true, 61, -4, "wärmer", "kälter", "wärmer"},
    };
    for (const Fall& f : faelle) {
        Anzeigebild a;
        a.warmText = f.differenz ? "wärmer" : "warm";
        a.kaltText = f.differenz ? "kälter" : "kalt";
        a.differenz = f.differenz;
        a.kalibrierung = f.k;
        a.warmWert = f.warmWert;
        a.kaltWert = f.kaltWert;
        EXPECT_EQ(Zeichner::markenText(a, true), QString::fromUtf8(f.warm)) << f.name;
        EXPECT_EQ(Zeichner::markenText(a, false), QString::fromUtf8(f.kalt)) << f.name;
        Zahlformat::englischWaehlen(true);
        EXPECT_EQ(Zeichner::markenText(a, true), QString::fromUtf8(f.warmEnglisch)) << f.name;
        Zahlformat::englischWaehlen(false);
    }
}

TEST(Zeichner, GrossBeschriftetMitDerTemperatur) {
    // The label box fits "warm 36,5 °C", 12 characters: 12 × 14.4 × 0.62 + 14.4 = 121.5 px from
    // 440.4 on, so it ends at 561.9; the plain "warm" ends at 490.1.
    const Darstellung d;
    Anzeigebild ohne = einfarbig(d, 0, bildGruen, 0);
    ohne.warm = {100, 96};
    ohne.kalt = {30, 150};
    ohne.warmWert = 30964;
    ohne.kaltWert = 27315;
    Anzeigebild mit = ohne;
    mit.kalibrierung = kalibrierung(0.01, -273.15);
    const QImage b = malen(mit, d);
    EXPECT_NEAR(gruen(b, 560, 386), kastenGruen, 2);
    EXPECT_EQ(gruen(b, 564, 386), bildGruen);
    EXPECT_EQ(gruen(malen(ohne, d), 560, 386), bildGruen);

    // And the text drawn is the caption: the same as a label that carries it as its word. Below
    // the caption band, whose clock may tick between the drawings.
    Anzeigebild vorgeschrieben = ohne;
    vorgeschrieben.warmText = "warm 36,5 °C";
    vorgeschrieben.kaltText = "kalt 0,0 °C";
    const QImage c = malen(vorgeschrieben, d);
    int anders = 0;
    for (int y = 32; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            anders += b.pixel(x, y) != c.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(anders, 0);
}

TEST(Zeichner, EtikettenWeichenZurAnderenSeiteDannInDieNaechsteZeile) {
    // Bottom-left coordinates; labels 60 × 18, 20 beside the centre, their bottom 9 below it.
    const QRectF rahmen(0, 0, 400, 300);
    const auto wunsch = [](double x, double y) { return Zeichner::Etikettwunsch{{x, y}, {60, 18}, 20, 9}; };
    struct Fall {
        const char* name;
        std::vector<Zeichner::Etikettwunsch> wuensche;
        std::vector<QRectF> erwartet;
    };
    const Fall faelle[] = {
        {"rechts daneben", {wunsch(100, 150)}, {{120, 141, 60, 18}}},
        {"rechts kein Platz: links", {wunsch(390, 150)}, {{310, 141, 60, 18}}},
        {"der zweite links", {wunsch(100, 150), wunsch(101, 150)}, {{120, 141, 60, 18}, {21, 141, 60, 18}}},
        {"der dritte eine Zeile tiefer",
         {wunsch(100, 150), wunsch(101, 150), wunsch(100, 151)},
         {{120, 141, 60, 18}, {21, 141, 60, 18}, {120, 142 - 1.15 * 18, 60, 18}}},
        // On the right, held at the edge, it would cover the first: a row lower on its own side.
        {"am rechten Rand",
         {wunsch(390, 150), wunsch(391, 150)},
         {{310, 141, 60, 18}, {311, 141 - 1.15 * 18, 60, 18}}},
        // Held at the bottom, both sides taken: a row higher.
        {"am unteren Rand",
         {wunsch(100, 3), wunsch(101, 3), wunsch(100, 4)},
         {{120, 0, 60, 18}, {21, 0, 60, 18}, {120, 1.15 * 18, 60, 18}}},
        // In the corner both sides are held onto the first: a row below the held place.
        {"Ecke oben rechts",
         {wunsch(398, 298), wunsch(399, 299)},
         {{318, 282, 60, 18}, {319, 282 - 1.15 * 18, 60, 18}}},
    };
    for (const Fall& f : faelle) {
        const std::vector<QRectF> plaetze = Zeichner::etikettenSetzen(f.wuensche, rahmen);
        ASSERT_EQ(plaetze.size(), f.erwartet.size()) << f.name;
        for (std::size_t i = 0; i < plaetze.size(); ++i) {
            EXPECT_NEAR(plaetze[i].x(), f.erwartet[i].x(), 1e-9) << f.name << " " << i;
            EXPECT_NEAR(plaetze[i].y(), f.erwartet[i].y(), 1e-9) << f.name << " " << i;
            EXPECT_EQ(plaetze[i].size(), f.erwartet[i].size()) << f.name << " " << i;
        }
    }
}

TEST(Zeichner, NachbarnBeschriftungenUeberdeckenSichNicht) {
    // Where two label boxes (black at 60 %) lay over each other, green 200 falls to 32 over an
    // area; the thin halos of two rings crossing pass through 32 only along their edges.
    const auto doppelterGrund = [](const QImage& b) {
        const auto doppelt = [&b](int x, int y) {
            const QRgb p = b.pixel(x, y);
            return qRed(p) < 10 && qBlue(p) < 10 && std::abs(qGreen(p) - 32) <= 3;
        };
        int n = 0;
        for (int y = 1; y + 1 < b.height(); ++y) {
            for (int x = 1; x + 1 < b.width(); ++x) {
                bool flaeche = true;
                for (int i = 0; i < 9 && flaeche; ++i) {
                    flaeche = doppelt(x - 1 + i % 3, y - 1 + i / 3);
                }
                n += flaeche ? 1 : 0;
            }
        }
        return n;
    };
    struct Fall {
        const char* name;
        Punkt warm;
        Punkt kalt;
    };
    const Fall faelle[] = {
        {"nebeneinander", {100, 96}, {101, 96}},  {"übereinander", {100, 96}, {100, 97}},
        {"derselbe Punkt", {60, 120}, {60, 120}}, {"am rechten Rand", {254, 100}, {255, 101}},
        {"unter dem Band", {120, 1}, {121, 0}},   {"am unteren Rand", {30, 191}, {31, 190}},
    };
    const Darstellung d;
    for (const Fall& f : faelle) {
        Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
        a.warm = f.warm;
        a.kalt = f.kalt;
        a.warmText = "wärmer";
        a.kaltText = "kälter";
        EXPECT_EQ(doppelterGrund(malen(a, d)), 0) << f.name;
    }
}

TEST(Zeichner, BeschriftungBleibtImBild) {
    // A video frame with one quarter turn: the picture is 576 × 768 from x = 224, s = 3. Picture
    // (100, 5) is display (186, 100), its centre at (783.5, 301.5 from the top), 16.5 from the
    // picture's right edge.
    Darstellung d;
    d.ausrichtung = Ausrichtung(1, false);
    Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
    a.warm = {100, 5};
    a.kalt = {30, 150};
    const QImage b = malen(a, d);
    // The warm label's red letters, on the rows about the marker; the ring's ticks end at 807.5.
    int drinnen = 0;
    int draussen = 0;
    for (int y = 285; y < 320; ++y) {
        for (int x = 224; x < 1024; ++x) {
            const QRgb p = b.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) < 100) {
                (x >= 810 ? draussen : drinnen) += 1;
            }
        }
    }
    EXPECT_EQ(draussen, 0);
    EXPECT_GT(drinnen, 50);
}

TEST(Zeichner, OhneMarkenBleibenLinieFadenkreuzUndBand) {
    for (const bool marken : {true, false}) {
        Darstellung d;
        d.marken = marken;
        Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
        a.warm = {100, 96};
        a.kalt = {30, 150};
        a.linie = Linienzug({20, 180}, {60, 180});
        a.fadenkreuz = Punkt(200, 60);
        const QImage b = malen(a, d);
        SCOPED_TRACE(marken ? "mit Marken" : "ohne Marken");

        // Ring top and right stroke of the warm marker, and its label box.
        for (const QPoint p : {QPoint(402, 370), QPoint(428, 386)}) {
            const QRgb farbe = b.pixel(p);
            if (marken) {
                EXPECT_GT(qRed(farbe), 240);
                EXPECT_LT(qGreen(farbe), 60);
            } else {
                EXPECT_EQ(farbe, qRgb(0, bildGruen, 0));
            }
        }
        EXPECT_EQ(gruen(b, 465, 394) == bildGruen, !marken);
        // Both markers and their labels, wherever they are: moving them changes nothing below the
        // caption band (whose clock may tick between the two drawings) unless marks are on.
        Anzeigebild verschoben = a;
        verschoben.warm = {180, 40};
        verschoben.kalt = {220, 120};
        const QImage c = malen(verschoben, d);
        int anders = 0;
        for (int y = 32; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                anders += b.pixel(x, y) != c.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(anders == 0, !marken) << anders;

        const QRgb linie = b.pixel(160, 722);
        EXPECT_GT(qRed(linie), 200);
        EXPECT_GT(qGreen(linie), 200);
        EXPECT_LT(qBlue(linie), 80);
        // 1.6 px wide over two pixel rows: 0.9 × 0.8 of white in each.
        const QRgb kreuz = b.pixel(812, 242);
        EXPECT_GT(qRed(kreuz), 170);
        EXPECT_GT(qBlue(kreuz), 170);
        EXPECT_GT(qRed(b.pixel(802, 252)), 170);
        EXPECT_EQ(b.pixel(812, 246), qRgb(0, bildGruen, 0));
        // Flat caps: the arms end 5 s = 20 px from the centre (802, 242), not half a line width on.
        EXPECT_GT(qRed(b.pixel(821, 242)), 170);
        EXPECT_EQ(b.pixel(822, 242), qRgb(0, bildGruen, 0));
        EXPECT_EQ(b.pixel(802, 262), qRgb(0, bildGruen, 0));

        EXPECT_NEAR(gruen(b, 1020, 2), 90, 2);
        // The caption's baseline starts at (3 s, H − 5.5 u) = (12, 22 from the top); its capitals
        // of 4.2 u = 16.8 px reach about 12 px up. Only "Glimmwarte" is measured, which has no
        // descenders whatever the locale makes of the time after it.
        int hell = 0;
        int links = 1024;
        int oben = 32;
        int unten = -1;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 1024; ++x) {
                hell += qRed(b.pixel(x, y)) > 200 ? 1 : 0;
                if (x < 100 && qRed(b.pixel(x, y)) > 128) {
                    links = std::min(links, x);
                    oben = std::min(oben, y);
                    unten = std::max(unten, y);
                }
            }
        }
        EXPECT_GT(hell, 200) << "keine Schrift im Band";
        EXPECT_EQ(unten, 21);
        EXPECT_NEAR(oben, 10, 1);
        EXPECT_GE(links, 12);
        EXPECT_LE(links, 14);
    }
}

TEST(Zeichner, GrossStelltDasBildAufrechtUndGedrehtEingepasstDar) {
    // Top half red, bottom half green: the picture must not come out upside down.
    Darstellung d;
    Anzeigebild a = einfarbig(d, 0, bildGruen, 0);
    std::vector<std::uint8_t> bytes(a.bild.bgra().begin(), a.bild.bgra().end());
    for (std::size_t i = 0; i < bytes.size() / 2; i += 4) {
        bytes[i + 1] = 0;
        bytes[i + 2] = 255;
    }
    a.bild = *Bitmap::aus(std::move(bytes), 256, 192, false);
    d.marken = false;
    const QImage b = malen(a, d);
    EXPECT_EQ(b.pixel(500, 100), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(500, 700), qRgb(0, bildGruen, 0));

    // A video frame with one quarter turn: 576 × 768 centred, black bars at the sides.
    Darstellung gedreht;
    gedreht.ausrichtung = Ausrichtung(1, false);
    gedreht.marken = false;
    const QImage v = malen(einfarbig(gedreht, 0, bildGruen, 0), gedreht);
    EXPECT_EQ(v.pixel(100, 400), qRgb(0, 0, 0));
    EXPECT_EQ(v.pixel(223, 400), qRgb(0, 0, 0));
    EXPECT_EQ(v.pixel(224, 400), qRgb(0, bildGruen, 0));
    EXPECT_EQ(v.pixel(799, 400), qRgb(0, bildGruen, 0));
    EXPECT_EQ(v.pixel(800, 400), qRgb(0, 0, 0));
}

// The picture copied in by hand is Qt's scaled drawing to the byte, black around it included, in
// every orientation, for the sensor's and the stacked grid, in the video's and a photo's size;
// smoothing or a share of a pixel is left to Qt.
TEST(Zeichner, BildEinsetzenGleichtDemGemaltenBild) {
    struct Fall {
        int breite;
        int hoehe;
        int raster;
        bool glatt;
    };
    const Fall faelle[] = {
        {1024, 768, 1, false}, {1024, 768, 2, false}, {768, 1024, 1, false},
        {768, 1024, 2, false}, {1024, 768, 1, true},  {1000, 700, 1, false},
    };
    for (const Fall& fall : faelle) {
        for (int drehungen = 0; drehungen < 4; ++drehungen) {
            for (const bool spiegeln : {false, true}) {
                Darstellung d;
                d.ausrichtung = Ausrichtung(drehungen, spiegeln);
                d.glatt = fall.glatt;
                const int w = (d.ausrichtung.quer() ? 256 : 192) * fall.raster;
                const int h = (d.ausrichtung.quer() ? 192 : 256) * fall.raster;
                // Every pixel its own colour, so that one taken from a neighbour shows.
                std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                                4);
                for (std::size_t i = 0; i < bytes.size(); i += 4) {
                    const std::size_t n = i / 4;
                    bytes[i] = static_cast<std::uint8_t>(n);
                    bytes[i + 1] = static_cast<std::uint8_t>(n >> 8);
                    bytes[i + 2] = static_cast<std::uint8_t>(n * 7);
                    bytes[i + 3] = 0xff;
                }
                Anzeigebild a;
                a.bild = *Bitmap::aus(std::move(bytes), w, h, fall.glatt);
                a.warm = {200, 40};
                a.kalt = {30, 150};
                a.warmText = "warm";
                a.kaltText = "kalt";
                a.fadenkreuz = Punkt(128, 96);
                const QImage soll = malen(a, d, fall.breite, fall.hoehe);
                QImage ist(fall.breite, fall.hoehe, QImage::Format_RGB32);
                ist.fill(Qt::magenta);
                const bool eingesetzt = Zeichner::bildEinsetzen(
                    ist.bits(), static_cast<int>(ist.bytesPerLine()), fall.breite, fall.hoehe, a, d);
                // Whole squares: the sensor's grid always (4 or 3 pixels), the stacked one (2 or
                // 1.5) only where the picture lies as the surface does.
                const bool ganz =
                    (fall.breite == 1024 && fall.hoehe == 768) || (fall.breite == 768 && fall.hoehe == 1024);
                const bool erwartet =
                    !fall.glatt && ganz &&
                    (fall.raster == 1 || d.ausrichtung.quer() == (fall.breite > fall.hoehe));
                ASSERT_EQ(eingesetzt, erwartet) << fall.breite << " " << fall.raster << " " << drehungen;
                {
                    QPainter p(&ist);
                    Zeichner::gross(p, fall.breite, fall.hoehe, a, d, eingesetzt);
                }
                // Byte for byte, the fourth too. The caption's clock may have moved on between the
                // two drawings; its band is left out.
                int abweichend = 0;
                for (int y = 40; y < fall.hoehe; ++y) {
                    abweichend += std::memcmp(ist.constScanLine(y), soll.constScanLine(y),
                                              static_cast<std::size_t>(4 * fall.breite)) != 0;
                }
                EXPECT_EQ(abweichend, 0) << fall.breite << " × " << fall.hoehe << " Raster " << fall.raster
                                         << " drehungen " << drehungen << " spiegeln " << spiegeln;
            }
        }
    }
}

TEST(Zeichner, TextIstFettesHelveticaInPixeln) {
    QFont schrift(QStringLiteral("Helvetica"));
    schrift.setBold(true);
    EXPECT_TRUE(QFontInfo(schrift).family().startsWith(QStringLiteral("Nimbus Sans")))
        << QFontInfo(schrift).family().toStdString();

    QImage bild(300, 100, QImage::Format_RGB32);
    bild.fill(Qt::black);
    {
        QPainter p(&bild);
        Zeichner::text(p, QStringLiteral("HHH"), 40, Qt::white, QPointF(10, 60));
    }
    int oben = 100, unten = -1, links = 300;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (qRed(bild.pixel(x, y)) > 128) {
                oben = std::min(oben, y);
                unten = std::max(unten, y);
                links = std::min(links, x);
            }
        }
    }
    // Capital height of Nimbus Sans Bold is about 0.73 em: 29 px at 40 px, resting on the baseline.
    EXPECT_NEAR(60 - oben, 29, 2);
    EXPECT_EQ(unten, 59);
    EXPECT_GE(links, 10);
    EXPECT_LE(links, 14);
}

TEST(Zeichner, BeschriftungsZeitNachGebietsschema) {
    // The zone leaves no empty brackets or dangling comma behind.
    const struct {
        const char* name;
        const char* erwartet;
    } faelle[] = {
        {"de_DE", "31.12.26 06:23:48"}, {"en_US", "12/31/26 6:23:48 AM"},
        {"es_ES", "31/12/26 6:23:48"},  {"hr_HR", "31. 12. 2026. 06:23:48"},
        {"be_BY", "31.12.26 06:23:48"}, {"nus_SS", "31/12/2026 6:23:48 RW"},
    };
    const QDateTime zeit(QDate(2026, 12, 31), QTime(6, 23, 48));
    for (const auto& f : faelle) {
        EXPECT_EQ(Zeichner::beschriftungsZeit(zeit, QLocale(QString::fromLatin1(f.name))), f.erwartet)
            << f.name;
    }
}

TEST(Zeichner, AlsQImageKopiertNicht) {
    Darstellung d;
    const Anzeigebild a = einfarbig(d, 1, 2, 3);
    const QImage bild = Zeichner::alsQImage(a.bild);
    EXPECT_EQ(bild.format(), QImage::Format_RGB32);
    EXPECT_EQ(bild.constBits(), a.bild.bgra().data());
    EXPECT_EQ(bild.pixel(5, 5), qRgb(3, 2, 1));
    EXPECT_TRUE(Zeichner::alsQImage(Bitmap()).isNull());
}

} // namespace
} // namespace glimmwarte
