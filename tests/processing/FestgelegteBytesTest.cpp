// The bytes each road produces for fixed synthetic frames, pinned by a digest. The loops behind
// them are tuned for speed; any change of a single output byte, or of a float's last bit, fails
// here. The inputs use integer patterns, plain float arithmetic and the standard library's
// generators only, so they are the same bytes in every build.

#include "frames/RohRahmen.h"
#include "processing/Einfaerben.h"
#include "processing/Palette.h"
#include "processing/Postfach.h"
#include "processing/Stapler.h"
#include "processing/Testbilder.h"
#include "processing/Verarbeiter.h"
#include "processing/Wasserfallempfaenger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace glimmwarte;

namespace {

// FNV-1a over everything fed in, in order.
struct Pruefsumme {
    std::uint64_t wert = 14695981039346656037ULL;

    void bytes(const void* daten, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(daten);
        for (std::size_t i = 0; i < n; ++i) {
            wert = (wert ^ b[i]) * 1099511628211ULL;
        }
    }
    template <typename T> void werte(std::span<const T> v) { bytes(v.data(), v.size_bytes()); }
    void zahl(std::int64_t z) { bytes(&z, sizeof z); }
    void bitmap(const Bitmap& b) {
        zahl(b.breite());
        zahl(b.hoehe());
        werte(b.bgra());
    }
};

// Every orientation: four quarter turns, each plain and mirrored.
std::vector<Ausrichtung> alleAusrichtungen() {
    std::vector<Ausrichtung> a;
    for (int drehung = 0; drehung < 4; ++drehung) {
        a.emplace_back(drehung, false);
        a.emplace_back(drehung, true);
    }
    return a;
}

// A sensor frame of steps around 3000: a slanted ramp, a warm and a cold block that move with
// `nummer`, and noise of a few steps.
std::vector<std::uint16_t> sensorWerte(unsigned nummer) {
    std::mt19937 gen(nummer + 100);
    std::uniform_int_distribution<int> rauschen(-4, 4);
    std::vector<std::uint16_t> werte(HikBild::pixel);
    const int wx = 60 + static_cast<int>(nummer % 5);
    const int wy = 50 + static_cast<int>(nummer % 3);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            int v = 3000 + (x * 5 + y * 3) % 300 + ((x / 16 + y / 16) % 2) * 80 + rauschen(gen);
            if (std::abs(x - wx) < 7 && std::abs(y - wy) < 6) {
                v += 600;
            }
            if (std::abs(x - 190) < 5 && std::abs(y - 140) < 8) {
                v -= 450;
            }
            werte[static_cast<std::size_t>(y * 256 + x)] = static_cast<std::uint16_t>(v);
        }
    }
    return werte;
}

HikBild sensorBild(unsigned nummer) {
    return *HikBild::dekodieren(rohRahmen(sensorWerte(nummer)), 512);
}

// The frames of the stacking road: the same scene moved by fractions of a pixel, with noise.
std::vector<std::vector<float>> bewegteFolge() {
    const auto roh = sensorWerte(0);
    const std::vector<float> szene(roh.begin(), roh.end());
    const float bewegung[][2] = {{0.0f, 0.0f},  {0.3f, 0.1f}, {0.6f, 0.3f},   {1.3f, -0.4f}, {-0.8f, 1.1f},
                                 {0.2f, -0.6f}, {0.9f, 0.5f}, {-0.4f, -0.2f}, {2.6f, 1.7f},  {0.0f, 0.0f}};
    std::vector<std::vector<float>> folge;
    std::uint32_t saat = 1;
    for (const auto& b : bewegung) {
        folge.push_back(testbilder::verrauscht(testbilder::verschoben(szene, b[0], b[1]), 3.0f, saat++));
    }
    return folge;
}

HikBild alsBild(const std::vector<float>& werte) {
    const std::vector<std::uint16_t> roh(werte.begin(), werte.end());
    return *HikBild::dekodieren(rohRahmen(roh), 512);
}

struct Wasserfallbilder : Wasserfallempfaenger {
    Pruefsumme summe;
    int anzahl = 0;
    void zeigen(const std::optional<Bitmap>& bild) override {
        ++anzahl;
        summe.zahl(bild.has_value());
        if (bild) {
            summe.bitmap(*bild);
        }
    }
};

// One pipeline fed a frame at a time; the digest covers every published picture, both markers
// and every waterfall picture handed to the view.
struct Weg {
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());
    std::shared_ptr<Wasserfallbilder> wasserfall = std::make_shared<Wasserfallbilder>();
    Pruefsumme summe;

    explicit Weg(void (*einstellen)(Darstellung&)) {
        v->wasserfallAnsicht(wasserfall);
        Darstellung d;
        einstellen(d);
        v->darstellung(d);
    }
    void zeigen(const HikBild& bild) {
        v->verarbeiten(bild);
        post.abarbeiten();
        const Anzeigebild a = *v->anzeige();
        summe.bitmap(a.bild);
        summe.zahl(a.warm.x);
        summe.zahl(a.warm.y);
        summe.zahl(a.kalt.x);
        summe.zahl(a.kalt.y);
    }
};

} // namespace

