/*
 * Runs the raw data tool on small recordings with known pixel values and checks what it exports as
 * CSV and PGM. One formula supplies both the frames written into the recording and the values
 * expected back, so a wrong frame, a shifted position or swapped bytes shows up as a wrong number.
 * The remaining tests go through command lines that must fail and check that no output file is
 * left behind.
 */
#include "Lauf.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// Frame `n` holds values that give away both the frame and the position, high bytes included.
std::vector<std::uint16_t> werte(int n) {
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        // For n = 2 and i = 8 this is 2000 + 8 + 256 = 2264. The pattern repeats only after 997 *
        // 7 = 6979 pixels, so it doesn't line up with the rows of 256. With the frame numbers used
        // here the values stay far below 65535.
        w[i] = static_cast<std::uint16_t>(1000 * n + i % 997 + 256 * (i % 7));
    }
    return w;
}

// The file name is fixed, so a second call with the same folder would write to the same path.
std::filesystem::path aufnahme(const TempOrdner& ordner, int bilder) {
    const auto pfad = ordner / "a.yuyv";
    aufnahmeSchreiben(pfad, bilder, [](int n) { return rohRahmen(werte(n)); });
    return pfad;
}

} // namespace

TEST(GlimmwarteRohExport, CsvGibtDieRohwerteDesBildes) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, 3);
    // Frame 0 would also come out if the number were ignored; frame 2 would not.
    for (const auto& [nummer, bild] : {std::pair{"2", 2}, std::pair{"0", 0}}) {
        const Lauf lauf = ausfuehren(roh, {"csv", pfad.string(), nummer});
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        const auto z = zeilen(lauf.aus);
        ASSERT_EQ(z.size(), 192U);
        const auto w = werte(bild);
        for (std::size_t y = 0; y < z.size(); ++y) {
            std::stringstream zeile(z[y]);
            std::string zahl;
            std::size_t x = 0;
            while (std::getline(zeile, zahl, ',')) {
                // Checked before the access below, so an overlong row can't index past the frame's
                // values.
                ASSERT_LT(x, 256U);
                // The values lie row by row: y = 1, x = 3 is index 259.
                ASSERT_EQ(zahl, std::to_string(w[y * 256 + x])) << y << "," << x;
                ++x;
            }
            // Catches a row that ends too early, which the loop alone would accept.
            ASSERT_EQ(x, 256U) << y;
        }
    }
}

TEST(GlimmwarteRohExport, PgmIst16BitMitDemHohenByteZuerst) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, 2);
    const auto pgm = ordner / "b.pgm";
    const Lauf lauf = ausfuehren(roh, {"pgm", pfad.string(), "1", pgm.string()});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, "");
    const std::string bytes = dateiLesen(pgm);
    const std::string kopf = "P5\n256 192\n65535\n";
    // 256 * 192 = 49152 pixels of two bytes each. The maximum value 65535 in the header is what
    // makes a PGM sample two bytes wide.
    ASSERT_EQ(bytes.size(), kopf.size() + 2 * 49152U);
    EXPECT_EQ(bytes.substr(0, kopf.size()), kopf);
    const auto w = werte(1);
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Where char is signed, bytes from 128 up would turn negative without the cast. The first
        // pixel already needs it: 1000 is stored as 3 and 232.
        const auto hoch = static_cast<unsigned char>(bytes[kopf.size() + 2 * i]);
        const auto tief = static_cast<unsigned char>(bytes[kopf.size() + 2 * i + 1]);
        ASSERT_EQ(hoch * 256 + tief, w[i]) << i;
    }
}

TEST(GlimmwarteRohExport, FehlerWieBeiDenAnderenBefehlen) {
    const TempOrdner ordner;
    const std::string gut = aufnahme(ordner, 1).string();
    const std::string fehlt = (ordner / "fehlt.yuyv").string();
    const std::string ohneOrdner = (ordner / "nicht" / "da.pgm").string();
    // No usage text is passed, so for status 2 the second line is only counted, not compared.
    fehlerPruefen(
        roh,
        {
            {{"csv", fehlt, "0"}, 1, "nicht gefunden"},
            {{"csv", gut, "-1"}, 2, "NUMMER"},
            {{"csv", gut, "eins"}, 2, "NUMMER"},
            {{"csv", gut}, 2, "NUMMER fehlt"},
            {{"csv", gut, "0", "--breit"}, 2, "unbekannte Option --breit"},
            {{"pgm", gut, "0"}, 2, "AUSGABE.pgm fehlt"},
            {{"pgm", fehlt, "0", (ordner / "x.pgm").string()}, 1, "nicht gefunden"},
            {{"pgm", gut, "0", ohneOrdner}, 1, "Ordner " + (ordner / "nicht").string() + " gibt es nicht"},
        });
    // The run that named this output failed on its missing input and must not have created the
    // file.
    EXPECT_FALSE(std::filesystem::exists(ordner / "x.pgm"));
}

// A frame asked for by number is never wrapped round: past the end is a wrong command line, and
// a huge number ends at once instead of running through the recording again and again.
TEST(GlimmwarteRohExport, NummerHinterDemEndeIstEinFalscherAufruf) {
    const TempOrdner ordner;
    const std::string drei = aufnahme(ordner, 3).string();
    const std::string png = (ordner / "b.png").string();
    // The largest signed 64-bit number: it still parses, so the message must be about the end of
    // the recording and not about a malformed number.
    const std::string groesste = "9223372036854775807";
    fehlerPruefen(
        roh,
        {
            {{"csv", drei, "3"}, 2, "NUMMER 3 liegt hinter dem letzten Bild 2"},
            {{"pgm", drei, "250", (ordner / "x.pgm").string()},
             2,
             "NUMMER 250 liegt hinter dem letzten Bild 2"},
            {{"bild", drei, groesste, png}, 2, "NUMMER " + groesste + " liegt hinter dem letzten Bild 2"},
            {{"foto", drei, "3", ordner.pfad().string(), "F"}, 2, "NUMMER 3 liegt hinter"},
        });
    // The number must be refused before an output file is created, for each verb that writes one.
    EXPECT_FALSE(std::filesystem::exists(ordner / "x.pgm"));
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(ordner / "F.png"));
}
