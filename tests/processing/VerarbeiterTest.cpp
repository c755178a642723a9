/*
 * Exercises the pipeline from raw frame to published picture, its readouts and its hand-over to
 * recorder and views. A test sets settings, a line or a calibration, calls `verarbeiten()`, and
 * then reads the results with `anzeige()`, `letztes()` and `auskunft()`. The recorder is called
 * during `verarbeiten()` once the frame is published, whereas the views get theirs when the
 * Postfach is drained, which stands for the main thread here. Uniform frames carry a chosen number
 * as pixel value, so that a later check can tell which frame arrived. Reading `zaehler()` also
 * sets it back to 0.
 */
#include "processing/Verarbeiter.h"
#include "frames/RohRahmen.h"
#include "processing/Kalibrierung.h"
#include "processing/Postfach.h"
#include "processing/Tonerzeuger.h"
#include "processing/Zeichner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace glimmwarte {

// Reads the request flags, which only the tool roads act on.
class VerarbeiterEinblick {
public:
    static std::pair<bool, bool> wuensche(const Verarbeiter& v) {
        // One lock for both flags, so that the pair describes a single moment: first the new
        // reference, then the new stack.
        std::lock_guard lock(v.sperre);
        return {v.bezugNeuGewuenscht, v.staplerNeuGewuenscht};
    }
    // Whether another thread could take the lock at this moment; never blocks.
    static bool frei(const Verarbeiter& v) {
        bool frei = false;
        // Tried on a thread of its own because the caller may itself hold the lock, and `try_lock`
        // on a std::mutex by its owner is undefined. The join comes before the return, so writing
        // `frei` by reference ends while it still exists.
        std::thread([&] {
            frei = v.sperre.try_lock();
            if (frei) {
                v.sperre.unlock();
            }
        }).join();
        return frei;
    }
};

} // namespace glimmwarte

using namespace glimmwarte;

namespace {

HikBild bildAus(const std::vector<std::uint16_t>& werte) {
    return *HikBild::dekodieren(rohRahmen(werte), 512);
}

// Random values with a hot and a cold spot inside the border and a few outliers, so that the
// percentile bounds and the extremes differ.
HikBild zufallsbild(unsigned saat) {
    std::mt19937 gen(saat);
    std::uniform_int_distribution<int> vert(2000, 6000);
    std::vector<std::uint16_t> werte(HikBild::pixel);
    for (auto& v : werte) {
        v = static_cast<std::uint16_t>(vert(gen));
    }
    // The index is y * 256 + x, so the hot spot lies at (200, 40) and the cold one at (20, 150).
    // Both values lie outside 2000 … 6000 and are therefore the sure maximum and minimum, which
    // the test of the plain road relies on.
    werte[40 * 256 + 200] = 9000;
    werte[150 * 256 + 20] = 100;
    return bildAus(werte);
}

HikBild gleichmaessig(std::uint16_t wert) {
    return bildAus(std::vector<std::uint16_t>(HikBild::pixel, wert));
}

struct Ansicht : Bildempfaenger {
    std::vector<std::pair<Anzeigebild, Darstellung>> erhalten;
    void zeigen(const Anzeigebild& a, const Darstellung& d) override { erhalten.emplace_back(a, d); }
};

struct WasserfallAnsicht : Wasserfallempfaenger {
    int aufrufe = 0;
    void zeigen(const std::optional<Bitmap>&) override { ++aufrufe; }
};

// Records what it is handed and checks that the frame is already published, which also shows
// that the lock is free while it runs.
struct Rekorder : Aufnehmer {
    // A plain pointer, since the pipeline shares ownership of the recorder and an owning one back
    // could keep both alive for ever. Set it before the first frame, for `anhaengen` uses it at
    // once.
    Verarbeiter* verarbeiter = nullptr;
    std::vector<std::uint16_t> ersteWerte;
    std::vector<bool> schonVeroeffentlicht;
    std::vector<std::string> warmTexte;
    std::vector<Darstellung> darstellungen;
    void anhaengen(const Anzeigebild& a, const HikBild& roh, const Darstellung& d) override {
        ersteWerte.push_back(roh.werte()[0]);
        const auto letztes = verarbeiter->letztes();
        schonVeroeffentlicht.push_back(letztes && letztes->werte()[0] == roh.werte()[0]);
        warmTexte.push_back(a.warmText);
        darstellungen.push_back(d);
    }
};

class VerarbeiterTest : public ::testing::Test {
protected:
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());
};

} // namespace

