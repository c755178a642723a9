/*
 * Tests the processing pipeline from the outside: synthetic frames go in one at a time, and the
 * resulting picture, scale, readouts, tone target and waterfall rows are compared with expected
 * values. The expectation is usually rebuilt beside it from the same building blocks (difference,
 * smoother, stack, line sampling, colouring), often byte for byte, so a rebuilt copy must see the
 * same frames in the same order as the pipeline. Pictures can be read as soon as a frame is
 * processed, while waterfall views arrive only once the mailbox is worked off. The last test
 * changes settings while a second thread feeds frames.
 */
#include "frames/RohRahmen.h"
#include "processing/Differenz.h"
#include "processing/DifferenzPalette.h"
#include "processing/Einfaerben.h"
#include "processing/Linie.h"
#include "processing/Postfach.h"
#include "processing/Stapler.h"
#include "processing/Verarbeiter.h"
#include "processing/WaermeTon.h"
#include "processing/Wasserfall.h"
#include "processing/Zeichner.h"
#include "processing/Zeitglaettung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using namespace glimmwarte;

namespace {

// A gentle pattern around 3000 steps with a warm and a cold spot, plus noise of a few steps that
// differs from frame to frame; `warm` lifts the warm spot, so that later frames differ.
HikBild bildNummer(unsigned nummer, int warm = 0) {
    // Seeding with the frame number makes a frame repeatable: the same number and `warm` give the
    // same values within a run, which the rebuilt expectations rely on.
    std::mt19937 gen(nummer);
    std::uniform_int_distribution<int> rauschen(-3, 3);
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            int v = 3000 + (x * 3 + y * 2) % 200 + rauschen(gen);
            // An 11 × 11 spot centred on (60, 50). There the pattern gives (180 + 100) % 200 = 80,
            // so the centre holds 3480 ± 3 plus `warm`.
            if (std::abs(x - 60) < 6 && std::abs(y - 50) < 6) {
                v += 400 + warm;
            }
            // A 9 × 9 spot centred on (190, 140), where the pattern gives 850 % 200 = 50 and the
            // value is 2550 ± 3. Both spots stay clear of row 96, along which the default
            // waterfall line runs.
            if (std::abs(x - 190) < 5 && std::abs(y - 140) < 5) {
                v -= 500;
            }
            werte[static_cast<std::size_t>(y * 256 + x)] = static_cast<std::uint16_t>(v);
        }
    }
    return *HikBild::dekodieren(rohRahmen(werte), 512);
}

// Values only 0 … 2 steps apart, so that the stack's bounds are closer than 4.
HikBild flachesBild(unsigned nummer) {
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (std::size_t i = 0; i < werte.size(); ++i) {
        // Because 7 leaves remainder 1 on division by 3, neighbouring pixels step through 2000,
        // 2001, 2002, and each new frame number moves the pattern on by one.
        werte[i] = static_cast<std::uint16_t>(2000 + (i * 7 + nummer) % 3);
    }
    return *HikBild::dekodieren(rohRahmen(werte), 512);
}

bool gleicheBytes(const Bitmap& a, std::span<const std::uint8_t> b) {
    // The form with four iterators also compares the lengths, so a picture of another size is
    // unequal rather than read past its end.
    return std::equal(a.bgra().begin(), a.bgra().end(), b.begin(), b.end());
}

// The display range of a stack, straightforwardly: every ninth value, sorted, the two indices
// (or the ends), and at least 4 steps wide.
std::pair<float, float> stapelBereich(const std::vector<float>& stapel, bool strecken) {
    std::vector<float> probe;
    for (std::size_t i = 0; i < stapel.size(); i += 9) {
        probe.push_back(stapel[i]);
    }
    std::sort(probe.begin(), probe.end());
    // 512 · 384 = 196608 stack values; every ninth from index 0 makes 21846. The fixed indices
    // below hold only for this count.
    EXPECT_EQ(probe.size(), 21846U);
    // Stretching skips 218 samples at each end: indices 0 to 217 lie below the lower bound, 21628
    // to 21845 above the upper one. Without stretching the extremes themselves are the bounds.
    const float lo = strecken ? probe[218] : probe.front();
    const float hi = strecken ? probe[21627] : probe.back();
    return {lo, std::max(hi, lo + 4.0f)};
}

