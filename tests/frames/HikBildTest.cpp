/*
 * Checks how a raw camera frame is decoded into values, metadata and statistics. The tests build a
 * vector of 16-bit values, let rohRahmen wrap it into bytes, alter those bytes where a case needs
 * it, and pass them to HikBild::dekodieren with a stride. A refused input shows as an empty
 * optional; a decoded frame is compared with numbers worked out here from the same values. The
 * last two tests cover the float copy, which copies of a frame share, also across threads.
 */
#include "frames/HikBild.h"
#include "frames/RohRahmen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <thread>

using namespace glimmwarte;

namespace {

std::vector<std::uint16_t> gleichmaessig(std::uint16_t v) {
    return std::vector<std::uint16_t>(HikBild::pixel, v);
}

// Values run from 20000 to 20000 + spanne inclusive, so spanne may be at most 45535 before the
// cast to 16 bits would wrap. The same seed gives the same frame within a run.
std::vector<std::uint16_t> zufall(unsigned saat, int spanne = 4000) {
    std::mt19937 gen(saat);
    std::uniform_int_distribution<int> vert(20000, 20000 + spanne);
    std::vector<std::uint16_t> w(HikBild::pixel);
    for (auto& v : w) {
        v = static_cast<std::uint16_t>(vert(gen));
    }
    return w;
}

// Spreads a compact frame over rows of `stride` bytes, filling the padding with junk.
std::vector<std::uint8_t> mitStride(const std::vector<std::uint8_t>& roh, std::size_t stride) {
    // The last row needs only its own 512 bytes and no padding, hence 195 full strides plus 512.
    std::vector<std::uint8_t> aus(195 * stride + 512, 0xEE);
    for (int y = 0; y < HikBild::rohHoehe; ++y) {
        std::copy_n(roh.begin() + y * 512, 512, aus.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    return aus;
}

} // namespace

TEST(HikBild, LaengeUndStride) {
    const auto roh = rohRahmen(zufall(1));
    struct Fall {
        std::size_t stride;
        std::ptrdiff_t zusatz; // bytes beyond 195 × stride + 512
        bool erwartet;
    };
    // Both limits are probed: one byte short of the last row is refused, surplus bytes (1024, +7)
    // are accepted, and a stride below 512 is refused however long the buffer is.
    for (const Fall f : {Fall{512, 0, true}, Fall{512, -1, false}, Fall{600, 0, true}, Fall{600, -1, false},
                         Fall{511, 0, false}, Fall{511, 100000, false}, Fall{1024, 7, true}}) {
        SCOPED_TRACE(testing::Message() << "stride " << f.stride << " zusatz " << f.zusatz);
        // mitStride is skipped for stride 511, where rows would overwrite each other's ends; these
        // cases are about the refusal only, so the content does not matter.
        auto quelle = f.stride >= 512 ? mitStride(roh, f.stride) : std::vector<std::uint8_t>(roh);
        // The sum is formed in signed arithmetic because zusatz may be −1.
        quelle.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(195 * f.stride + 512) + f.zusatz));
        const auto bild = HikBild::dekodieren(quelle, f.stride);
        ASSERT_EQ(bild.has_value(), f.erwartet);
        if (bild) {
            EXPECT_EQ(bild->roh(), roh);
        }
    }
    EXPECT_EQ(mitStride(roh, 600).size(), 117512U);
}

TEST(HikBild, LeereUndRiesigeBereicheGebenNichts) {
    EXPECT_FALSE(HikBild::dekodieren({}, 512));
    std::vector<std::uint8_t> klein(100352);
    // Strides whose 195 × stride would overflow must not wrap around into an accepted length.
    for (std::size_t stride : {std::size_t{1} << 62, SIZE_MAX, SIZE_MAX / 195 + 1, SIZE_MAX / 195}) {
        // For SIZE_MAX the product is −195 modulo 2^64, and adding 512 gives 317, which the buffer
        // would satisfy. For SIZE_MAX / 195 the product still fits, but adding 512 wraps to at
        // most 511, so the addition needs guarding as well.
        EXPECT_FALSE(HikBild::dekodieren(klein, stride)) << stride;
    }
}