TEST_F(VerarbeiterTest, SchlichterWegOhneWerkzeuge) {
    const HikBild bild = zufallsbild(1);
    for (bool strecken : {true, false}) {
        Darstellung d;
        d.strecken = strecken;
        // The turn swaps the sides of the picture to 192 by 256, but the markers stay in the
        // coordinates of the unturned frame, so `warm` is still (200, 40).
        d.ausrichtung = Ausrichtung(1, true);
        v->fadenkreuz(Punkt{10, 10});
        v->darstellung(d);
        v->verarbeiten(bild);

        const auto a = v->anzeige();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->warm, bild.heiss());
        EXPECT_EQ(a->kalt, bild.kalt());
        EXPECT_EQ(a->warm, Punkt(200, 40));
        EXPECT_EQ(a->warmText, "warm");
        EXPECT_EQ(a->kaltText, "kalt");
        EXPECT_FALSE(a->fadenkreuz) << "kein Fadenkreuz ohne Ton";
        EXPECT_FALSE(a->linie);
        EXPECT_FALSE(a->hinweis);
        const auto erwartet = Zeichner::bild(bild, d);
        ASSERT_EQ(a->bild.breite(), 192);
        ASSERT_EQ(a->bild.hoehe(), 256);
        EXPECT_TRUE(std::equal(erwartet->bgra().begin(), erwartet->bgra().end(), a->bild.bgra().begin()));

        // The range is the percentile bounds with `strecken`, else minimum and maximum, and it is
        // published with the picture, as are the values under the markers.
        const float lo = strecken ? bild.unten() : bild.minimum();
        const float hi = strecken ? bild.oben() : bild.maximum();
        EXPECT_EQ(a->skalaVon, lo);
        EXPECT_EQ(a->skalaBis, hi);
        EXPECT_EQ(a->warmWert, static_cast<float>(bild.maximum()));
        EXPECT_EQ(a->kaltWert, static_cast<float>(bild.minimum()));
        EXPECT_FALSE(a->differenz);
        EXPECT_FALSE(a->kalibrierung);
        for (Punkt p : {Punkt{200, 40}, Punkt{20, 150}, Punkt{0, 0}, Punkt{128, 96}}) {
            const float w = static_cast<float>(bild.wert(p.x, p.y));
            float stufe = (w - lo) / (hi - lo);
            // Cut to 0 … 1: with the full range 100 … 9000 the hot spot gives 1 and the cold one
            // 0, and with percentile bounds a value may lie beyond them.
            stufe = stufe > 1 ? 1 : stufe > 0 ? stufe : 0;
            const Auskunft k = v->auskunft(p);
            ASSERT_TRUE(k.stufe && k.text);
            // The level is worked out in float and then widened, so the exact comparison holds
            // only if the pipeline computes in the same precision.
            EXPECT_EQ(*k.stufe, static_cast<double>(stufe));
            EXPECT_EQ(*k.text, std::to_string(bild.wert(p.x, p.y))) << "ohne Vorzeichen";
        }
    }
    EXPECT_EQ(v->letztes()->werte(), bild.werte());
    EXPECT_EQ(v->zaehler(), 2);
    EXPECT_EQ(v->zaehler(), 0);
}

