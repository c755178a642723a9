#include "processing/Kalibrierung.h"
#include "processing/Bezugshalt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glimmwarte {
namespace {

constexpr int breite = 256;
constexpr int hoehe = 192;

/// A frame whose values climb smoothly from 3000 at the top left to about 7000 at the bottom
/// right, plus `versatz`.
std::vector<std::uint16_t> rampe(int versatz = 0) {
    std::vector<std::uint16_t> w(breite * hoehe);
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            w[static_cast<std::size_t>(y * breite + x)] =
                static_cast<std::uint16_t>(3000 + 10 * x + 8 * y + versatz);
        }
    }
    return w;
}

Kalibrierung angepasst(const std::vector<Bezugspunkt>& punkte,
                       std::optional<double> steigung = std::nullopt) {
    const auto k = kalibrieren(punkte, steigung);
    if (const auto* grund = std::get_if<Ablehnung>(&k)) {
        ADD_FAILURE() << ablehnungsText(*grund);
        return {};
    }
    return std::get<Kalibrierung>(k);
}

// The truth is T = 0.01·v − 273.15 (a camera counting centikelvin): two references measured off
// the picture give readouts within 0.05 K of it everywhere.
TEST(Kalibrierung, ZweiPunkteTreffenDieWahreAbbildungImGanzenBild) {
    const auto wahr = [](double v) { return 0.01 * v - 273.15; };
    const auto bild = rampe();
    std::vector<Bezugspunkt> punkte;
    for (const Punkt p : {Punkt{20, 30}, Punkt{230, 170}}) {
        const double v = *rohMittel(bild, breite, hoehe, p);
        punkte.push_back({p, v, wahr(v)});
    }
    const Kalibrierung k = angepasst(punkte);
    EXPECT_LT(k.groessteAbweichung, 1e-9);
    double schlimmste = 0;
    for (const std::uint16_t v : bild) {
        schlimmste = std::max(schlimmste, std::abs(k.grad(v) - wahr(v)));
    }
    EXPECT_LT(schlimmste, 0.05);
    EXPECT_NEAR(k.kelvin(100), 1.0, 1e-9);
}

// Three references that do not lie on one line: the least-squares line, checked against the
// normal equations solved by Cramer's rule in long double, and its worst residual.
TEST(Kalibrierung, DreiVerrauschtePunkteGebenDieAusgleichsgerade) {
    const std::vector<Bezugspunkt> punkte{
        {{10, 10}, 3100, 0.3}, {{100, 90}, 4050, 36.9}, {{200, 150}, 6020, 99.6}};
    long double sv = 0, st = 0, svv = 0, svt = 0;
    for (const Bezugspunkt& p : punkte) {
        sv += p.roh;
        st += p.grad;
        svv += static_cast<long double>(p.roh) * p.roh;
        svt += static_cast<long double>(p.roh) * p.grad;
    }
    const long double n = punkte.size();
    const long double det = n * svv - sv * sv;
    const double a = static_cast<double>((n * svt - sv * st) / det);
    const double b = static_cast<double>((svv * st - sv * svt) / det);
    const Kalibrierung k = angepasst(punkte);
    EXPECT_NEAR(k.a, a, 1e-12);
    EXPECT_NEAR(k.b, b, 1e-8);
    double rest = 0;
    for (const Bezugspunkt& p : punkte) {
        rest = std::max(rest, std::abs(a * p.roh + b - p.grad));
    }
    EXPECT_NEAR(k.groessteAbweichung, rest, 1e-9);
    EXPECT_GT(k.groessteAbweichung, 0.1);
    EXPECT_EQ(k.punkte, punkte);
}

TEST(Kalibrierung, EinPunktSetztMitDerAltenSteigungNurDenVersatz) {
    const Kalibrierung k = angepasst({{{5, 5}, 4000, 20.0}}, 0.02);
    EXPECT_EQ(k.a, 0.02);
    EXPECT_NEAR(k.grad(4000), 20.0, 1e-12);
    EXPECT_NEAR(k.grad(4500), 30.0, 1e-12);
}

TEST(Kalibrierung, AblehnungenNennenIhrenGrund) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall {
        std::vector<Bezugspunkt> punkte;
        std::optional<double> steigung;
        Ablehnung grund;
    };
    const Fall faelle[] = {
        {{}, 0.01, Ablehnung::keinPunkt},
        {{{{1, 1}, 4000, 20}}, std::nullopt, Ablehnung::einPunktOhneSteigung},
        {{{{1, 1}, 4000, 20}}, -0.01, Ablehnung::einPunktOhneSteigung},
        {{{{1, 1}, 4000, nan}, {{2, 2}, 5000, 30}}, std::nullopt, Ablehnung::gradUngueltig},
        {{{{1, 1}, 4000, 20}, {{2, 2}, 5000, inf}}, std::nullopt, Ablehnung::gradUngueltig},
        {{{{1, 1}, 4000, 20}, {{2, 2}, 4019.9, 30}}, std::nullopt, Ablehnung::zuEng},
        {{{{1, 1}, 4000, 30}, {{2, 2}, 5000, 20}}, std::nullopt, Ablehnung::steigungNichtPositiv},
        {{{{1, 1}, 4000, 25}, {{2, 2}, 5000, 25}}, std::nullopt, Ablehnung::steigungNichtPositiv},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const auto k = kalibrieren(faelle[i].punkte, faelle[i].steigung);
        ASSERT_TRUE(std::holds_alternative<Ablehnung>(k)) << i;
        EXPECT_EQ(std::get<Ablehnung>(k), faelle[i].grund) << i;
        EXPECT_FALSE(ablehnungsText(faelle[i].grund).empty());
    }
    // Exactly the least spread is enough.
    EXPECT_TRUE(std::holds_alternative<Kalibrierung>(
        kalibrieren(std::vector<Bezugspunkt>{{{1, 1}, 4000, 20}, {{2, 2}, 4020, 30}})));
}

