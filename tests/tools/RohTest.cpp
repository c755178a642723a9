/*
 * Runs the tool's `info`, `werte` and `pgm` commands on recordings made up here and checks status,
 * JSON output and error texts. Each test builds synthetic frames in memory, writes them to a
 * temporary folder and starts the tool on the file. Where pixel results matter, the same bytes are
 * also decoded in this process and compared with what the tool printed. Frames take 100352 bytes
 * each, and the positions of the hot and cold pixels depend on the frame's index, so a mix-up
 * between frames shows.
 */
#include "Lauf.h"

#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <fstream>
#include <sys/stat.h>

using namespace glimmwarte;
using namespace glimmwarte::test;
using json = nlohmann::ordered_json;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// The stream closes when the function returns, so the file is complete before the tool is started
// on it. An empty vector still creates the file, with length 0.
void schreiben(const std::filesystem::path& pfad, const std::vector<std::uint8_t>& bytes) {
    std::ofstream datei(pfad, std::ios::binary);
    datei.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A frame whose values depend on `saat`, with hot and cold pixels at places that depend on it too.
std::vector<std::uint16_t> werte(int saat) {
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        // The remainder keeps the background between 20000 and 20299, well away from both spots;
        // pixel 1 with `saat` 2 gets 20000 + (7 + 26) % 300 = 20033.
        w[i] = static_cast<std::uint16_t>(20000 + (i * 7 + saat * 13) % 300);
    }
    // The index is y * 256 + x. With `saat` 1 the hot pixel has index 41 * 256 + 31 = 10527, that
    // is x 31, y 41.
    w[(40 + saat) * 256 + 30 + saat] = 30000;
    w[(100 + saat) * 256 + 200 - saat] = 1000;
    return w;
}

// Builds one frame per entry of `kennzeilen`, using the entry's index as `saat`, and then appends
// `rest` filler bytes to imitate a recording that was cut off within a frame.
std::vector<std::uint8_t> aufnahme(const std::vector<Kennzeile>& kennzeilen, std::size_t rest = 0) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < kennzeilen.size(); ++i) {
        const auto rahmen = rohRahmen(werte(static_cast<int>(i)), kennzeilen[i]);
        bytes.insert(bytes.end(), rahmen.begin(), rahmen.end());
    }
    bytes.resize(bytes.size() + rest, 0x5A);
    return bytes;
}

} // namespace

TEST(GlimmwarteRoh, InfoZaehltBilderUndRest) {
    const TempOrdner ordner;
    struct Fall {
        int bilder;
        std::size_t rest;
    };
    // The last case leaves 100351 bytes over, one short of a whole frame: 2 * 100352 + 100351 =
    // 301055 bytes must still count as two frames, not three.
    for (const Fall f : {Fall{1, 0}, Fall{3, 1000}, Fall{2, 100351}}) {
        const auto pfad = ordner / "a.yuyv";
        schreiben(pfad, aufnahme(std::vector<Kennzeile>(static_cast<std::size_t>(f.bilder)), f.rest));
        const Lauf lauf = ausfuehren(roh, {"info", pfad.string()});
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        // A cut-off recording still reads, and one line says what was left over.
        EXPECT_EQ(lauf.fehler, f.rest == 0 ? std::string()
                                           : "glimmwarte-roh: Datei " + pfad.string() + ": die letzten " +
                                                 std::to_string(f.rest) +
                                                 " Bytes ergeben kein ganzes Bild und bleiben unbeachtet\n");
        const auto z = zeilen(lauf.aus);
        ASSERT_EQ(z.size(), 1U);
        // Comparing the dumped text rather than parsed values also fixes the order of the keys and
        // the compact spacing, because `ordered_json` keeps keys as inserted.
        EXPECT_EQ(
            z[0],
            json({{"bytes", f.bilder * 100352 + f.rest}, {"bilder", f.bilder}, {"rest", f.rest}}).dump());
    }
}