// The calibration goes with every picture; with a reference area its offset follows a drift of
// the whole frame from frame to frame, a re-run of the held frame keeps it, and a new calibration
// starts the hold anew.
TEST_F(VerarbeiterTest, KalibrierungMitBezugsflaecheFolgtDerDrift) {
    const auto verschoben = [](int versatz) {
        std::vector<std::uint16_t> w(256 * 192);
        for (std::size_t i = 0; i < w.size(); ++i) {
            // A ramp of 4 steps per column: column 10 reads 4040 and column 200 reads 4800, the
            // raw values of the two calibration points below. The offset shifts the whole frame
            // alike.
            w[i] = static_cast<std::uint16_t>(4000 + (i % 256) * 4 + versatz);
        }
        return *HikBild::dekodieren(rohRahmen(w), HikBild::zeilenBytes);
    };
    Kalibrierung k;
    // 0.02 * 4040 − 50 = 30.8 and 0.02 * 4800 − 50 = 46.0, so the line passes through both points
    // and a deviation can come only from the drift.
    k.a = 0.02;
    k.b = -50;
    k.punkte = {{{10, 10}, 4040, 30.8}, {{200, 10}, 4800, 46.0}};
    v->verarbeiten(verschoben(0));
    EXPECT_FALSE(v->anzeige()->kalibrierung);
    v->kalibrierung(k);
    v->verarbeiten(verschoben(0));
    ASSERT_TRUE(v->anzeige()->kalibrierung);
    EXPECT_EQ(*v->anzeige()->kalibrierung, k);
    EXPECT_FALSE(v->anzeige()->halt);

    // Index into `punkte`: point 0 at (10, 10) becomes the reference area.
    k.bezugsflaeche = 0;
    v->kalibrierung(k);
    // At an offset of 300 the point reads 4340, which the uncorrected line would turn into 36.8;
    // the hold has to take these 6 degrees off again.
    for (const int versatz : {0, 100, 300}) {
        v->verarbeiten(verschoben(versatz));
        const auto a = v->anzeige();
        ASSERT_TRUE(a->kalibrierung && a->halt);
        EXPECT_EQ(*a->halt, Bezugshalt::Stand::haelt);
        // The area reads its 30.8 °C wherever the frame drifted.
        EXPECT_NEAR(a->kalibrierung->grad(4040 + versatz), 30.8, 1e-9) << versatz;
        // The readout converts with this frame's held offset, not another frame's.
        const Auskunft unterMaus = v->auskunft({10, 10});
        ASSERT_TRUE(unterMaus.temperatur) << versatz;
        EXPECT_NEAR(*unterMaus.temperatur, 30.8, 1e-9) << versatz;
        EXPECT_FALSE(unterMaus.differenz);
    }
    v->nochmal();
    EXPECT_NEAR(v->anzeige()->kalibrierung->grad(4340), 30.8, 1e-9);
    v->kalibrierung(std::nullopt);
    v->verarbeiten(verschoben(300));
    EXPECT_FALSE(v->anzeige()->kalibrierung);
    EXPECT_FALSE(v->anzeige()->halt);
    EXPECT_FALSE(v->auskunft({10, 10}).temperatur);
}

TEST_F(VerarbeiterTest, AuskunftGrenzenUndGleichmaessigesBild) {
    EXPECT_EQ(v->auskunft({0, 0}), Auskunft{}) << "vor dem ersten Bild";
    Darstellung d;
    d.strecken = false;
    v->darstellung(d);
    v->verarbeiten(gleichmaessig(3000));
    // The first values outside are tested on each side. x = 256 in row 0 would be a valid index in
    // the flat array, namely that of (0, 1), and multiplying INT64_MIN by the row length would
    // overflow, so the coordinates have to be checked before an index is formed.
    const std::pair<Punkt, bool> faelle[] = {
        {{0, 0}, true},          {{255, 191}, true},     {{256, 0}, false}, {{0, 192}, false},
        {{-1, 0}, false},        {{0, -1}, false},       {{-5, -5}, false}, {{255, 0}, true},
        {{INT64_MAX, 0}, false}, {{0, INT64_MIN}, false}};
    for (auto [p, drin] : faelle) {
        const Auskunft k = v->auskunft(p);
        EXPECT_EQ(k.stufe.has_value(), drin) << p.x << "," << p.y;
        EXPECT_EQ(k.text.has_value(), drin) << p.x << "," << p.y;
        if (drin) {
            // lo = hi: the divisor is 0.001 and the level 0.
            EXPECT_EQ(*k.stufe, 0.0);
            EXPECT_EQ(*k.text, "3000");
        }
    }
}