// Where `w` lies in lo … hi, held to 0 … 1.
float stufeZwischen(float w, float lo, float hi) {
    // Needs hi > lo. Stack ranges meet this through their minimum width of 4; for example 3001 in
    // 3000 … 3004 gives 0.25.
    return std::clamp((w - lo) / (hi - lo), 0.0f, 1.0f);
}

// Keeps each delivered picture in order of arrival, so tests can check both the latest one and how
// many calls were made. An empty optional is kept as well.
struct WasserfallAnsicht : Wasserfallempfaenger {
    std::vector<std::optional<Bitmap>> erhalten;
    void zeigen(const std::optional<Bitmap>& bild) override { erhalten.push_back(bild); }
};

class VerarbeiterWegeTest : public ::testing::Test {
protected:
    // Must stay declared before `v`, whose initialiser already asks it for a poster. Members are
    // destroyed in reverse, so the fixture also lets go of `v` before the mailbox goes.
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());

    // Returns the picture of exactly this frame, without working off the mailbox. The result is a
    // copy, so it can still be compared after later frames.
    Anzeigebild zeigen(const HikBild& bild) {
        v->verarbeiten(bild);
        return *v->anzeige();
    }
    // Reads the current settings, changes them and writes them back, so fields the caller leaves
    // alone keep their values. The plain function pointer accepts only lambdas without captures.
    void setzen(void (*aendern)(Darstellung&)) {
        Darstellung d = v->darstellung();
        aendern(d);
        v->darstellung(d);
    }
};

} // namespace

TEST_F(VerarbeiterWegeTest, DifferenzSammeltAchtBilderUndZeigtDannDieDifferenz) {
    // Every user-visible word goes through the translation hook.
    v = Verarbeiter::erzeugen(post.poster(), [](std::string_view w) { return "<" + std::string(w) + ">"; });
    Darstellung d;
    d.differenz = true;
    d.ausrichtung = Ausrichtung(1, false);
    v->darstellung(d);

    std::vector<HikBild> bilder;
    for (unsigned i = 0; i < 7; ++i) {
        bilder.push_back(bildNummer(i));
        const Anzeigebild a = zeigen(bilder.back());
        EXPECT_EQ(a.hinweis, "<Bezug wird aufgenommen …>") << i;
        EXPECT_EQ(a.warmText, "<warm>");
        EXPECT_EQ(a.kaltText, "<kalt>");
        EXPECT_EQ(a.warm, bilder.back().heiss());
        // While the reference is being collected the ordinary picture is shown, although `d`
        // already asks for the difference.
        EXPECT_TRUE(gleicheBytes(a.bild, Zeichner::bild(bilder.back(), d)->bgra())) << i;
        EXPECT_FALSE(v->differenzBereit());
        // The centre of the warm spot is about 3480, so an absolute readout begins with 3 and a
        // signed one would not.
        EXPECT_EQ(v->auskunft(Punkt{60, 50}).text->front(), '3') << "ohne Vorzeichen";
    }

    // The eighth frame completes the reference and is already shown as a difference.
    Kalibrierung kalibrierung;
    kalibrierung.a = 0.02;
    // An offset other than 0 makes a wrong conversion visible. It cancels in a difference: for Δ =
    // 80 the result is 0.02 · 80 = 1.6 K, whereas adding b would give −48.4.
    kalibrierung.b = -50;
    v->kalibrierung(kalibrierung);
    // The extra 90 steps set this frame apart from the seven before it, so the warmest difference
    // has to lie in the spot around x = 60. The frame is itself part of the reference.
    bilder.push_back(bildNummer(7, 90));
    const Anzeigebild a = zeigen(bilder.back());
    ASSERT_TRUE(v->differenzBereit());
    EXPECT_FALSE(a.hinweis);
    EXPECT_EQ(a.warmText, "<wärmer>");
    EXPECT_EQ(a.kaltText, "<kälter>");

    const auto bezug = Differenz::ausBildern(bilder);
    // The copy starts with the eighth frame, since the seven collecting frames do not pass through
    // the smoother. It is kept for the ninth frame further down, where its history matters.
    Zeitglaettung glaettung(0.3f, 40.0f);
    const std::vector<float> delta = bezug->differenz(glaettung.hinzu(bilder.back().fliess()));
    const float s = Differenz::spanne(delta);
    const Eingefaerbt erwartet =
        einfaerben(delta, 256, 192, -s, s, DifferenzPalette::tabelle(), d.ausrichtung);
    // This orientation swaps the sides of the 256 × 192 picture. Only the bitmap is turned: the
    // marked points and the readout below still use unturned frame coordinates, as the index 50 ·
    // 256 + 60 shows.
    ASSERT_EQ(a.bild.breite(), 192);
    EXPECT_TRUE(gleicheBytes(a.bild, erwartet.bgra));
    EXPECT_EQ(a.skalaVon, -s);
    EXPECT_EQ(a.skalaBis, s);
    EXPECT_EQ(a.warm, Differenz::extreme(delta).waermer);
    EXPECT_EQ(a.kalt, Differenz::extreme(delta).kaelter);
    EXPECT_LT(std::abs(a.warm.x - 60), 6);

    // The readout is signed and lies in −s … +s.
    const Auskunft k = v->auskunft(Punkt{60, 50});
    EXPECT_EQ(k.text->front(), '+');
    EXPECT_EQ(v->auskunft(Punkt{0, 0}).text->substr(0, 1).find_first_of("+-"), 0U);
    const float w = delta[50 * 256 + 60];
    // Maps −s to 0, no change to 0.5 and +s to 1; a difference of s / 2 reads 0.75.
    EXPECT_NEAR(*k.stufe, std::clamp((w + s) / (2 * s), 0.0f, 1.0f), 1e-6);
    // Calibrated, a difference converts as a·Δ in K.
    EXPECT_TRUE(k.differenz);
    ASSERT_TRUE(k.temperatur);
    EXPECT_NEAR(*k.temperatur, 0.02 * w, 1e-9);

    // The next frame runs through the same smoother.
    const HikBild neuntes = bildNummer(8, 90);
    const Anzeigebild b = zeigen(neuntes);
    const std::vector<float> delta2 = bezug->differenz(glaettung.hinzu(neuntes.fliess()));
    const float s2 = Differenz::spanne(delta2);
    EXPECT_TRUE(gleicheBytes(
        b.bild, einfaerben(delta2, 256, 192, -s2, s2, DifferenzPalette::tabelle(), d.ausrichtung).bgra));
}

