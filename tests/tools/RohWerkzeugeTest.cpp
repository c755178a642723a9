/*
 * Tests the `bild` and `ton` commands by computing the expected result independently in this
 * process. Recordings are generated from seeds, so the same frames can be written to a file for
 * the tool and fed to `Nachbau`, a pipeline built from the project's own `Verarbeiter`. PNG files
 * are then compared pixel by pixel with its bitmaps, and for sound the pitch measured in the WAV
 * file is compared with the one `WaermeTon` gives for the chosen pixel. The final test collects
 * wrong command lines and file errors.
 */
#include "Lauf.h"

#include "frames/RohRahmen.h"
#include "processing/Postfach.h"
#include "processing/Verarbeiter.h"
#include "processing/WaermeTon.h"

#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

using namespace glimmwarte;
using namespace glimmwarte::test;
using json = nlohmann::ordered_json;

namespace {

const std::string roh = GLIMMWARTE_ROH;

// A ramp with a warm and a cold spot and, for `saat` > 0, a few steps of noise, so that the
// difference tool has something to show.
std::vector<std::uint16_t> werte(unsigned saat) {
    // Seeding with `saat` makes the noise repeatable: equal seeds give equal frames. The
    // comparisons rely on this, because the file for the tool and the frames for `Nachbau` are
    // generated separately.
    std::mt19937 gen(saat);
    std::uniform_int_distribution<int> rauschen(-4, 4);
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (int i = 0; i < HikBild::pixel; ++i) {
        const int x = i % 256;
        const int y = i / 256;
        // The ramp starts at 2000 in the top left corner and reaches 2000 + 255 * 6 + 191 * 2 =
        // 3912 at x 255, y 191. The spots stand out from their surroundings only, not from the
        // whole frame: without noise the warm one has 3140 at its centre (70, 60) and the cold one
        // 2640 at (180, 130).
        int v = 2000 + x * 6 + y * 2 + (saat > 0 ? rauschen(gen) : 0);
        if (std::abs(x - 70) < 5 && std::abs(y - 60) < 5) {
            // The spot gets 10 steps warmer with each higher seed, so a recording with rising
            // seeds contains a real change besides the noise.
            v += 600 + static_cast<int>(saat) * 10;
        }
        if (std::abs(x - 180) < 4 && std::abs(y - 130) < 4) {
            v -= 700;
        }
        w[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(v);
    }
    return w;
}

// Frame n of the file is made from `saaten[n]`; a test that rebuilds the result must feed the same
// seeds in the same order.
std::filesystem::path aufnahme(const TempOrdner& ordner, const std::vector<unsigned>& saaten) {
    const auto pfad = ordner / "a.yuyv";
    aufnahmeSchreiben(pfad, static_cast<int>(saaten.size()),
                      [&](int n) { return rohRahmen(werte(saaten[static_cast<std::size_t>(n)])); });
    return pfad;
}

HikBild bild(unsigned saat) {
    return *HikBild::dekodieren(rohRahmen(werte(saat)), 512);
}

// The same frames through a pipeline in this process, as the tool should have done.
struct Nachbau {
    // Declared before `v`, because `v` is created with its poster. Members are destroyed in
    // reverse order, so the mailbox also outlasts this reference to the pipeline.
    Postfach post;
    std::shared_ptr<Verarbeiter> v = Verarbeiter::erzeugen(post.poster());
    struct Empfang : Wasserfallempfaenger {
        // Keeps just the newest waterfall picture; empty until one has been delivered.
        std::optional<Bitmap> letztes;
        void zeigen(const std::optional<Bitmap>& b) override { letztes = b; }
    };
    std::shared_ptr<Empfang> wasserfall = std::make_shared<Empfang>();

    Nachbau(const Darstellung& d, std::optional<Linienzug> linie) {
        v->darstellung(d);
        // Without a line no waterfall receiver is connected, and `letztes` stays empty.
        if (linie) {
            v->linie(*linie);
            v->wasserfallAnsicht(wasserfall);
        }
    }
    // Empties the mailbox after each frame, so whatever the pipeline posted is handled before the
    // next frame or the next check.
    void zeigen(unsigned saat) {
        v->verarbeiten(bild(saat));
        post.abarbeiten();
    }
};

// Compares a PNG file with the expected bitmap in size and colour. The function returns void
// because the `ASSERT` macros need that; a failed one leaves only this function, and the calling
// test goes on.
void pngGleich(const std::filesystem::path& pfad, const Bitmap& soll) {
    const QImage gelesen(QString::fromStdString(pfad.string()));
    ASSERT_FALSE(gelesen.isNull()) << pfad;
    ASSERT_EQ(gelesen.width(), soll.breite());
    ASSERT_EQ(gelesen.height(), soll.hoehe());
    // `Format_RGB32` holds each pixel as one 32-bit value, which lies in memory as blue, green,
    // red and a filler byte on a little-endian machine. That matches the byte order of `bgra()`.
    const QImage rgb = gelesen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* zeile = reinterpret_cast<const std::uint8_t*>(rgb.constScanLine(y));
        const std::uint8_t* erwartet = soll.bgra().data() + y * soll.bytesProZeile();
        for (int x = 0; x < rgb.width() * 4; ++x) {
            // `x` counts bytes, not pixels. Every fourth byte is filler on the Qt side, so it is
            // left out of the comparison.
            if (x % 4 != 3) {
                ASSERT_EQ(zeile[x], erwartet[x]) << pfad << " " << x / 4 << "," << y;
            }
        }
    }
}

// Reads the samples of a WAV file as 32-bit little-endian floats, taking the data to begin at byte
// 58. The tag at byte 20 must be 3, the WAV code for floating point. The size check is an `EXPECT`
// because `ASSERT` cannot be used in a function that returns a value.
std::vector<float> wavProben(const std::filesystem::path& pfad) {
    const std::string b = dateiLesen(pfad);
    EXPECT_GE(b.size(), 58U);
    // The detour through `unsigned char` matters where `char` is signed: a byte of 0x80 or more
    // would otherwise widen with its upper bits set and spoil the combined value.
    const auto byte = [&](std::size_t o) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o]));
    };
    EXPECT_EQ(byte(20) | byte(21) << 8, 3U) << "Formatkennung";
    std::vector<float> proben((b.size() - 58) / 4);
    for (std::size_t i = 0; i < proben.size(); ++i) {
        const std::size_t o = 58 + 4 * i;
        proben[i] = std::bit_cast<float>(byte(o) | byte(o + 1) << 8 | byte(o + 2) << 16 | byte(o + 3) << 24);
    }
    return proben;
}