TEST(HikBild, MarkenUndByteReihenfolge) {
    auto werte = zufall(2);
    werte[0] = 0x1234;
    struct Fall {
        std::uint8_t marke[4];
        bool vertauschtGeschrieben;
        bool vertauscht;
        bool meta;
        std::uint16_t wert0;
    };
    // In row three one wrong marker byte makes the marker unknown: the bytes were written swapped
    // but are read as normal, so 0x1234 comes out as 0x3412. The last row is the reverse, a
    // swapped marker over normally written data: the values come out exchanged and the metadata is
    // absent.
    const Fall faelle[] = {
        {{0xDD, 0xCC, 0xBB, 0xAA}, false, false, true, 0x1234},
        {{0xCC, 0xDD, 0xAA, 0xBB}, true, true, true, 0x1234},
        {{0xCC, 0xDD, 0xAA, 0xBC}, true, false, false, 0x3412},
        {{0xDD, 0xCC, 0xBB, 0xAB}, false, false, false, 0x1234},
        {{0x00, 0xCC, 0xBB, 0xAA}, false, false, false, 0x1234},
        {{0xCC, 0xDD, 0xAA, 0xBB}, false, true, false, 0x3412},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << std::hex << int(f.marke[0]) << int(f.marke[3]));
        Kennzeile k;
        k.marke = f.vertauschtGeschrieben ? Kennzeile::Marke::vertauscht : Kennzeile::Marke::normal;
        k.feld0 = 100;
        auto roh = rohRahmen(werte, k);
        // The marker at the start of row 193 is overwritten after rohRahmen has run, so it can
        // contradict the byte order of the remaining bytes.
        std::copy_n(f.marke, 4, roh.begin() + 193 * 512);
        const auto bild = HikBild::dekodieren(roh, 512);
        ASSERT_TRUE(bild);
        EXPECT_EQ(bild->vertauscht(), f.vertauscht);
        EXPECT_EQ(bild->meta().has_value(), f.meta);
        EXPECT_EQ(bild->werte()[0], f.wert0);
        // The stored 100 reads as 1.0, as the fields count in hundredths.
        if (f.meta) {
            EXPECT_EQ(bild->meta()->feld0, 1.0);
        }
    }
}

TEST(HikBild, Metadaten) {
    // Bytes FF FF and B8 0B, low byte first: −1 and 3000.
    auto roh = rohRahmen(gleichmaessig(500));
    // The two metadata words lie at bytes 0 and 2 of row 192, directly behind the 192 rows of
    // values.
    roh[192 * 512 + 0] = 0xFF, roh[192 * 512 + 1] = 0xFF;
    roh[192 * 512 + 2] = 0xB8, roh[192 * 512 + 3] = 0x0B;
    auto bild = HikBild::dekodieren(roh, 512);
    ASSERT_TRUE(bild && bild->meta());
    EXPECT_EQ(*bild->meta(), (HikMetadaten{-0.01, 30.0}));

    Kennzeile k;
    // The ends of the signed 16-bit range, written in swapped order: a wrong byte order or an
    // unsigned reading would change both numbers.
    k.marke = Kennzeile::Marke::vertauscht;
    k.feld0 = -32768;
    k.feld2 = 32767;
    bild = HikBild::dekodieren(rohRahmen(gleichmaessig(500), k), 512);
    ASSERT_TRUE(bild && bild->meta());
    EXPECT_EQ(*bild->meta(), (HikMetadaten{-327.68, 327.67}));

    // The reset also drops the swapped marker, so the two words set next are what costs the frame
    // its metadata. The frame itself still decodes.
    k = {};
    k.hoeheWort = 256;
    k.breiteWort = 192;
    EXPECT_FALSE(HikBild::dekodieren(rohRahmen(gleichmaessig(500), k), 512)->meta());
}

TEST(HikBild, StatistikGleichmaessigRandUndGleichstand) {
    auto bild = HikBild::dekodieren(rohRahmen(gleichmaessig(777)), 512);
    ASSERT_TRUE(bild);
    EXPECT_EQ(bild->minimum(), 777);
    EXPECT_EQ(bild->maximum(), 777);
    EXPECT_EQ(bild->unten(), 777);
    EXPECT_EQ(bild->oben(), 777);
    // With all values equal the first sample of the region wins, and the region begins at column
    // 2, row 2.
    EXPECT_EQ(bild->heiss(), Punkt(2, 2));
    EXPECT_EQ(bild->kalt(), Punkt(2, 2));

    auto werte = gleichmaessig(1000);
    werte[0 * 256 + 50] = 60000; // row 0: outside the statistics region
    werte[190 * 256 + 50] = 10;  // row 190: outside too
    werte[50 * 256 + 1] = 5;     // column 1: outside
    // Both extremes occur twice. The first in row order counts: (100, 50) beats (10, 60) although
    // it lies further right, and (20, 70) beats (30, 80).
    werte[50 * 256 + 100] = 3000;
    werte[60 * 256 + 10] = 3000;
    werte[70 * 256 + 20] = 200;
    werte[80 * 256 + 30] = 200;
    bild = HikBild::dekodieren(rohRahmen(werte), 512);
    EXPECT_EQ(bild->maximum(), 3000);
    EXPECT_EQ(bild->heiss(), Punkt(100, 50));
    EXPECT_EQ(bild->minimum(), 200);
    EXPECT_EQ(bild->kalt(), Punkt(20, 70));
}