TEST_F(VerarbeiterWegeTest, NeueSammlungNachUmschaltenOderNeuemBezug) {
    setzen([](Darstellung& d) { d.differenz = true; });
    struct Fall {
        const char* name;
        unsigned
            vorher; // frames shown before the request: a finished reference plus two, or half a collection
        void (*ausloesen)(Verarbeiter&);
    };
    // The frame processed between switching off and on lets the processing see the difference
    // switched off.
    const auto umschalten = [](Verarbeiter& v) {
        Darstellung d = v.darstellung();
        d.differenz = false;
        v.darstellung(d);
        v.verarbeiten(bildNummer(50));
        // The request is acted on even on the plain road, and nothing is collected.
        EXPECT_FALSE(v.differenzBereit());
        EXPECT_FALSE(v.anzeige()->hinweis);
        d.differenz = true;
        v.darstellung(d);
    };
    const Fall faelle[] = {
        {"neuer Bezug", 10, [](Verarbeiter& v) { v.neuerBezug(); }},
        {"aus und wieder an", 10, umschalten},
        {"neuer Bezug beim Sammeln", 3, [](Verarbeiter& v) { v.neuerBezug(); }},
        {"aus und an beim Sammeln", 3, umschalten},
    };
    // Runs on through the cases, so the collecting frames of one case carry different noise from
    // those of the case before. A reference still holding old frames would then differ from the
    // expected one.
    unsigned saat = 0;
    for (const Fall& f : faelle) {
        // The case before left a finished reference. Discarding it first makes the following three
        // frames part of a collection, as the case intends.
        if (f.vorher < 8) {
            v->neuerBezug();
        }
        for (unsigned i = 0; i < f.vorher; ++i) {
            // The two frames after the finished reference are 90 steps warmer in the spot, which
            // gives the smoother a history that would show in the expected bytes if it survived
            // the restart.
            zeigen(bildNummer(saat++, i >= 8 ? 90 : 0));
        }
        f.ausloesen(*v);
        std::vector<HikBild> sammlung;
        // All seven must still show the hint. If three frames from a broken-off collection were
        // counted, the reference would be complete at the fifth new one, since 3 + 5 = 8.
        for (unsigned i = 0; i < 7; ++i) {
            sammlung.push_back(bildNummer(saat++));
            const Anzeigebild a = zeigen(sammlung.back());
            EXPECT_EQ(a.hinweis, "Bezug wird aufgenommen …") << f.name << " " << i;
            EXPECT_FALSE(v->differenzBereit()) << f.name;
        }
        sammlung.push_back(bildNummer(saat++, 30));
        const Anzeigebild a = zeigen(sammlung.back());
        EXPECT_TRUE(v->differenzBereit()) << f.name;
        EXPECT_EQ(a.warmText, "wärmer") << f.name;
        // A fresh smoother: the new frame is taken as it is.
        const std::vector<float> delta = Differenz::ausBildern(sammlung)->differenz(sammlung.back().fliess());
        const float s = Differenz::spanne(delta);
        EXPECT_TRUE(gleicheBytes(
            a.bild, einfaerben(delta, 256, 192, -s, s, DifferenzPalette::tabelle(), Ausrichtung()).bgra))
            << f.name;
    }
}

