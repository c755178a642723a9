// werte on many threads, and the progress line of the verbs that work through many frames.
#include "Lauf.h"

#include "frames/HikBild.h"
#include "tools/Szene.h"

#include <gtest/gtest.h>

using namespace glimmwarte;
using namespace glimmwarte::test;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// Returns the path as text, ready to be used as a command line word.
std::string aufnahme(const TempOrdner& ordner, int bilder) {
    const auto pfad = ordner / "a.yuyv";
    const Szene szene(3);
    // Values and metadata line are both made for the same frame number n.
    aufnahmeSchreiben(pfad, bilder, [&](int n) {
        return rohRahmen(szene.werte(n), szene.kennzeile(n, Kennzeile::Marke::normal));
    });
    return pfad.string();
}

} // namespace

TEST(GlimmwarteRohFaeden, WerteAufVielenFaedenWieAufEinem) {
    // 33 frames: one more than a block, so the last block is short.
    for (const int bilder : {33, 1}) {
        SCOPED_TRACE(bilder);
        const TempOrdner ordner;
        const std::string pfad = aufnahme(ordner, bilder);
        // The single-threaded run is the reference for all the others.
        const Lauf einer = ausfuehren(roh, {"werte", pfad, "--faeden", "1"});
        ASSERT_EQ(einer.status, 0) << einer.fehler;
        // One output line per frame. Without this check, runs that all lost the same frame would
        // still agree with each other.
        EXPECT_EQ(zeilen(einer.aus).size(), static_cast<std::size_t>(bilder));
        // Covers the default thread count, the option before the file name, and 7 threads, which
        // is more than the single frame of the second round can occupy.
        for (const std::vector<std::string>& woerter : {std::vector<std::string>{"werte", pfad},
                                                        {"werte", "--faeden", "2", pfad},
                                                        {"werte", pfad, "--faeden", "7"}}) {
            SCOPED_TRACE(woerter.back());
            const Lauf viele = ausfuehren(roh, woerter);
            EXPECT_EQ(viele.status, 0);
            EXPECT_EQ(viele.fehler, "");
            // Compares the whole text, so lines that come out in the wrong order fail as well.
            EXPECT_EQ(viele.aus, einer.aus);
        }
    }
}

TEST(GlimmwarteRohFaeden, FaedenAusserhalbDerGrenzenSindEinFalscherAufruf) {
    const TempOrdner ordner;
    const std::string gut = aufnahme(ordner, 1);
    const std::string kurz = (ordner / "kurz.yuyv").string();
    // One byte short of a single frame, so the file holds no complete picture at all.
    aufnahmeSchreiben(kurz, 1, [](int) { return std::vector<std::uint8_t>(HikBild::rohBytes - 1, 7); });
    // Common start of the message; each case adds the rejected word and the closing quote. 0 and
    // 1025 lie just outside the range, and 4x shows that a number followed by other text is
    // refused as a whole.
    const std::string grenzen = "--faeden erwartet eine ganze Zahl von 1 bis 1024, nicht „";
    fehlerPruefen(roh,
                  {
                      {{"werte", gut, "--faeden", "0"}, 2, grenzen + "0“"},
                      {{"werte", gut, "--faeden", "-3"}, 2, grenzen + "-3“"},
                      {{"werte", gut, "--faeden", "1025"}, 2, grenzen + "1025“"},
                      {{"werte", gut, "--faeden", "zwei"}, 2, grenzen + "zwei“"},
                      {{"werte", gut, "--faeden", "4x"}, 2, grenzen + "4x“"},
                      {{"werte", gut, "--faeden", ""}, 2, grenzen + "“"},
                      {{"werte", gut, "--faeden"}, 2, "--faeden"},
                      {{"werte", kurz, "--faeden", "4"}, 1, "kürzer als ein Bild"},
                      {{"werte", kurz}, 1, "kürzer als ein Bild"},
                  },
                  "glimmwarte-roh werte DATEI");
}

TEST(GlimmwarteRohFaeden, FortschrittNurAufEinemTerminal) {
    const TempOrdner ordner;
    // 40 frames make one full block of 32 and a rest of 8, so werte reports exactly at 32 and 40.
    const std::string pfad = aufnahme(ordner, 40);
    const std::string ziel = ordner.pfad().string();
    struct Fall {
        std::vector<std::string> woerter;
        std::string erste;
        std::string letzte;
    };
    // For bild and foto the total is the requested number plus one, since frames count from 0 and
    // the run starts there: number 24 gives 25 frames. Each case runs twice with the same targets,
    // hence -f for the verbs that write a file.
    const std::vector<Fall> faelle = {
        // werte reports whole blocks of 32 frames.
        {{"werte", pfad, "--faeden", "3"}, "Bild 32 von 40", "Bild 40 von 40"},
        {{"werte", pfad, "--faeden", "1"}, "Bild 32 von 40", "Bild 40 von 40"},
        {{"ton", pfad, ziel + "/t.wav", "-f"}, "Bild 1 von 40", "Bild 40 von 40"},
        {{"bild", pfad, "24", ziel + "/b.png", "-f"}, "Bild 1 von 25", "Bild 25 von 25"},
        {{"foto", pfad, "9", ziel, "f", "-f"}, "Bild 1 von 10", "Bild 10 von 10"},
        {{"video", pfad, ziel + "/v.mp4", "-f"}, "Bild 1 von 40", "Bild 40 von 40"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.woerter.front() + " " + f.woerter.back());
        const Lauf terminal = amTerminal(roh, f.woerter);
        EXPECT_EQ(terminal.status, 0);
        // The first report at once, the last always, and a newline to end the line.
        EXPECT_EQ(terminal.fehler.rfind("\r" + f.erste + "\r", 0), 0U) << terminal.fehler;
        // The tool ends the line with "\n"; the terminal makes "\r\n" of it.
        EXPECT_TRUE(terminal.fehler.ends_with("\r" + f.letzte + "\r\n")) << terminal.fehler;

        // The same command with standard error going to a file must stay silent there and print
        // the same on standard output.
        const Lauf datei = ausfuehren(roh, f.woerter);
        EXPECT_EQ(datei.status, 0);
        EXPECT_EQ(datei.fehler, "");
        EXPECT_EQ(datei.aus, terminal.aus);
    }

    // werte's lines on the terminal are progress enough.
    const Lauf beides = amTerminal(roh, {"werte", pfad}, true);
    // With both streams on the terminal, fehler holds the output lines too: 40 frames give 40
    // lines, and none of them may be a progress report.
    EXPECT_EQ(beides.status, 0);
    EXPECT_EQ(beides.fehler.find("Bild "), std::string::npos) << beides.fehler;
    EXPECT_EQ(zeilen(beides.fehler).size(), 40U);
}
