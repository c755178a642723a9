/*
 * Checks how temperatures, differences and step counts are written out in German and in English.
 * One table pairs each call with both expected strings, and the test walks it once per language
 * after switching the process-wide setting.
 */
#include "output/Zahlformat.h"
#include "QtUmgebung.h"

#include <gtest/gtest.h>

#include <functional>

namespace glimmwarte {
namespace {

/// The choice is the process's own: every case leaves German behind, as a start without English.
class Zahlformat : public ::testing::Test {
protected:
    // The loop below ends on English; without this reset, later tests in the process would get
    // points where they expect commas.
    void TearDown() override { glimmwarte::Zahlformat::englischWaehlen(false); }
};

TEST_F(Zahlformat, FolgtDerSpracheDerOberflaeche) {
    namespace Z = glimmwarte::Zahlformat;
    struct Fall {
        const char* name;
        // A function, not a finished string: the table is built before the language is chosen, so
        // the text must be formed inside the loop.
        std::function<QString()> text;
        const char* deutsch;
        const char* englisch;
    };
    // -5.25001 lies just past the tie, so -5.3 does not depend on how halves round. A plus is
    // dropped once the rounded value is zero: 0.04 K gives "0,0 K".
    const Fall faelle[] = {
        {"Grad", [] { return Z::grad(36.44); }, "36,4 °C", "36.4 °C"},
        {"aufgerundet", [] { return Z::grad(36.46); }, "36,5 °C", "36.5 °C"},
        {"unter null", [] { return Z::grad(-5.25001); }, "-5,3 °C", "-5.3 °C"},
        // No "-0,0": what rounds to zero is zero.
        {"fast null", [] { return Z::grad(-0.04); }, "0,0 °C", "0.0 °C"},
        {"ohne Tausenderpunkt", [] { return Z::grad(1234.5); }, "1234,5 °C", "1234.5 °C"},
        {"wärmer", [] { return Z::kelvin(1.24); }, "+1,2 K", "+1.2 K"},
        {"kälter", [] { return Z::kelvin(-0.76); }, "-0,8 K", "-0.8 K"},
        {"gleich", [] { return Z::kelvin(0.04); }, "0,0 K", "0.0 K"},
        {"Schritte", [] { return Z::schritte(12345.4); }, "12345", "12345"},
        {"Schritte mit Vorzeichen", [] { return Z::schritte(12, true); }, "+12", "+12"},
        {"weniger Schritte", [] { return Z::schritte(-12, true); }, "-12", "-12"},
        {"keine Schritte", [] { return Z::schritte(0.2, true); }, "0", "0"},
    };
    for (const bool englisch : {false, true}) {
        Z::englischWaehlen(englisch);
        for (const Fall& f : faelle) {
            EXPECT_EQ(f.text(), QString::fromUtf8(englisch ? f.englisch : f.deutsch))
                << f.name << (englisch ? " englisch" : " deutsch");
        }
    }
}

} // namespace
} // namespace glimmwarte