// With both modes on, the difference wins: the picture keeps 256 columns instead of the stack's
// 512, and the stack count stays 0 even for the frames that only collect the reference.
TEST_F(VerarbeiterWegeTest, DifferenzVorStapelnUndDerStaplerBleibtUngefuettert) {
    setzen([](Darstellung& d) {
        d.differenz = true;
        d.superres = true;
    });
    for (unsigned i = 0; i < 9; ++i) {
        const Anzeigebild a = zeigen(bildNummer(i));
        EXPECT_EQ(a.bild.breite(), 256);
        EXPECT_EQ(a.warmText, i < 7 ? "warm" : "wärmer");
    }
    EXPECT_EQ(v->stapelBilder(), 0);
}

TEST_F(VerarbeiterWegeTest, StapelGrenzenAusJedemNeuntenWert) {
    struct Fall {
        bool strecken;
        bool flach;
    };
    for (const Fall f : {Fall{true, false}, Fall{false, false}, Fall{true, true}, Fall{false, true}}) {
        // Every case needs an empty stack; frames left from the case before would change both the
        // picture and the count of 3.
        v = Verarbeiter::erzeugen(post.poster());
        Darstellung d;
        d.superres = true;
        d.strecken = f.strecken;
        d.ausrichtung = Ausrichtung(2, true);
        v->darstellung(d);
        Stapler nachbau;
        Anzeigebild a;
        for (unsigned i = 0; i < 3; ++i) {
            const HikBild bild = f.flach ? flachesBild(i) : bildNummer(i);
            a = zeigen(bild);
            nachbau.hinzu(bild.fliess());
        }
        EXPECT_EQ(v->stapelBilder(), 3);

        const std::vector<float>& stapel = *nachbau.stapel();
        const auto [lo, hi] = stapelBereich(stapel, f.strecken);
        // The flat frames span at most 2 steps, so the minimum width of 4 decides their range. The
        // patterned frames are far wider and must not reach that floor.
        EXPECT_EQ(hi == lo + 4.0f, f.flach);
        const Eingefaerbt erwartet = einfaerben(stapel, 512, 384, lo, hi, d.tabelle, d.ausrichtung);
        ASSERT_EQ(a.bild.breite(), 512);
        ASSERT_EQ(a.bild.hoehe(), 384);
        EXPECT_TRUE(gleicheBytes(a.bild, erwartet.bgra)) << f.strecken << f.flach;
        EXPECT_EQ(a.skalaVon, lo);
        EXPECT_EQ(a.skalaBis, hi);
        EXPECT_EQ(a.warmText, "warm");

        // The readout reads the stack reduced to the picture, within the stack's range.
        const std::vector<float> klein = *nachbau.bezug();
        // The value comes from the reduced 256 × 192 stack, but its place is measured against
        // bounds taken from the full 512 × 384 one.
        const float w = klein[96 * 256 + 128];
        EXPECT_NEAR(*v->auskunft(Punkt{128, 96}).stufe, stufeZwischen(w, lo, hi), 1e-6);
    }
}