TEST_F(VerarbeiterTest, Wunschflaggen) {
    EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(true, true)) << "beide am Anfang gesetzt";
    v->verarbeiten(gleichmaessig(100));
    EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(false, false))
        << "das erste Bild löscht beide";

    // `bezug` and `stapler` are the flags expected after the change. The settings carry over from
    // case to case, so "beide" turns back what the two cases before it switched; a flag is thus
    // raised by switching on and by switching off alike.
    struct Fall {
        const char* name;
        void (*aendern)(Darstellung&);
        bool bezug, stapler;
    };
    const Fall faelle[] = {
        {"gleich", [](Darstellung&) {}, false, false},
        {"differenz", [](Darstellung& d) { d.differenz = !d.differenz; }, true, false},
        {"superres", [](Darstellung& d) { d.superres = !d.superres; }, false, true},
        {"beide",
         [](Darstellung& d) {
             d.differenz = !d.differenz;
             d.superres = !d.superres;
         },
         true, true},
        {"andere Felder",
         [](Darstellung& d) {
             d.palette = Palette::inferno;
             d.strecken = !d.strecken;
             d.glatt = !d.glatt;
             d.marken = !d.marken;
             d.wasserfall = !d.wasserfall;
             d.ton = !d.ton;
             d.ausrichtung = Ausrichtung(2, true);
         },
         false, false},
    };
    for (const Fall& f : faelle) {
        Darstellung d = v->darstellung();
        f.aendern(d);
        v->darstellung(d);
        EXPECT_EQ(v->darstellung(), d) << f.name;
        EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(f.bezug, f.stapler)) << f.name;
        v->darstellung(d);
        EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(f.bezug, f.stapler))
            << f.name << ": dieselben Einstellungen setzen nichts, löschen aber auch nichts";
        // A frame uses up both requests whether or not the tools are on, so each case starts from
        // two cleared flags.
        v->verarbeiten(gleichmaessig(100));
        EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(false, false)) << f.name;
    }

    v->neuerBezug();
    EXPECT_EQ(VerarbeiterEinblick::wuensche(*v), std::make_pair(true, false));
    EXPECT_FALSE(v->differenzBereit());
}

TEST_F(VerarbeiterTest, OhneAnsichtUndRekorderWirdVeroeffentlichtUndSpaetereAnsichtBekommtDasNaechste) {
    v->verarbeiten(gleichmaessig(1000));
    v->verarbeiten(gleichmaessig(1001));
    EXPECT_EQ(v->zaehler(), 2);
    EXPECT_EQ(v->letztes()->werte()[0], 1001);
    EXPECT_EQ(post.abarbeiten(), 2U) << "die Übergabe an den Hauptfaden geschieht auch ohne Ansicht";

    auto ansicht = std::make_shared<Ansicht>();
    auto wasserfall = std::make_shared<WasserfallAnsicht>();
    v->ansicht(ansicht);
    v->wasserfallAnsicht(wasserfall);
    Darstellung d;
    d.palette = Palette::weissHeiss;
    d.tabelle = Palette(Palette::weissHeiss).tabelle();
    v->darstellung(d);
    v->verarbeiten(gleichmaessig(1002));
    EXPECT_TRUE(ansicht->erhalten.empty()) << "erst auf dem Hauptfaden";
    EXPECT_EQ(post.abarbeiten(), 1U);
    ASSERT_EQ(ansicht->erhalten.size(), 1U);
    EXPECT_EQ(ansicht->erhalten[0].second, d);
    EXPECT_EQ(ansicht->erhalten[0].first.bild.bgra()[0], 0) << "weiss heiss, gleichmässig: Eintrag 0";
    EXPECT_EQ(wasserfall->aufrufe, 0) << "ohne Wasserfall nichts an die Wasserfallansicht";

    d.wasserfall = true;
    v->darstellung(d);
    v->linie(Linienzug({1, 2}, {3, 4}));
    v->verarbeiten(gleichmaessig(1003));
    post.abarbeiten();
    EXPECT_EQ(wasserfall->aufrufe, 1);
    ASSERT_EQ(ansicht->erhalten.size(), 2U);
    EXPECT_EQ(ansicht->erhalten[1].first.linie, Linienzug({1, 2}, {3, 4}));
}