TEST(FestgelegteBytes, EinfaerbenDerSensorbilder) {
    Pruefsumme summe;
    std::vector<std::uint16_t> tot = sensorWerte(3);
    // Dead pixels at both ends of the range stretch minimum and maximum over all 16 bits.
    tot[50 * 256 + 50] = 0;
    tot[120 * 256 + 200] = 65535;
    const HikBild bilder[] = {sensorBild(1), *HikBild::dekodieren(rohRahmen(tot), 512)};
    for (const HikBild& bild : bilder) {
        for (const Palette p : {Palette(Palette::eisen), Palette(Palette::regenbogen)}) {
            for (const bool strecken : {true, false}) {
                for (const Ausrichtung a : alleAusrichtungen()) {
                    summe.werte(
                        std::span<const std::uint8_t>(Einfaerben::bgra(bild, p.tabelle(), strecken, a)));
                }
            }
        }
    }
    EXPECT_EQ(summe.wert, 0xc9d459dbc354b34dULL) << std::hex << summe.wert;
}

TEST(FestgelegteBytes, EinfaerbenDesFeinenGitters) {
    // The stacker's 512 × 384 grid, with values below, inside and above the range, NaN and both
    // infinities; and a narrow range below the smallest width.
    std::vector<float> werte = testbilder::zufall(512 * 384, 2900.0f, 3700.0f, 5);
    werte[10] = std::numeric_limits<float>::quiet_NaN();
    werte[511] = std::numeric_limits<float>::infinity();
    werte[512 * 200 + 3] = -std::numeric_limits<float>::infinity();
    werte[777] = -1.0e30f;
    Pruefsumme summe;
    const Farbtabelle tabelle = Palette(Palette::inferno).tabelle();
    for (const Ausrichtung a : alleAusrichtungen()) {
        const Eingefaerbt e = einfaerben(werte, 512, 384, 3000.0f, 3600.0f, tabelle, a);
        summe.zahl(e.breite);
        summe.zahl(e.hoehe);
        summe.werte(std::span<const std::uint8_t>(e.bgra));
    }
    const Eingefaerbt eng = einfaerben(werte, 512, 384, 3300.0f, 3300.0f, tabelle, Ausrichtung(1, true));
    summe.werte(std::span<const std::uint8_t>(eng.bgra));
    EXPECT_EQ(summe.wert, 0x6fda047f61e2e459ULL) << std::hex << summe.wert;
}

TEST(FestgelegteBytes, StaplerHinzuUndBezug) {
    Pruefsumme summe;
    Stapler s;
    for (const auto& bild : bewegteFolge()) {
        summe.werte(std::span<const float>(s.hinzu(bild)));
        summe.werte(std::span<const float>(*s.bezug()));
        const Stapler::Versatz v = s.letzteVerschiebung();
        summe.bytes(&v.dx, sizeof v.dx);
        summe.bytes(&v.dy, sizeof v.dy);
    }
    // A jump threshold that every pixel exceeds takes the new frame whole.
    s.sprung(0.5f);
    s.anteil(0.4f);
    summe.werte(std::span<const float>(s.hinzu(bewegteFolge()[3])));
    EXPECT_EQ(summe.wert, 0xf8f49665b1c3c14bULL) << std::hex << summe.wert;
}

TEST(FestgelegteBytes, DieWegeDerPipeline) {
    struct Fall {
        const char* name;
        void (*einstellen)(Darstellung&);
        std::uint64_t erwartet;
    };
    const Fall faelle[] = {
        {"schlicht", [](Darstellung&) {}, 0xd9a17981fd1f867dULL},
        {"schlicht gedreht, ohne Strecken",
         [](Darstellung& d) {
             d.ausrichtung = Ausrichtung(3, true);
             d.strecken = false;
             d.palette = Palette::schwarzHeiss;
             d.tabelle = Palette(Palette::schwarzHeiss).tabelle();
         },
         0x54bdd86df1ccf736ULL},
        {"Differenz", [](Darstellung& d) { d.differenz = true; }, 0x85981e7a3d0c8880ULL},
        {"Stapel", [](Darstellung& d) { d.superres = true; }, 0x0811c75f45dbbf47ULL},
        {"Stapel gedreht mit Wasserfall",
         [](Darstellung& d) {
             d.superres = true;
             d.wasserfall = true;
             d.ausrichtung = Ausrichtung(1, true);
         },
         0xdcd9d85b8fbc3c6eULL},
        {"Wasserfall", [](Darstellung& d) { d.wasserfall = true; }, 0xa8261bce32ddf16eULL},
        {"Differenz mit Wasserfall",
         [](Darstellung& d) {
             d.differenz = true;
             d.wasserfall = true;
         },
         0xe4fd312cbbd47ba6ULL},
    };
    const auto folge = bewegteFolge();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Weg weg(f.einstellen);
        for (unsigned runde = 0; runde < 2; ++runde) {
            for (const auto& werte : folge) {
                weg.zeigen(alsBild(werte));
            }
        }
        for (unsigned i = 0; i < 4; ++i) {
            weg.zeigen(sensorBild(i));
        }
        weg.summe.zahl(weg.wasserfall->anzahl);
        weg.summe.zahl(static_cast<std::int64_t>(weg.wasserfall->summe.wert));
        EXPECT_EQ(weg.summe.wert, f.erwartet) << std::hex << weg.summe.wert;
    }
}