// Even around 3000, with strong stripes only where registration does not look: the stack of two
// equal frames is the first one again, not a copy moved by the first displacement of the search.
TEST_F(VerarbeiterWegeTest, FlachesBildWirdImStapelNichtVerschoben) {
    std::vector<std::uint16_t> werte(HikBild::pixel, 3000);
    // Only the top eight rows alternate between 2000 and 6000. Moving the second frame even
    // slightly would blend these stripes and change the bytes, while the even rest would hide it.
    for (std::size_t i = 0; i < 8 * 256; ++i) {
        werte[i] = static_cast<std::uint16_t>(i / 256 % 2 == 0 ? 2000 : 6000);
    }
    const HikBild bild = *HikBild::dekodieren(rohRahmen(werte), 512);
    setzen([](Darstellung& d) { d.superres = true; });
    const Anzeigebild erstes = zeigen(bild);
    const Anzeigebild zweites = zeigen(bild);
    EXPECT_EQ(v->stapelBilder(), 2);
    EXPECT_TRUE(gleicheBytes(zweites.bild, erstes.bild.bgra()));
}

TEST_F(VerarbeiterWegeTest, StapelBeginntNachUmschaltenNeu) {
    setzen([](Darstellung& d) { d.superres = true; });
    zeigen(bildNummer(1));
    zeigen(bildNummer(2));
    EXPECT_EQ(v->stapelBilder(), 2);
    setzen([](Darstellung& d) { d.superres = false; });
    zeigen(bildNummer(3));
    EXPECT_EQ(v->stapelBilder(), 2) << "ausgeschaltet wird nicht gestapelt";
    setzen([](Darstellung& d) { d.superres = true; });
    zeigen(bildNummer(4));
    EXPECT_EQ(v->stapelBilder(), 1);
}

TEST_F(VerarbeiterWegeTest, WasserfallZeilenUndLeeren) {
    auto ansicht = std::make_shared<WasserfallAnsicht>();
    v->wasserfallAnsicht(ansicht);
    Darstellung d;
    d.wasserfall = true;
    d.palette = Palette::inferno;
    d.tabelle = Palette(Palette::inferno).tabelle();
    v->darstellung(d);

    Wasserfall nachbau(256, 250);
    // The line used until one is set. It yields 239 − 16 + 1 = 224 samples, which the waterfall
    // stretches to its 256 columns.
    const Linienzug standard{{16, 96}, {239, 96}};
    for (unsigned i = 0; i < 3; ++i) {
        const HikBild bild = bildNummer(i);
        const Anzeigebild a = zeigen(bild);
        EXPECT_EQ(a.linie, standard);
        nachbau.hinzu(Linie::abtasten(bild.fliess(), 256, 192, standard.von, standard.bis));
    }
    // The row count is up to date straight after processing; the pictures for the view wait in the
    // mailbox until the next line.
    EXPECT_EQ(v->wasserfallZeilen(), 3);
    post.abarbeiten();
    ASSERT_EQ(ansicht->erhalten.size(), 3U);
    ASSERT_TRUE(ansicht->erhalten.back());
    const Bitmap& w = *ansicht->erhalten.back();
    EXPECT_EQ(w.breite(), 256);
    EXPECT_EQ(w.hoehe(), 3);
    EXPECT_FALSE(w.glatt());
    EXPECT_TRUE(gleicheBytes(w, nachbau.bgra(d.tabelle)->bgra));

    // A new line empties it before the next row.
    v->linie(Linienzug{{0, 0}, {255, 191}});
    zeigen(bildNummer(3));
    EXPECT_EQ(v->wasserfallZeilen(), 1);

    // So does the reference becoming ready: the rows then hold differences.
    setzen([](Darstellung& d) { d.differenz = true; });
    for (unsigned i = 0; i < 7; ++i) {
        zeigen(bildNummer(10 + i));
    }
    // One row from the new line plus seven from collecting frames, which still add absolute
    // values. The eighth frame makes the reference ready and starts again at 1.
    EXPECT_EQ(v->wasserfallZeilen(), 8);
    zeigen(bildNummer(17));
    EXPECT_EQ(v->wasserfallZeilen(), 1);
    zeigen(bildNummer(18));
    EXPECT_EQ(v->wasserfallZeilen(), 2);

    // Switching it off sets the count to 0; the view is no longer called.
    post.abarbeiten();
    const std::size_t bisher = ansicht->erhalten.size();
    setzen([](Darstellung& d) { d.wasserfall = false; });
    const Anzeigebild a = zeigen(bildNummer(19));
    EXPECT_EQ(v->wasserfallZeilen(), 0);
    EXPECT_FALSE(a.linie);
    post.abarbeiten();
    EXPECT_EQ(ansicht->erhalten.size(), bisher);
    setzen([](Darstellung& d) { d.wasserfall = true; });
    zeigen(bildNummer(20));
    EXPECT_EQ(v->wasserfallZeilen(), 1);
}

