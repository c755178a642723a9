/*
 * Checks that `nochmal()` draws the last frame again with the current settings and feeds nothing
 * into the tools that gather frames. Synthetic scenes are encoded as raw frames, decoded and sent
 * through `verarbeiten()`; the tests then compare the published bytes, the stack and waterfall
 * counts and the readiness of the difference around the re-runs. Pictures for the view wait in the
 * Postfach until the test calls `abarbeiten()`, which plays the main thread. `zaehler()` starts
 * again from 0 whenever it is read, so the order of reads matters.
 */
#include "Testbilder.h"
#include "frames/RohRahmen.h"
#include "processing/Differenz.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "processing/Zeichner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmwarte;

namespace {

// The structured scene of seed `nummer`, so that frames differ and the stack moves.
HikBild szenenBild(std::uint32_t nummer) {
    const std::vector<float> szene = testbilder::szene(nummer);
    std::vector<std::uint16_t> werte(szene.size());
    // Overlapping cold blobs can push a value below zero, and casting a float of −1 or less to an
    // unsigned integer is undefined, so the clamp comes first.
    std::transform(szene.begin(), szene.end(), werte.begin(),
                   [](float w) { return static_cast<std::uint16_t>(std::clamp(w, 0.0f, 16000.0f)); });
    return *HikBild::dekodieren(rohRahmen(werte), HikBild::zeilenBytes);
}

struct Zaehlrekorder : Aufnehmer {
    std::atomic<int> bilder = 0;
    void anhaengen(const Anzeigebild&, const HikBild&, const Darstellung&) override { ++bilder; }
};

struct Ansicht : Bildempfaenger {
    std::vector<Anzeigebild> erhalten;
    void zeigen(const Anzeigebild& a, const Darstellung&) override { erhalten.push_back(a); }
};

class VerarbeiterNochmalTest : public ::testing::Test {
protected:
    // Declared before `v`, which is built from its poster; members are destroyed in reverse, so
    // the Postfach also outlives the fixture's hold on the pipeline.
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());
    std::shared_ptr<Zaehlrekorder> rekorder = std::make_shared<Zaehlrekorder>();

    void setzen(void (*aendern)(Darstellung&)) {
        Darstellung d = v->darstellung();
        aendern(d);
        v->darstellung(d);
    }
    std::vector<std::uint8_t> gezeigt() const {
        // Held in a local so that both iterators come from the same picture and it lives while it
        // is copied. Call this only after a picture was published.
        const auto a = v->anzeige();
        return {a->bild.bgra().begin(), a->bild.bgra().end()};
    }
};

} // namespace