TEST(Kalibrierung, DasMittelNimmtDieFuenfMalFuenfPixelImBild) {
    const auto bild = rampe();
    // Inside: the ramp is linear, so the mean is the centre's value.
    EXPECT_DOUBLE_EQ(*rohMittel(bild, breite, hoehe, {100, 100}), 3000 + 1000 + 800);
    // In the corner only the 3 × 3 inside count: x and y 0 … 2.
    EXPECT_DOUBLE_EQ(*rohMittel(bild, breite, hoehe, {0, 0}), 3000 + 10 + 8);
    EXPECT_FALSE(rohMittel(bild, breite, hoehe, {256, 10}));
    EXPECT_FALSE(rohMittel(bild, breite, hoehe, {-1, 10}));
}

// The whole picture rises by 300 steps over 250 frames: with the hold, a second area keeps its
// temperature; without it, it reads a·300 warmer by the end.
TEST(Bezugshalt, FolgtDerDriftDesGanzenBildes) {
    const auto anfang = rampe();
    const Punkt bezug{30, 40};
    const Punkt anderes{200, 150};
    std::vector<Bezugspunkt> punkte{{bezug, *rohMittel(anfang, breite, hoehe, bezug), 20.0},
                                    {{220, 20}, *rohMittel(anfang, breite, hoehe, {220, 20}), 40.0}};
    Kalibrierung k = angepasst(punkte);
    k.bezugsflaeche = 0;
    auto halt = Bezugshalt::fuer(k);
    ASSERT_TRUE(halt);
    const double wahr = k.grad(*rohMittel(anfang, breite, hoehe, anderes));
    double schlimmste = 0;
    for (int n = 0; n < 250; ++n) {
        const auto bild = rampe(300 * n / 249);
        const double b = halt->nachfuehren(bild, breite, hoehe);
        EXPECT_EQ(halt->stand(), Bezugshalt::Stand::haelt) << n;
        schlimmste =
            std::max(schlimmste, std::abs(k.a * *rohMittel(bild, breite, hoehe, anderes) + b - wahr));
    }
    EXPECT_LT(schlimmste, 0.2);
    const auto spaet = rampe(300);
    EXPECT_NEAR(k.grad(*rohMittel(spaet, breite, hoehe, anderes)) - wahr, k.a * 300, 1e-9);
}

// A hand over the reference moves it alone: the hold pauses with the last offset, and takes up
// again once the area is back. An area outside the picture pauses it as well.
TEST(Bezugshalt, PausiertWennNurDieFlaecheSichBewegt) {
    const auto bild = rampe();
    const Punkt bezug{30, 40};
    Kalibrierung k =
        angepasst({{bezug, *rohMittel(bild, breite, hoehe, bezug), 20.0}, {{220, 20}, 5000, 40.0}});
    k.bezugsflaeche = 0;
    auto halt = Bezugshalt::fuer(k);
    ASSERT_TRUE(halt);
    const double b = halt->nachfuehren(bild, breite, hoehe);
    auto bedeckt = bild;
    for (int y = 38; y <= 42; ++y) {
        for (int x = 28; x <= 32; ++x) {
            bedeckt[static_cast<std::size_t>(y * breite + x)] += 51;
        }
    }
    EXPECT_EQ(halt->nachfuehren(bedeckt, breite, hoehe), b);
    EXPECT_EQ(halt->stand(), Bezugshalt::Stand::abweichend);
    EXPECT_EQ(halt->nachfuehren(rampe(10), breite, hoehe), k.b - k.a * 10);
    EXPECT_EQ(halt->stand(), Bezugshalt::Stand::haelt);

    Kalibrierung draussen = k;
    draussen.punkte[0].ort = {300, 40};
    auto fern = Bezugshalt::fuer(draussen);
    EXPECT_EQ(fern->nachfuehren(bild, breite, hoehe), k.b);
    EXPECT_EQ(fern->stand(), Bezugshalt::Stand::ausserhalb);

    EXPECT_FALSE(Bezugshalt::fuer(angepasst({{bezug, 4000, 20.0}, {{220, 20}, 5000, 40.0}})));
}

} // namespace
} // namespace glimmwarte
