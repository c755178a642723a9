#include "Lauf.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// Frame `n` holds values that give away both the frame and the position, high bytes included.
std::vector<std::uint16_t> werte(int n) {
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        w[i] = static_cast<std::uint16_t>(1000 * n + i % 997 + 256 * (i % 7));
    }
    return w;
}

std::filesystem::path aufnahme(const TempOrdner& ordner, int bilder) {
    const auto pfad = ordner / "a.yuyv";
    std::ofstream datei(pfad, std::ios::binary);
    for (int n = 0; n < bilder; ++n) {
        const auto rahmen = rohRahmen(werte(n));
        datei.write(reinterpret_cast<const char*>(rahmen.data()),
                    static_cast<std::streamsize>(rahmen.size()));
    }
    return pfad;
}

std::string lesen(const std::filesystem::path& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

} // namespace

TEST(GlimmwarteRohExport, CsvGibtDieRohwerteDesBildes) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, 3);
    // 4 wraps to frame 1, as in playback.
    for (const auto& [nummer, bild] : {std::pair{"2", 2}, std::pair{"4", 1}}) {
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
                ASSERT_LT(x, 256U);
                ASSERT_EQ(zahl, std::to_string(w[y * 256 + x])) << y << "," << x;
                ++x;
            }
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
    const std::string bytes = lesen(pgm);
    const std::string kopf = "P5\n256 192\n65535\n";
    ASSERT_EQ(bytes.size(), kopf.size() + 2 * 49152U);
    EXPECT_EQ(bytes.substr(0, kopf.size()), kopf);
    const auto w = werte(1);
    for (std::size_t i = 0; i < w.size(); ++i) {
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
    struct Fall {
        std::vector<std::string> argumente;
        int status;
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        {{"csv", fehlt, "0"}, 1, "nicht gefunden"},
        {{"csv", gut, "-1"}, 2, "NUMMER"},
        {{"csv", gut, "eins"}, 2, "NUMMER"},
        {{"csv", gut}, 2, "NUMMER fehlt"},
        {{"csv", gut, "0", "--breit"}, 2, "unbekannte Option --breit"},
        {{"pgm", gut, "0"}, 2, "AUSGABE.pgm fehlt"},
        {{"pgm", fehlt, "0", (ordner / "x.pgm").string()}, 1, "nicht gefunden"},
        {{"pgm", gut, "0", ohneOrdner}, 1, "lässt sich nicht anlegen: nicht gefunden"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.argumente.front() + " " + f.meldung);
        const Lauf lauf = ausfuehren(roh, f.argumente);
        EXPECT_EQ(lauf.status, f.status);
        EXPECT_EQ(lauf.aus, "");
        const auto z = zeilen(lauf.fehler);
        ASSERT_FALSE(z.empty());
        EXPECT_NE(z[0].find(f.meldung), std::string::npos) << z[0];
        EXPECT_EQ(z.size(), f.status == 1 ? 1U : 2U) << lauf.fehler;
    }
    EXPECT_FALSE(std::filesystem::exists(ordner / "x.pgm"));
}