// The frequency from the first to the last rising zero crossing, each placed between samples.
double frequenz(std::span<const float> s, double rate) {
    double erste = -1;
    double letzte = -1;
    // Starts at -1 because n crossings enclose only n - 1 periods. With fewer than two crossings
    // the result is 0.
    int perioden = -1;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // Linear interpolation between the two samples: from -0.1 to 0.3 the crossing lies at
            // -0.1 / -0.4 = 0.25 of the way. Counting whole samples would make the pitch too
            // coarse over a short stretch.
            const double t = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            // `t` cannot be negative, so -1 is free to mean that no crossing has been found yet.
            erste = erste < 0 ? t : erste;
            letzte = t;
            ++perioden;
        }
    }
    // Two crossings 96 samples apart at a rate of 48000 give 1 * 48000 / 96 = 500 Hz.
    return perioden > 0 ? perioden * rate / (letzte - erste) : 0.0;
}

} // namespace

TEST(GlimmwarteRohWerkzeuge, DifferenzNachAchtBildern) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Frames are numbered from 0, so number 6 is the seventh and number 7 the eighth. The pair
    // sits on both sides of the point where the reference is complete.
    for (int nummer : {6, 7}) {
        const auto png = ordner / "d.png";
        const Lauf lauf = ausfuehren(roh, {"bild", pfad.string(), std::to_string(nummer), png.string(),
                                           "--modus", "differenz", "--drehung", "1", "-f"});
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        const json j = json::parse(zeilen(lauf.aus).at(0));
        const bool bereit = nummer == 7;
        EXPECT_EQ(j["differenzBereit"], bereit);
        EXPECT_EQ(j["warmText"], bereit ? "wärmer" : "warm");
        EXPECT_EQ(j["kaltText"], bereit ? "kälter" : "kalt");
        EXPECT_EQ(j["hinweis"], bereit ? json(nullptr) : json("Bezug wird aufgenommen …"));
        EXPECT_EQ(j["stapelBilder"], 0);
        EXPECT_EQ(j["wasserfallZeilen"], 0);

        Darstellung d;
        d.differenz = true;
        d.ausrichtung = Ausrichtung(1, false);
        Nachbau n(d, std::nullopt);
        // The reference builds up over the earlier frames, so the whole sequence up to `nummer`
        // has to be played, not just the requested frame. Frame i was written with seed i + 1.
        for (int i = 0; i <= nummer; ++i) {
            n.zeigen(static_cast<unsigned>(i + 1));
        }
        pngGleich(png, n.v->anzeige()->bild);
        EXPECT_EQ(j["warm"], json({{"x", n.v->anzeige()->warm.x}, {"y", n.v->anzeige()->warm.y}}));
    }
}