TEST_F(VerarbeiterTest, WeggefalleneAnsichtOderVerarbeiterTutNichts) {
    auto ansicht = std::make_shared<Ansicht>();
    v->ansicht(ansicht);
    v->verarbeiten(gleichmaessig(1000));
    v->verarbeiten(gleichmaessig(1000));
    // Two tasks are still queued when the pipeline goes. They are run and counted all the same,
    // but show nothing, so a queued task must not keep the pipeline alive.
    v.reset();
    EXPECT_EQ(post.abarbeiten(), 2U);
    EXPECT_TRUE(ansicht->erhalten.empty());

    v = Verarbeiter::erzeugen(post.poster());
    auto kurz = std::make_shared<Ansicht>();
    v->ansicht(kurz);
    v->verarbeiten(gleichmaessig(1000));
    // The other way round: the caller lets go of the view while its picture waits, and the task
    // must still run to its end.
    kurz.reset();
    EXPECT_EQ(post.abarbeiten(), 1U);
}

TEST_F(VerarbeiterTest, RekorderBekommtJedesBildAusserhalbDerSperre) {
    auto rekorder = std::make_shared<Rekorder>();
    rekorder->verarbeiter = v.get();
    // Comes before the recorder, as 503 comes after it was taken away; neither may turn up in its
    // list.
    v->verarbeiten(gleichmaessig(500));
    v->aufnahme(rekorder);
    EXPECT_EQ(v->aufnahme(), rekorder);
    Darstellung d;
    d.glatt = true;
    v->darstellung(d);
    v->verarbeiten(gleichmaessig(501));
    v->verarbeiten(gleichmaessig(502));
    v->aufnahme(nullptr);
    v->verarbeiten(gleichmaessig(503));
    EXPECT_EQ(rekorder->ersteWerte, (std::vector<std::uint16_t>{501, 502}));
    EXPECT_EQ(rekorder->schonVeroeffentlicht, (std::vector<bool>{true, true}));
    EXPECT_EQ(rekorder->warmTexte, (std::vector<std::string>{"warm", "warm"}));
    EXPECT_EQ(rekorder->darstellungen.back(), d);
    EXPECT_EQ(rekorder.use_count(), 1) << "der Verarbeiter hält ihn nicht mehr";
}

// A recorder or a generator whose last owner was the pipeline ends when it is replaced; that
// must happen after the lock was released, for their ends do work and take their own locks.
TEST_F(VerarbeiterTest, AbgeloesteTeileEndenAusserhalbDerSperre) {
    std::vector<bool> frei;
    struct Letzter : Aufnehmer {
        // Must be set before the object ends: calling an empty std::function throws, and an
        // exception leaving a destructor ends the program.
        std::function<void()> amEnde;
        ~Letzter() override { amEnde(); }
        void anhaengen(const Anzeigebild&, const HikBild&, const Darstellung&) override {}
    };
    struct Ausgabe : Audioausgabe {
        std::function<void()> amEnde;
        ~Ausgabe() override { amEnde(); }
        double geraeteRate() override { return 0.0; }
        bool starten(Rueckruf, double) override { return false; }
        void stoppen() override {}
    };
    // Captures `frei` by reference, so each part must end inside this test; that is why recorder
    // and tone are both set to null at the end.
    const auto pruefen = [&] { frei.push_back(VerarbeiterEinblick::frei(*v)); };
    const auto rekorder = [&] {
        auto r = std::make_shared<Letzter>();
        r->amEnde = pruefen;
        return r;
    };
    const auto erzeuger = [&] {
        auto a = std::make_unique<Ausgabe>();
        a->amEnde = pruefen;
        return std::make_shared<Tonerzeuger>(false, std::move(a));
    };

    v->aufnahme(rekorder());
    v->aufnahme(rekorder()); // replaces the first
    v->aufnahme(nullptr);
    v->ton(erzeuger());
    v->ton(erzeuger());
    v->ton(nullptr);
    EXPECT_EQ(frei, std::vector<bool>(4, true));
}