TEST(GlimmwarteRoh, WerteEineZeileJeBild) {
    const TempOrdner ordner;
    const auto pfad = ordner / "a.yuyv";
    // The four frames cover the cases of the marker line: valid with camera fields, the same
    // fields with the swapped marker, an invalid marker, and a wrong height word. The last two
    // must still give pixel values, but null for the camera fields.
    Kennzeile mitMeta;
    mitMeta.feld0 = -1;
    mitMeta.feld2 = 3000;
    Kennzeile vertauscht = mitMeta;
    vertauscht.marke = Kennzeile::Marke::vertauscht;
    Kennzeile ungueltig;
    ungueltig.marke = Kennzeile::Marke::ungueltig;
    Kennzeile falscheGroesse;
    falscheGroesse.hoeheWort = 256;
    const auto bytes = aufnahme({mitMeta, vertauscht, ungueltig, falscheGroesse}, 77);
    schreiben(pfad, bytes);

    const Lauf lauf = ausfuehren(roh, {"werte", pfad.string()});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(zeilen(lauf.fehler).size(), 1U) << lauf.fehler;
    EXPECT_NE(lauf.fehler.find("die letzten 77 Bytes"), std::string::npos) << lauf.fehler;
    const auto z = zeilen(lauf.aus);
    ASSERT_EQ(z.size(), 4U);
    for (std::size_t n = 0; n < z.size(); ++n) {
        SCOPED_TRACE(n);
        const json j = json::parse(z[n]);
        // Frame n starts at n * 100352 in the buffer that was written, so the reference decodes
        // exactly the bytes the tool read.
        const std::span<const std::uint8_t> rahmen(bytes.data() + n * 100352, 100352);
        const HikBild bild = *HikBild::dekodieren(rahmen, 512);
        std::vector<std::string> schluessel;
        // `items()` runs through an `ordered_json` in the order of the text, so the comparison
        // below checks the key order too.
        for (const auto& [k, v] : j.items()) {
            schluessel.push_back(k);
        }
        EXPECT_EQ(schluessel,
                  (std::vector<std::string>{"nummer", "minimum", "maximum", "unten", "oben", "heiss", "kalt",
                                            "vertauscht", "kamerafeld0", "kamerafeld2"}));
        EXPECT_EQ(j["nummer"], n);
        EXPECT_EQ(j["minimum"], bild.minimum());
        EXPECT_EQ(j["maximum"], bild.maximum());
        EXPECT_EQ(j["unten"], bild.unten());
        EXPECT_EQ(j["oben"], bild.oben());
        EXPECT_EQ(j["heiss"], json({{"x", bild.heiss().x}, {"y", bild.heiss().y}}));
        EXPECT_EQ(j["kalt"], json({{"x", bild.kalt().x}, {"y", bild.kalt().y}}));
        EXPECT_EQ(j["vertauscht"], bild.vertauscht());
        // The lines above only show that the tool and the decoder agree with each other. This one
        // and the next compare with the numbers put in by `werte`, so an error shared by both
        // would show: frame 2 has its hot pixel at x 32, y 42.
        EXPECT_EQ(j["heiss"], json({{"x", 30 + n}, {"y", 40 + n}}));
        EXPECT_EQ(j["maximum"], 30000);
        if (n < 2) {
            // The camera fields are stored in hundredths: -1 becomes -0.01 and 3000 becomes 30.0.
            EXPECT_EQ(j["kamerafeld0"], -0.01);
            EXPECT_EQ(j["kamerafeld2"], 30.0);
        } else {
            EXPECT_TRUE(j["kamerafeld0"].is_null());
            EXPECT_TRUE(j["kamerafeld2"].is_null());
        }
    }
    EXPECT_EQ(json::parse(z[1])["vertauscht"], true);
}