TEST(GlimmwarteRohWerkzeuge, GestapeltMitWasserfall) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, {1, 2, 3, 1, 2});
    struct Fall {
        std::vector<std::string> optionen;
        std::string ausgabe;
        std::string wasserfallDatei;
        std::optional<Linienzug> linie;
    };
    // The order of the cases matters, since they share a folder and the first must find no
    // waterfall file yet. The third has an output name without an extension, and its line runs
    // backwards from one corner to the other.
    const Fall faelle[] = {
        {{"--modus", "gestapelt", "--drehung", "1"}, "s.png", "", std::nullopt},
        {{"--modus", "gestapelt", "--wasserfall", "10,20,200,150"},
         "s.png",
         "s-wasserfall.png",
         Linienzug({10, 20}, {200, 150})},
        {{"--wasserfall", "255,191,0,0", "--modus", "normal"},
         "ohne",
         "ohne-wasserfall.png",
         Linienzug({255, 191}, {0, 0})},
    };
    for (const Fall& f : faelle) {
        std::vector<std::string> w = {"bild", pfad.string(), "4", (ordner / f.ausgabe).string(), "-f"};
        w.insert(w.end(), f.optionen.begin(), f.optionen.end());
        const Lauf lauf = ausfuehren(roh, w);
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        const json j = json::parse(zeilen(lauf.aus).at(0));

        Darstellung d;
        // Relies on how the cases are written: the second word is the mode in the first two, but
        // the line's coordinates in the third, which therefore counts as not stacked.
        d.superres = f.optionen[1] == "gestapelt";
        d.wasserfall = f.linie.has_value();
        d.ausrichtung = Ausrichtung(f.optionen.size() > 2 && f.optionen[2] == "--drehung" ? 1 : 0, false);
        Nachbau n(d, f.linie);
        for (unsigned i = 0; i <= 4; ++i) {
            // Repeats the seeds of the recording: i = 0 to 4 gives 1, 2, 3, 1, 2.
            n.zeigen(i % 3 + 1);
        }
        const Anzeigebild a = *n.v->anzeige();
        EXPECT_EQ(j["breite"], a.bild.breite());
        EXPECT_EQ(j["hoehe"], a.bild.hoehe());
        // Frames 0 to 4 make five pictures in the stack, and likewise five waterfall rows, one for
        // each frame.
        EXPECT_EQ(j["stapelBilder"], d.superres ? 5 : 0);
        EXPECT_EQ(j["wasserfallZeilen"], f.linie ? 5 : 0);
        EXPECT_EQ(j["differenzBereit"], false);
        pngGleich(ordner / f.ausgabe, a.bild);
        // Only the first case may end without this file. The second creates it, and it is still
        // there during the third.
        EXPECT_EQ(std::filesystem::exists(ordner / "s-wasserfall.png"), &f != &faelle[0]);
        if (f.linie) {
            ASSERT_TRUE(n.wasserfall->letztes);
            EXPECT_EQ(n.wasserfall->letztes->hoehe(), 5);
            pngGleich(ordner / f.wasserfallDatei, *n.wasserfall->letztes);
        }
    }
}