TEST(Verarbeiter, UebersetzungUndOhnePoster) {
    std::vector<std::string> gefragt;
    auto v = Verarbeiter::erzeugen({}, [&](std::string_view wort) {
        gefragt.emplace_back(wort);
        return wort == "warm" ? std::string("warm (en)") : std::string("cold");
    });
    v->verarbeiten(gleichmaessig(7));
    EXPECT_EQ(v->anzeige()->warmText, "warm (en)");
    EXPECT_EQ(v->anzeige()->kaltText, "cold");
    // One question per word and in this order; "cold" would come back for other words as well, so
    // the list shows that no further one was asked.
    EXPECT_EQ(gefragt, (std::vector<std::string>{"warm", "kalt"}));
    EXPECT_EQ(v->zaehler(), 1) << "ohne Poster wird trotzdem veröffentlicht";
}

// One thread processes while another uses every accessor and drains the main-thread tasks, as
// the studio and the views do. Run under ThreadSanitizer by the sanitizer build.
TEST(Verarbeiter, ZugriffeWaehrendDerVerarbeitung) {
    Postfach post;
    auto v = Verarbeiter::erzeugen(post.poster());
    auto ansicht = std::make_shared<Ansicht>();
    auto wasserfall = std::make_shared<WasserfallAnsicht>();
    v->ansicht(ansicht);
    v->wasserfallAnsicht(wasserfall);
    auto rekorder = std::make_shared<Rekorder>();
    rekorder->verarbeiter = v.get();

    const std::vector<HikBild> bilder = {zufallsbild(11), zufallsbild(12), zufallsbild(13)};
    constexpr int anzahl = 60;
    std::atomic<bool> fertig{false};
    std::thread quelle([&] {
        for (int i = 0; i < anzahl; ++i) {
            v->verarbeiten(bilder[i % bilder.size()]);
        }
        // Set after the last frame, when its task is already queued. The loop below reads this
        // flag first and the queue second, so it cannot end while a task is still to come.
        fertig = true;
    });

    // Each read of `zaehler()` takes away what it returns, so the parts must add up to the number
    // of frames, with none lost or counted twice between the two threads.
    std::int64_t gezaehlt = 0;
    int runde = 0;
    while (!fertig || post.wartend() > 0) {
        Darstellung d = v->darstellung();
        d.glatt = !d.glatt;
        d.ausrichtung = Ausrichtung(runde, runde % 2 == 0);
        // With mirroring every 2, the waterfall every 3 and the difference every 5 rounds, their
        // mix repeats only after 30, and the tools are switched on and off while frames are
        // running.
        d.wasserfall = runde % 3 == 0;
        d.differenz = runde % 5 == 0;
        v->darstellung(d);
        v->fadenkreuz(Punkt{runde % 256, 5});
        v->linie(Linienzug({0, 0}, {runde % 256, 100}));
        v->neuerBezug();
        v->aufnahme(runde % 2 ? std::shared_ptr<Aufnehmer>(rekorder) : nullptr);
        if (auto a = v->anzeige()) {
            // 256 * 192 pixels of 4 bytes, whichever way the picture is turned.
            EXPECT_EQ(a->bild.bgra().size(), 196608U);
        }
        if (auto b = v->letztes()) {
            EXPECT_EQ(b->werte().size(), 49152U);
        }
        const Auskunft k = v->auskunft({runde % 256, runde % 192});
        EXPECT_EQ(k.stufe.has_value(), k.text.has_value());
        (void)v->differenzBereit();
        (void)v->aufnahme();
        gezaehlt += v->zaehler();
        post.abarbeiten();
        ++runde;
    }
    quelle.join();
    v->aufnahme(nullptr);
    // Picks up frames that were counted after the loop's last read; without it the sum could fall
    // short.
    gezaehlt += v->zaehler();
    post.abarbeiten();
    EXPECT_EQ(gezaehlt, anzahl);
    EXPECT_EQ(ansicht->erhalten.size(), static_cast<std::size_t>(anzahl));
}