TEST_F(VerarbeiterWegeTest, LinieWirdAmBildGehalten) {
    auto ansicht = std::make_shared<WasserfallAnsicht>();
    v->wasserfallAnsicht(ansicht);
    setzen([](Darstellung& d) { d.wasserfall = true; });
    // The distance between these two ends does not fit in 64 bits, and the line sampler throws on
    // such ends. They therefore have to be clamped before sampling.
    constexpr std::int64_t grosst = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
    struct Fall {
        Linienzug gegeben, gehalten;
    };
    // Each coordinate is clamped on its own rather than the line being cut at the border: (300,
    // −5) becomes (255, 0) and (10, 500) becomes (10, 191), which may change the slope.
    const Fall faelle[] = {
        {{{-20'000'000, 96}, {20'000'000, 96}}, {{0, 96}, {255, 96}}},
        {{{kleinst, kleinst}, {grosst, grosst}}, {{0, 0}, {255, 191}}},
        {{{300, -5}, {10, 500}}, {{255, 0}, {10, 191}}},
        {{{16, 96}, {239, 96}}, {{16, 96}, {239, 96}}},
    };
    const HikBild bild = bildNummer(1);
    for (const Fall& f : faelle) {
        // Setting the line also empties the waterfall, so each case delivers a single row and can
        // be compared with a fresh copy.
        v->linie(f.gegeben);
        EXPECT_EQ(zeigen(bild).linie, f.gehalten) << f.gegeben.von.x;
        Wasserfall nachbau(256, 250);
        nachbau.hinzu(Linie::abtasten(bild.fliess(), 256, 192, f.gehalten.von, f.gehalten.bis));
        post.abarbeiten();
        ASSERT_TRUE(ansicht->erhalten.back());
        EXPECT_TRUE(gleicheBytes(*ansicht->erhalten.back(), nachbau.bgra(v->darstellung().tabelle)->bgra))
            << f.gegeben.von.x;
    }
}

TEST_F(VerarbeiterWegeTest, DifferenzWasserfallMitDifferenzTabelle) {
    auto ansicht = std::make_shared<WasserfallAnsicht>();
    v->wasserfallAnsicht(ansicht);
    setzen([](Darstellung& d) {
        d.wasserfall = true;
        d.differenz = true;
    });
    std::vector<HikBild> bilder;
    for (unsigned i = 0; i < 8; ++i) {
        bilder.push_back(bildNummer(i, i == 7 ? 60 : 0));
        zeigen(bilder.back());
    }
    post.abarbeiten();
    ASSERT_TRUE(ansicht->erhalten.back());

    // One row of differences along the default line, coloured through the difference table
    // around 0, as the difference image is.
    Zeitglaettung glaettung(0.3f, 40.0f);
    const std::vector<float> delta =
        Differenz::ausBildern(bilder)->differenz(glaettung.hinzu(bilder.back().fliess()));
    Wasserfall nachbau(256, 250);
    nachbau.hinzu(Linie::abtasten(delta, 256, 192, {16, 96}, {239, 96}));
    const Bitmap& zeile = *ansicht->erhalten.back();
    EXPECT_EQ(zeile.hoehe(), 1);
    EXPECT_TRUE(
        gleicheBytes(zeile, nachbau.bgra(DifferenzPalette::tabelle(), Wasserfall::Bereich::umNull)->bgra));

    // The line crosses only noise of a few steps: it stays dark, not stretched into red and blue.
    int dunkel = 0;
    for (std::size_t i = 0; i < zeile.bgra().size(); i += 4) {
        // Takes the brightest of blue, green and red, leaving out alpha, so that a pure red or
        // pure blue pixel counts as bright too. At most 26 of the 256 may reach 128.
        const auto hellster = std::max({zeile.bgra()[i], zeile.bgra()[i + 1], zeile.bgra()[i + 2]});
        dunkel += hellster < 128 ? 1 : 0;
    }
    EXPECT_GE(dunkel, 230) << "von 256";
}