TEST(GlimmwarteRohWerkzeuge, DifferenzWasserfallBeginntMitDemBezugNeu) {
    const TempOrdner ordner;
    const auto pfad = aufnahme(ordner, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The line runs along row 60, through the middle of the warm spot, whose value changes with
    // every frame.
    const Lauf lauf = ausfuehren(roh, {"bild", pfad.string(), "9", (ordner / "w.png").string(), "--modus",
                                       "differenz", "--wasserfall", "0,60,255,60"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    const json j = json::parse(zeilen(lauf.aus).at(0));
    // Frames 7, 8 and 9 hold differences; the rows of the seven plain frames were dropped.
    EXPECT_EQ(j["wasserfallZeilen"], 3);
    EXPECT_EQ(j["differenzBereit"], true);
    EXPECT_EQ(QImage(QString::fromStdString((ordner / "w-wasserfall.png").string())).height(), 3);
}

TEST(GlimmwarteRohWerkzeuge, TonFolgtDerWaermeDesGewaehltenPixels) {
    const TempOrdner ordner;
    // Identical frames, so that the target stays put and the pitch settles.
    const auto pfad = aufnahme(ordner, std::vector<unsigned>(8, 0));
    const HikBild b = bild(0);
    struct Fall {
        std::vector<std::string> optionen;
        Punkt pixel;
        bool strecken;
    };
    // Without `--x` and `--y` the centre pixel (128, 96) is expected. The last case turns and
    // mirrors the picture, yet its expected value is still read at (10, 5) of the unturned frame,
    // so the options name a sensor pixel and not a place in the displayed picture.
    const Fall faelle[] = {
        {{}, {128, 96}, true},
        {{"--x", "70", "--y", "60"}, {70, 60}, true},
        {{"--y", "130", "--x", "180", "--ohne-strecken"}, {180, 130}, false},
        {{"--x", "10", "--y", "5", "--drehung", "3", "--spiegeln"}, {10, 5}, true},
    };
    for (const Fall& f : faelle) {
        const auto wav = ordner / "t.wav";
        std::vector<std::string> w = {"ton", pfad.string(), wav.string(), "-f"};
        w.insert(w.end(), f.optionen.begin(), f.optionen.end());
        const Lauf lauf = ausfuehren(roh, w);
        ASSERT_EQ(lauf.status, 0) << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "");

        // With stretching the scale runs from `unten()` to `oben()`, without it from the smallest
        // to the largest value in the frame.
        const float lo = static_cast<float>(f.strecken ? b.unten() : b.minimum());
        const float hi = static_cast<float>(f.strecken ? b.oben() : b.maximum());
        // A pixel may lie outside the stretched range, hence the clamp. In the third case the
        // value 2640 on a scale from 2000 to 3912 gives 640 / 1912, about 0.335.
        const float stufe =
            std::clamp((static_cast<float>(b.wert(f.pixel.x, f.pixel.y)) - lo) / (hi - lo), 0.0f, 1.0f);
        const double soll = WaermeTon::frequenz(stufe);

        const std::vector<float> proben = wavProben(wav);
        // Each frame lasts 1920 samples, which is 1/25 s at 48000 samples per second.
        ASSERT_EQ(proben.size(), 8U * 1920U);
        // It fades in from silence.
        EXPECT_LE(std::abs(proben[0]), 0.001f);
        // Only the second half of two late frames is measured, when the fade-in is over and the
        // pitch has settled. The second window ends with the file's last sample, 7 * 1920 + 1920 =
        // 15360. Each window is 20 ms long and must contain two rising crossings for `frequenz` to
        // give a result.
        for (std::size_t bildNr : {5U, 7U}) {
            const auto ende = std::span(proben).subspan(bildNr * 1920 + 960, 960);
            EXPECT_NEAR(frequenz(ende, 48000.0), soll, soll * 0.02) << f.pixel.x << "," << f.pixel.y;
            float spitze = 0.0f;
            for (float p : ende) {
                spitze = std::max(spitze, std::abs(p));
            }
            // The tone must reach nearly full level without going beyond the range of -1 to 1.
            EXPECT_GT(spitze, 0.95f);
            EXPECT_LE(spitze, 1.0f);
        }
        const json j = json::parse(zeilen(lauf.aus).at(0));
        EXPECT_EQ(j["bilder"], 8);
        EXPECT_EQ(j["proben"], 8 * 1920);
        EXPECT_EQ(j["abtastrate"], 48000);
    }
}

TEST(GlimmwarteRohWerkzeuge, FalscheBefehlszeilenUndFehler) {
    const TempOrdner ordner;
    const std::string pfad = aufnahme(ordner, {1}).string();
    const std::string png = (ordner / "f.png").string();
    const std::string wav = (ordner / "f.wav").string();
    // Wrong command lines must give status 2, trouble with files status 1. The range cases sit
    // right at the edge: 256 is refused as a column, while the waterfall test above uses 255.
    // Negative numbers are accepted as numbers and then refused as lying outside the picture,
    // whereas letters, empty fields and a wrong count get a message about the form.
    fehlerPruefen(roh,
                  {
                      {{"bild", pfad, "0", png, "--modus", "Differenz"}, 2, "unbekannter Modus „Differenz“"},
                      {{"bild", pfad, "0", png, "--modus", "gestapelt", "--modus", "normal"}, 2, "mehrfach"},
                      {{"bild", pfad, "0", png, "--wasserfall", "1,2,3"}, 2, "X0,Y0,X1,Y1"},
                      {{"bild", pfad, "0", png, "--wasserfall", "1,2,3,4,5"}, 2, "X0,Y0,X1,Y1"},
                      {{"bild", pfad, "0", png, "--wasserfall", "1,2,,4"}, 2, "X0,Y0,X1,Y1"},
                      {{"bild", pfad, "0", png, "--wasserfall", "a,b,c,d"}, 2, "X0,Y0,X1,Y1"},
                      {{"bild", pfad, "0", png, "--wasserfall", "0,0,256,0"}, 2, "außerhalb des Bildes"},
                      {{"bild", pfad, "0", png, "--wasserfall", "0,-1,5,5"}, 2, "außerhalb des Bildes"},
                      {{"bild", pfad, "0", png, "--wasserfall"}, 2, "braucht einen Wert"},
                      {{"ton", pfad}, 2, "AUSGABE.wav"},
                      {{"ton", pfad, wav, "zuviel"}, 2, "zuviel"},
                      {{"ton", pfad, wav, "--x", "5"}, 2, "gehören zusammen"},
                      {{"ton", pfad, wav, "--y", "5"}, 2, "gehören zusammen"},
                      {{"ton", pfad, wav, "--x", "256", "--y", "5"}, 2, "außerhalb des Bildes"},
                      {{"ton", pfad, wav, "--x", "5", "--y", "-1"}, 2, "außerhalb des Bildes"},
                      {{"ton", pfad, wav, "--x", "fünf", "--y", "5"}, 2, "ganze Zahlen"},
                      {{"ton", pfad, wav, "--wasserfall", "0,0,10,10"}, 2, "--wasserfall"},
                      {{"ton", pfad, wav, "--modus", "laut"}, 2, "unbekannter Modus"},
                      {{"ton", (ordner / "fehlt.yuyv").string(), wav}, 1, "nicht gefunden"},
                      {{"ton", pfad, (ordner / "kein" / "f.wav").string()}, 1, "gibt es nicht"},
                      {{"ton", pfad, ordner.pfad().string()}, 1, "ist ein Ordner"},
                  });
    // The failing calls above name these two paths as output, so neither file may exist
    // afterwards, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(wav));
}
