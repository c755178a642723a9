/*
 * Feeds frames straight into the processor of a studio that runs on a manual clock, refreshes the
 * readouts and checks the record the studio then holds. The usual order is frames, then clock,
 * then zahlenAuffrischen(), because a rate needs both a count and elapsed time. Where it matters
 * whether a refresh reports a change, a signal spy counts the reports.
 */
#include "StudioTestbett.h"
#include "output/QtUmgebung.h"
#include "sources/ManuelleUhr.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace glimmwarte;
using namespace glimmwarte::test;
using namespace std::chrono_literals;

namespace {

// The order of the members matters: the setup `a` is built with `uhr`, and `s` refers to the
// studio inside `a`.
struct Ablesen {
    Einstellungsordner einstellungen;
    std::shared_ptr<ManuelleUhr> uhr = std::make_shared<ManuelleUhr>();
    Aufbau a{{}, uhr};
    Studio& s = *a.studio;

    void bilder(int n) {
        for (int i = 0; i < n; ++i) {
            s.verarbeiter()->verarbeiten(szenenBild(i % 4));
        }
    }
};

} // namespace

TEST(Werte, BildrateUeberDasFensterGerundet) {
    struct Fall {
        int bilder;
        std::chrono::milliseconds fenster;
        std::int64_t rate;
    };
    // 24.67 rounds to 25; 37.5 rounds away from zero to 38.
    const Fall faelle[] = {{30, 1250ms, 24}, {25, 1000ms, 25}, {37, 1500ms, 25}, {75, 2000ms, 38}};
    // Each case gets a new studio, so neither frames nor time carry over from the one before.
    for (const Fall& f : faelle) {
        Ablesen t;
        t.bilder(f.bilder);
        t.uhr->vorstellen(f.fenster);
        t.s.zahlenAuffrischen();
        EXPECT_EQ(t.s.werte().bilderProSekunde, f.rate) << f.bilder << " in " << f.fenster.count() << " ms";
    }
}

TEST(Werte, KurzNachDerZaehlungBleibtDieRateUndDerZaehler) {
    Ablesen t;
    t.bilder(25);
    t.uhr->vorstellen(1000ms);
    t.s.zahlenAuffrischen();
    ASSERT_EQ(t.s.werte().bilderProSekunde, 25);
    t.bilder(10);
    t.uhr->vorstellen(500ms);
    t.s.zahlenAuffrischen();
    // Half a second is too short for a new rate, so 25 stays. One second after the last
    // computation the ten frames still count: 10 / 1.0 s = 10. Had the early refresh used them up,
    // they would be missing there.
    EXPECT_EQ(t.s.werte().bilderProSekunde, 25);
    // The ten frames were left for the next computation.
    t.uhr->vorstellen(500ms);
    t.s.zahlenAuffrischen();
    EXPECT_EQ(t.s.werte().bilderProSekunde, 10);
}

TEST(Werte, VorDemErstenBildNurDieRate) {
    Ablesen t;
    t.s.mausPunktSetzen(Punkt{10, 10});
    t.s.tonSetzen(true);
    QSignalSpy gemeldet(&t.s, &Studio::werteGeaendert);
    t.uhr->vorstellen(1000ms);
    t.s.zahlenAuffrischen();
    EXPECT_EQ(t.s.werte(), Werte{});
    EXPECT_EQ(gemeldet.count(), 0) << "an empty record equals the initial one";
}

TEST(Werte, MausTonUndKennzeile) {
    Ablesen t;
    t.bilder(1);
    t.s.zahlenAuffrischen();
    EXPECT_TRUE(t.s.werte().metadatenOK);
    EXPECT_FALSE(t.s.werte().maus || t.s.werte().mausWert || t.s.werte().mausPunkt ||
                 t.s.werte().tonFrequenz);

    const Punkt p{40, 30};
    t.s.mausPunktSetzen(p);
    t.s.tonSetzen(true);
    t.s.verarbeiter()->verarbeiten(szenenBild(1, true));
    t.s.zahlenAuffrischen();
    const Werte& w = t.s.werte();
    // The expected values come from the processor, which still holds the frame just fed in, so no
    // number of the scene is fixed here.
    const Auskunft erwartet = t.s.verarbeiter()->auskunft(p);
    EXPECT_FALSE(w.metadatenOK);
    EXPECT_EQ(w.maus, erwartet.stufe);
    EXPECT_EQ(w.mausWert, QString::fromStdString(*erwartet.text));
    EXPECT_EQ(w.mausPunkt, p);
    ASSERT_TRUE(w.tonFrequenz);
    EXPECT_EQ(*w.tonFrequenz, t.s.tonerzeuger()->ziel());
    EXPECT_FALSE(w.differenzBereit);
    EXPECT_EQ(w.wasserfallZeilen, 0);

    t.s.tonSetzen(false);
    t.s.zahlenAuffrischen();
    EXPECT_FALSE(t.s.werte().tonFrequenz) << "the generator still holds a target, but the tone is off";
}

TEST(Werte, GleicheAuffrischungMeldetEinmal) {
    Ablesen t;
    t.bilder(1);
    t.s.mausPunktSetzen(Punkt{100, 100});
    QSignalSpy gemeldet(&t.s, &Studio::werteGeaendert);
    t.s.zahlenAuffrischen();
    t.s.zahlenAuffrischen();
    EXPECT_EQ(gemeldet.count(), 1);
}

// NaN is unequal to itself, so a record that holds one differs even from its own copy, in the
// double as in the float field.
TEST(Werte, KeineZahlIstNieGleich) {
    Werte a;
    a.maus = std::nan("");
    EXPECT_FALSE(a == a);
    Werte b;
    b.tonFrequenz = std::nanf("");
    EXPECT_FALSE(b == b);
    EXPECT_EQ(Werte{}, Werte{});
}