TEST_F(VerarbeiterWegeTest, TonFolgtDemFadenkreuzOderDerBildmitte) {
    auto ton = std::make_shared<Tonerzeuger>(true, nullptr);
    v->ton(ton);
    const HikBild bild = bildNummer(1);
    // The expected place of a raw value between the frame's own lower and upper display bounds,
    // which is the range of the plain road.
    const auto stufe = [&](Punkt p) {
        const float w = static_cast<float>(bild.wert(p.x, p.y));
        const float lo = static_cast<float>(bild.unten());
        const float hi = static_cast<float>(bild.oben());
        return std::clamp((w - lo) / (hi - lo), 0.0f, 1.0f);
    };

    // Off: no crosshair even with the mouse over the picture, and the target stays.
    v->fadenkreuz(Punkt{60, 50});
    EXPECT_FALSE(zeigen(bild).fadenkreuz);
    EXPECT_EQ(ton->ziel(), 440.0f);

    setzen([](Darstellung& d) { d.ton = true; });
    struct Fall {
        std::optional<Punkt> maus;
        Punkt ton;
    };
    // Without a mouse position the middle of the picture is used, 256 / 2 and 192 / 2. A position
    // outside is clamped on each axis, so (300, −4) becomes (255, 0). That case has to stay last,
    // because the check after the loop expects its tone.
    const Fall faelle[] = {{std::nullopt, {128, 96}},
                           {Punkt{60, 50}, {60, 50}},
                           {Punkt{190, 140}, {190, 140}},
                           {Punkt{300, -4}, {255, 0}}};
    for (const Fall& f : faelle) {
        v->fadenkreuz(f.maus);
        const Anzeigebild a = zeigen(bild);
        EXPECT_EQ(a.fadenkreuz, f.ton);
        EXPECT_EQ(ton->ziel(), WaermeTon::frequenz(stufe(f.ton))) << f.ton.x << "," << f.ton.y;
    }
    EXPECT_EQ(ton->ziel(), WaermeTon::frequenz(stufe({255, 0})));
    EXPECT_GT(WaermeTon::frequenz(stufe({60, 50})), WaermeTon::frequenz(stufe({190, 140})));

    // Without a generator the crosshair is still shown.
    v->ton(nullptr);
    v->fadenkreuz(std::nullopt);
    EXPECT_EQ(zeigen(bild).fadenkreuz, Punkt(128, 96));
}

// On the other roads the tone sounds the value shown there, within that road's range.
TEST_F(VerarbeiterWegeTest, TonStufeAufDifferenzUndStapelweg) {
    auto ton = std::make_shared<Tonerzeuger>(true, nullptr);
    // A new pipeline gives each run a fresh reference, smoother and stack. The generator is shared
    // between runs and has to be attached again each time.
    const auto neu = [&](void (*weg)(Darstellung&)) {
        v = Verarbeiter::erzeugen(post.poster());
        v->ton(ton);
        setzen(weg);
    };
    const Punkt punkte[] = {{60, 50}, {128, 96}, {190, 140}};

    // The first difference frame, once for each crosshair.
    std::vector<HikBild> bilder;
    for (unsigned i = 0; i < 8; ++i) {
        bilder.push_back(bildNummer(i, i == 7 ? 60 : 0));
    }
    Zeitglaettung glaettung(0.3f, 40.0f);
    const std::vector<float> delta =
        Differenz::ausBildern(bilder)->differenz(glaettung.hinzu(bilder.back().fliess()));
    const float spanne = Differenz::spanne(delta);
    // All eight frames are replayed for each point. Merely sending one more frame would pass
    // through a smoother that already has a history, and `delta` would no longer describe the
    // result.
    for (const Punkt p : punkte) {
        neu([](Darstellung& d) {
            d.ton = true;
            d.differenz = true;
        });
        v->fadenkreuz(p);
        for (const HikBild& b : bilder) {
            zeigen(b);
        }
        const float w = delta[static_cast<std::size_t>(p.y * 256 + p.x)];
        EXPECT_FLOAT_EQ(ton->ziel(), WaermeTon::frequenz(stufeZwischen(w, -spanne, spanne))) << p.x;
    }

    // A growing stack, a frame for each crosshair.
    neu([](Darstellung& d) {
        d.ton = true;
        d.superres = true;
    });
    Stapler nachbau;
    unsigned nummer = 0;
    for (const Punkt p : punkte) {
        v->fadenkreuz(p);
        const HikBild bild = bildNummer(nummer++);
        zeigen(bild);
        nachbau.hinzu(bild.fliess());
        // Passes true because the settings above leave `strecken` at its default. The bounds are
        // computed anew for each frame, as the stack keeps growing.
        const auto [lo, hi] = stapelBereich(*nachbau.stapel(), true);
        const float w = (*nachbau.bezug())[static_cast<std::size_t>(p.y * 256 + p.x)];
        EXPECT_FLOAT_EQ(ton->ziel(), WaermeTon::frequenz(stufeZwischen(w, lo, hi))) << p.x;
    }
}