// Under a German locale, as in a German user's shell: the system's error texts are German,
// numbers keep their points.
TEST(GlimmwarteRoh, DeutschesGebietsschema) {
    const TempOrdner ordner;
    const auto pfad = ordner / "a.yuyv";
    Kennzeile mitMeta;
    mitMeta.feld0 = -1;
    schreiben(pfad, aufnahme({mitMeta}));
    // Only tests that the locale is installed; otherwise the child would run without it and fail
    // in a less obvious way. The next line sets this process back, since `setlocale` affects the
    // whole process and so the tests after this one.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup --test legt de_DE.UTF-8 an";
    std::setlocale(LC_ALL, "C");
    // Goes through `env`, so the German settings reach the child only and this process keeps its
    // own environment.
    const auto deutsch = [](std::vector<std::string> w) {
        w.insert(w.begin(), {"LC_ALL=de_DE.UTF-8", "LANGUAGE=de", roh});
        return ausfuehren("/usr/bin/env", w);
    };

    const Lauf werte = deutsch({"werte", pfad.string()});
    ASSERT_EQ(werte.status, 0) << werte.fehler;
    // A number printed through the locale would read -0,01, which is not valid JSON.
    EXPECT_NE(werte.aus.find("\"kamerafeld0\":-0.01"), std::string::npos) << werte.aus;

    // The name has 304 characters, more than the 255 bytes Linux file systems usually allow, so
    // the system itself supplies the error text.
    const Lauf lang =
        deutsch({"pgm", pfad.string(), "0", (ordner / (std::string(300, 'x') + ".pgm")).string()});
    EXPECT_EQ(lang.status, 1);
    EXPECT_NE(lang.fehler.find("Dateiname ist zu lang"), std::string::npos) << lang.fehler;
}

TEST(GlimmwarteRoh, FehlerGebenStatusUndDeutscheZeile) {
    const TempOrdner ordner;
    schreiben(ordner / "kurz.yuyv", std::vector<std::uint8_t>(100351, 1));
    schreiben(ordner / "leer.yuyv", {});
    schreiben(ordner / "gut.yuyv", aufnahme({Kennzeile{}}));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The tool has to notice the file type or this test would hang.
    ASSERT_EQ(::mkfifo((ordner / "fifo").c_str(), 0600), 0);
    const std::string gut = (ordner / "gut.yuyv").string();
    std::vector<Fehlerfall> faelle = {
        {{(ordner / "fehlt.yuyv").string()}, 1, "nicht gefunden"},
        {{ordner.pfad().string()}, 1, "ist ein Ordner"},
        {{(ordner / "fifo").string()}, 1, "keine gewöhnliche Datei"},
        {{(ordner / "kurz.yuyv").string()}, 1, "kürzer als ein Bild"},
        {{(ordner / "leer.yuyv").string()}, 1, "kürzer als ein Bild"},
        {{}, 2, "DATEI fehlt"},
        {{gut, gut}, 2, "überzähliges Argument"},
        {{gut, "--schnell"}, 2, "unbekannte Option --schnell"},
    };
    // sysfs cannot be mapped (ENODEV): such a file is read instead, and is merely too short.
    const std::string sysfs = "/sys/devices/system/cpu/online";
    if (std::filesystem::exists(sysfs)) {
        faelle.push_back({{sysfs}, 1, "kürzer als ein Bild"});
    }
    for (const std::string verb : {"info", "werte"}) {
        // A fresh copy per command, because the command word is inserted in front; changing
        // `faelle` itself would leave `info` in the cases for `werte`.
        auto mitVerb = faelle;
        for (auto& f : mitVerb) {
            f.woerter.insert(f.woerter.begin(), verb);
        }
        fehlerPruefen(roh, mitVerb, "glimmwarte-roh " + verb + " DATEI");
    }
    fehlerPruefen(roh,
                  {{{}, 2, "kein Befehl angegeben"}, {{"zeigen", gut}, 2, "unbekannter Befehl „zeigen“"}},
                  "glimmwarte-roh BEFEHL");
}