// For each road: a re-run shows a turn at once, takes no frame into the tools, and turning back
// gives the very bytes shown before, which an extra frame in the stack, the smoother or the
// waterfall would have changed.
TEST_F(VerarbeiterNochmalTest, NochmalZeigtDieDrehungUndNimmtKeinBildAuf) {
    struct Fall {
        const char* name;
        void (*einschalten)(Darstellung&);
    };
    const Fall faelle[] = {
        {"schlicht", [](Darstellung&) {}},
        {"Stapel", [](Darstellung& d) { d.superres = true; }},
        {"Differenz", [](Darstellung& d) { d.differenz = true; }},
        {"Wasserfall", [](Darstellung& d) { d.wasserfall = true; }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new pipeline for each case, so no stack or reference is carried over; the recorder is
        // shared and has its count set back instead.
        v = Verarbeiter::erzeugen(post.poster());
        auto ansicht = std::make_shared<Ansicht>();
        v->ansicht(ansicht);
        v->aufnahme(rekorder);
        rekorder->bilder = 0;
        setzen(fall.einschalten);
        // Three frames more than the reference takes, so the difference case already shows
        // differences when the bytes are kept for comparison.
        const int n = static_cast<int>(Differenz::bezugBilder) + 3;
        for (int i = 0; i < n; ++i) {
            v->verarbeiten(szenenBild(static_cast<std::uint32_t>(i)));
        }
        post.abarbeiten();
        const auto vorher = gezeigt();
        const auto stapel = v->stapelBilder();
        const auto zeilen = v->wasserfallZeilen();
        const auto letztes = v->letztes();
        // Reading the counter also clears it; that is why 0 after the re-runs below proves that
        // they counted nothing.
        ASSERT_EQ(v->zaehler(), n);

        // A quarter turn makes 192 by 256 out of 256 by 192: 256 * 3 / 4 = 192, while the unturned
        // picture would give 144.
        setzen([](Darstellung& d) { d.ausrichtung = Ausrichtung(1, false); });
        v->nochmal();
        const auto gedreht = gezeigt();
        EXPECT_NE(gedreht, vorher);
        // A quarter turn swaps the sides of the picture.
        EXPECT_EQ(v->anzeige()->bild.breite(), v->anzeige()->bild.hoehe() * 3 / 4);
        // Compared as std::string, since `==` on two char pointers compares addresses. This case
        // has no tool switched on that could alter the values, so the frame can be drawn directly
        // for comparison.
        if (std::string(fall.name) == "schlicht") {
            const auto erwartet = Zeichner::bild(*letztes, v->darstellung());
            EXPECT_TRUE(
                std::equal(gedreht.begin(), gedreht.end(), erwartet->bgra().begin(), erwartet->bgra().end()));
        }
        post.abarbeiten();
        ASSERT_FALSE(ansicht->erhalten.empty());
        EXPECT_EQ(ansicht->erhalten.back().bild.breite(), v->anzeige()->bild.breite())
            << "der Ansicht gereicht";

        v->nochmal();
        EXPECT_EQ(gezeigt(), gedreht) << "ein zweites Mal gleich";
        setzen([](Darstellung& d) { d.ausrichtung = Ausrichtung(0, false); });
        v->nochmal();
        EXPECT_EQ(gezeigt(), vorher);
        EXPECT_EQ(v->stapelBilder(), stapel);
        EXPECT_EQ(v->wasserfallZeilen(), zeilen);
        EXPECT_EQ(v->zaehler(), 0) << "keine Bilder gezählt";
        EXPECT_EQ(rekorder->bilder, n) << "nichts aufgenommen";
        EXPECT_EQ(v->letztes()->roh(), letztes->roh());
        EXPECT_EQ(v->veroeffentlichung()->darstellung.ausrichtung, Ausrichtung(0, false));
    }
}

TEST_F(VerarbeiterNochmalTest, NochmalSammeltKeinenBezug) {
    setzen([](Darstellung& d) { d.differenz = true; });
    v->verarbeiten(szenenBild(0));
    // The request is taken by the re-run; the collection starts again with the next frame.
    v->neuerBezug();
    for (int i = 0; i < 20; ++i) {
        v->nochmal();
    }
    EXPECT_FALSE(v->differenzBereit());
    EXPECT_EQ(v->anzeige()->hinweis, std::optional<std::string>("Bezug wird aufgenommen …"));
    // Gives one frame fewer than the reference needs, each followed by a re-run; if re-runs
    // counted, the reference would be complete before the frame after the loop.
    for (int i = 1; i < Differenz::bezugBilder; ++i) {
        v->verarbeiten(szenenBild(static_cast<std::uint32_t>(i)));
        v->nochmal();
    }
    EXPECT_FALSE(v->differenzBereit());
    v->verarbeiten(szenenBild(99));
    EXPECT_TRUE(v->differenzBereit());
}

TEST_F(VerarbeiterNochmalTest, NochmalVorDemErstenBildTutNichts) {
    v->nochmal();
    EXPECT_FALSE(v->anzeige());
    EXPECT_EQ(post.wartend(), 0U);
}

TEST_F(VerarbeiterNochmalTest, NochmalNachLeeremStapelZeigtDasBild) {
    setzen([](Darstellung& d) { d.superres = true; });
    v->verarbeiten(szenenBild(1));
    v->verarbeiten(szenenBild(2));
    v->zuruecksetzen();
    // The reset emptied the stack but kept the last frame, so the re-run draws that frame plainly.
    v->nochmal();
    const auto erwartet = Zeichner::bild(*v->letztes(), v->darstellung());
    EXPECT_EQ(gezeigt(), std::vector<std::uint8_t>(erwartet->bgra().begin(), erwartet->bgra().end()));
    v->verarbeiten(szenenBild(3));
    // A count of 2 would mean the re-run had put the held frame into the emptied stack.
    EXPECT_EQ(v->stapelBilder(), 1);
}

TEST_F(VerarbeiterNochmalTest, ZuruecksetzenLeertStapelWasserfallUndBezug) {
    setzen([](Darstellung& d) {
        d.superres = true;
        d.wasserfall = true;
    });
    for (std::uint32_t i = 0; i < 5; ++i) {
        v->verarbeiten(szenenBild(i));
    }
    ASSERT_EQ(v->stapelBilder(), 5);
    ASSERT_EQ(v->wasserfallZeilen(), 5);
    v->zuruecksetzen();
    v->verarbeiten(szenenBild(5));
    EXPECT_EQ(v->stapelBilder(), 1);
    EXPECT_EQ(v->wasserfallZeilen(), 1);

    setzen([](Darstellung& d) {
        d.superres = false;
        d.differenz = true;
    });
    for (std::uint32_t i = 0; i < Differenz::bezugBilder; ++i) {
        v->verarbeiten(szenenBild(10 + i));
    }
    ASSERT_TRUE(v->differenzBereit());
    v->zuruecksetzen();
    v->verarbeiten(szenenBild(30));
    EXPECT_FALSE(v->differenzBereit());
}

// Frames on one thread, re-runs on another: every frame reaches the stack once. Under
// ThreadSanitizer this also shows that the two never touch the tools at the same time.
TEST_F(VerarbeiterNochmalTest, NochmalNebenDerVerarbeitung) {
    setzen([](Darstellung& d) {
        d.superres = true;
        d.wasserfall = true;
    });
    const HikBild bilder[] = {szenenBild(0), szenenBild(1), szenenBild(2), szenenBild(3)};
    std::thread nebenher([&] {
        // May run before the first frame, where a re-run does nothing. The totals below must hold
        // for any interleaving of the two loops.
        for (int i = 0; i < 40; ++i) {
            v->nochmal();
        }
    });
    for (std::size_t i = 0; i < 40; ++i) {
        v->verarbeiten(bilder[i % 4]);
    }
    nebenher.join();
    EXPECT_EQ(v->stapelBilder(), 40);
    EXPECT_EQ(v->wasserfallZeilen(), 40);
    EXPECT_EQ(v->zaehler(), 40);
}