// The tool accessors and the generator's target while frames run through every road on another
// thread. Run under ThreadSanitizer by the sanitizer build.
TEST_F(VerarbeiterWegeTest, WerkzeugZugriffeWaehrendDerVerarbeitung) {
    auto ton = std::make_shared<Tonerzeuger>(true, nullptr);
    const std::vector<HikBild> bilder = {bildNummer(1), bildNummer(2, 50), bildNummer(3, 100)};
    constexpr int anzahl = 40;
    std::atomic<int> begonnen{0};
    std::atomic<bool> fertig{false};
    // The loop below uses only EXPECT checks. A failing ASSERT would return while this thread is
    // still joinable, and its destructor would end the whole program.
    std::thread quelle([&] {
        for (int i = 0; i < anzahl; ++i) {
            // Counted before processing starts, so the number is never behind the rows or stacked
            // frames that processing has produced.
            ++begonnen;
            v->verarbeiten(bilder[static_cast<std::size_t>(i) % bilder.size()]);
        }
        fertig = true;
    });
    int runde = 0;
    while (!fertig) {
        Darstellung d = v->darstellung();
        // The periods 4, 7, 3, 2 and 5 differ, so the modes keep meeting in new combinations and
        // changes fall in the middle of stacks, collections and waterfalls.
        d.superres = runde % 4 < 2;
        d.differenz = runde % 7 == 6;
        d.wasserfall = runde % 3 != 0;
        d.ton = runde % 2 == 0;
        v->darstellung(d);
        v->ton(runde % 5 == 0 ? nullptr : ton);
        // No count runs ahead of the frames begun so far.
        const std::int64_t stapel = v->stapelBilder();
        const int zeilen = v->wasserfallZeilen();
        // Has to be read after the two counts. Since it only grows, a frame starting in between
        // can only raise the limit; read first, it could be overtaken by a count and fail the test
        // without cause.
        const int bisher = begonnen;
        EXPECT_LE(stapel, bisher);
        EXPECT_LE(zeilen, bisher);
        (void)v->differenzBereit();
        EXPECT_GE(ton->ziel(), 180.0f);
        ton->lautstaerke(0.5f);
        post.abarbeiten();
        ++runde;
    }
    quelle.join();
    // Checked after the join, when no frame is still under way: each of the 40 calls was counted,
    // none skipped because of the settings changing alongside.
    EXPECT_EQ(v->zaehler(), anzahl);

    // Settled: after a frame with both tools off, each counts the frames that follow.
    setzen([](Darstellung& d) {
        d.superres = false;
        d.differenz = false;
        d.wasserfall = false;
    });
    // The loop may have ended with any mixture of modes and partly filled tools. This frame makes
    // the switch-off take effect, so both counts begin anew and reach exactly 3.
    v->verarbeiten(bilder[0]);
    setzen([](Darstellung& d) {
        d.superres = true;
        d.wasserfall = true;
    });
    for (const HikBild& b : bilder) {
        v->verarbeiten(b);
    }
    EXPECT_EQ(v->stapelBilder(), 3);
    EXPECT_EQ(v->wasserfallZeilen(), 3);
}