// The percentiles must equal a plain sort of the samples. Odd seeds spread over 20000 to 20060,
// which all share the high byte 0x4E; even seeds reach up to 65000.
TEST(HikBild, PerzentileGleichSortierung) {
    for (unsigned saat = 0; saat < 20; ++saat) {
        // Narrow and wide spreads, so that the chosen values sit inside one high byte or across many.
        const auto werte = zufall(saat, saat % 2 ? 60 : 45000);
        const auto bild = HikBild::dekodieren(rohRahmen(werte), 512);
        std::vector<std::uint16_t> proben;
        // The statistics region: rows 2 to 189 and columns 2 to 253, 188 × 252 = 47376 samples.
        for (int y = 2; y < 190; ++y) {
            for (int x = 2; x < 254; ++x) {
                proben.push_back(werte[y * 256 + x]);
            }
        }
        ASSERT_EQ(proben.size(), 47376U);
        std::sort(proben.begin(), proben.end());
        // Rank 473 is a hundredth of 47376 rounded down; 46902 is its mirror image from the top,
        // 47375 − 473.
        EXPECT_EQ(bild->unten(), proben[473]);
        EXPECT_EQ(bild->oben(), proben[46902]);
        EXPECT_EQ(bild->minimum(), proben.front());
        EXPECT_EQ(bild->maximum(), proben.back());
    }
}

TEST(HikBild, PerzentileAnDenRanggrenzen) {
    // `extrem` samples at the far ends of the range, the rest in a narrow cluster: with 473 of them
    // the rank-473 samples already lie in the cluster, with 474 they are the extremes themselves.
    // The wide empty stretch between them is what the search skips a block at a time.
    struct Fall {
        int extrem;
        std::uint16_t tief, hoch;
        std::uint16_t unten, oben;
    };
    for (const Fall f : {Fall{473, 0, 65535, 30000, 30002}, Fall{474, 0, 65535, 0, 65535},
                         Fall{473, 29000, 31000, 30000, 30002}, Fall{474, 1, 65534, 1, 65534}}) {
        SCOPED_TRACE(testing::Message() << f.extrem << " " << f.tief << " " << f.hoch);
        // Pixels outside the statistics region stay 0. In the cases whose low value is 29000 or 1,
        // a region one pixel too large would show up as a minimum of 0.
        std::vector<std::uint16_t> werte(HikBild::pixel);
        int gesetzt = 0;
        for (int y = 2; y < 190; ++y) {
            for (int x = 2; x < 254; ++x, ++gesetzt) {
                std::uint16_t v = static_cast<std::uint16_t>(30000 + gesetzt % 3);
                // One low and one high sample go into each run of 97 until f.extrem of both are
                // placed. The last needed position, 473 × 97 + 50 = 45931, is still below 47376,
                // so the full number fits.
                if (gesetzt % 97 == 5 && gesetzt / 97 < f.extrem) {
                    v = f.tief;
                } else if (gesetzt % 97 == 50 && gesetzt / 97 < f.extrem) {
                    v = f.hoch;
                }
                werte[y * 256 + x] = v;
            }
        }
        const auto bild = HikBild::dekodieren(rohRahmen(werte), 512);
        EXPECT_EQ(bild->unten(), f.unten);
        EXPECT_EQ(bild->oben(), f.oben);
        EXPECT_EQ(bild->minimum(), f.tief);
        EXPECT_EQ(bild->maximum(), f.hoch);
    }
}

TEST(HikBild, FliessIstDieWertfolgeUndWirdGeteilt) {
    const auto werte = zufall(5);
    const auto bild = HikBild::dekodieren(rohRahmen(werte), 512);
    const HikBild kopie = *bild;
    const auto& f = kopie.fliess();
    ASSERT_EQ(f.size(), werte.size());
    for (std::size_t i = 0; i < werte.size(); ++i) {
        ASSERT_EQ(f[i], static_cast<float>(werte[i]));
    }
    // The float values were first asked for through the copy, yet the original returns the same
    // vector: it belongs to the shared frame data, not to one HikBild object.
    EXPECT_EQ(&bild->fliess(), &f);
}

TEST(HikBild, FliessGleichzeitigZumErstenMal) {
    // Frames travel between threads; the first readers of the float copy may come at once.
    const auto bild = HikBild::dekodieren(rohRahmen(zufall(6)), 512);
    std::vector<const std::vector<float>*> gesehen(4);
    std::vector<std::thread> faeden;
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        // Each thread owns a copy of the frame and writes to its own slot. The slots were
        // allocated beforehand, so the references stay valid while threads are added.
        faeden.emplace_back([kopie = *bild, &ziel = gesehen[i]] { ziel = &kopie.fliess(); });
    }
    for (auto& f : faeden) {
        f.join();
    }
    for (const auto* f : gesehen) {
        // The threads' copies are gone by now; the pointers still hold because bild keeps the
        // shared data alive.
        ASSERT_EQ(f, &bild->fliess());
    }
    EXPECT_EQ(bild->fliess()[300], static_cast<float>(bild->werte()[300]));
}
