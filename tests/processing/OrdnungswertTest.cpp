#include "processing/Ordnungswert.h"
#include "processing/Testbilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace glimmwarte;

// Every index of small samples and the percentile indices of large ones, on random, repeating,
// ascending and descending values: always the value a full sort puts there.
TEST(Ordnungswert, WieDieSortierung) {
    struct Art {
        const char* name;
        std::vector<float> (*machen)(std::size_t, std::uint32_t);
    };
    const Art arten[] = {
        {"zufall", [](std::size_t n, std::uint32_t s) { return testbilder::zufall(n, -100.0f, 100.0f, s); }},
        {"wiederholt",
         [](std::size_t n, std::uint32_t s) {
             auto v = testbilder::zufall(n, 0.0f, 6.0f, s);
             for (float& x : v) {
                 x = std::floor(x);
             }
             return v;
         }},
        {"steigend",
         [](std::size_t n, std::uint32_t) {
             std::vector<float> v(n);
             for (std::size_t i = 0; i < n; ++i) {
                 v[i] = static_cast<float>(i);
             }
             return v;
         }},
        {"fallend",
         [](std::size_t n, std::uint32_t) {
             std::vector<float> v(n);
             for (std::size_t i = 0; i < n; ++i) {
                 v[i] = -static_cast<float>(i);
             }
             return v;
         }},
    };
    std::uint32_t seed = 1;
    for (const Art& art : arten) {
        for (const std::size_t n : {1U, 2U, 3U, 17U, 100U, 7022U, 12800U, 21846U}) {
            const auto werte = art.machen(n, seed++);
            auto sortiert = werte;
            std::sort(sortiert.begin(), sortiert.end());
            std::vector<std::size_t> indizes = {0,     n - 1,  n / 100,   n - 1 - n / 100,
                                                n / 2, n / 16, n - n / 16};
            if (n <= 100) {
                indizes.clear();
                for (std::size_t k = 0; k < n; ++k) {
                    indizes.push_back(k);
                }
            }
            for (const std::size_t k : indizes) {
                auto arbeit = werte;
                ASSERT_EQ(ordnungswert(arbeit, k), sortiert[k]) << art.name << " n " << n << " k " << k;
                std::sort(arbeit.begin(), arbeit.end());
                ASSERT_EQ(arbeit, sortiert) << "keine Umordnung: " << art.name << " n " << n << " k " << k;
            }
        }
    }
}

TEST(Ordnungswert, IndexHinterDemEnde) {
    std::vector<float> werte = {1.0f, 2.0f};
    EXPECT_THROW(ordnungswert(werte, 2), std::out_of_range);
    std::vector<float> leer;
    EXPECT_THROW(ordnungswert(leer, 0), std::out_of_range);
}

// The display range is the sample's two percentiles as a full sort gives them, whether the values
// spread evenly, crowd into one bin beside a far outlier, sit on a bin's edge, are all equal, or
// span more than a float can hold (which takes the selection without bins).
TEST(Ordnungswert, AnzeigebereichWieDieSortierung) {
    struct Fall {
        const char* name;
        std::vector<float> werte;
    };
    std::vector<Fall> faelle;
    for (const std::size_t n : {1U, 2U, 99U, 100U, 101U, 7022U, 21846U}) {
        faelle.push_back(
            {"zufall", testbilder::zufall(n, 19000.0f, 21000.0f, static_cast<std::uint32_t>(n))});
    }
    auto ausreisser = testbilder::zufall(21846, 20000.0f, 20001.0f, 7);
    ausreisser[500] = 1e30f;
    ausreisser[900] = -1e30f;
    faelle.push_back({"ausreisser", ausreisser});
    // Values that fall exactly on the bins' edges, each many times.
    std::vector<float> kanten;
    for (int i = 0; i < 21846; ++i) {
        kanten.push_back(static_cast<float>(i % 1024));
    }
    faelle.push_back({"kanten", kanten});
    faelle.push_back({"gleich", std::vector<float>(5000, 3.5f)});
    auto zweiwertig = std::vector<float>(5000, -1.0f);
    std::fill(zweiwertig.begin(), zweiwertig.begin() + 60, 2.0f);
    faelle.push_back({"zweiwertig", zweiwertig});
    auto riesig = testbilder::zufall(3000, -1.0f, 1.0f, 3);
    riesig[10] = 3e38f;
    riesig[20] = -3e38f;
    riesig[30] = std::numeric_limits<float>::infinity();
    faelle.push_back({"riesig", riesig});
    // A spread whose reciprocal is beyond float.
    std::vector<float> winzig;
    for (int i = 0; i < 200; ++i) {
        winzig.push_back(std::ldexp(static_cast<float>((i + 1) % 7), -140));
    }
    faelle.push_back({"winzig", winzig});
    for (const Fall& fall : faelle) {
        auto sortiert = fall.werte;
        std::sort(sortiert.begin(), sortiert.end());
        const std::size_t n = sortiert.size();
        auto arbeit = fall.werte;
        const Anzeigebereich b = anzeigebereich(arbeit);
        EXPECT_EQ(b.lo, sortiert[n / 100]) << fall.name << " n " << n;
        EXPECT_EQ(b.hi, std::max(sortiert[n - 1 - n / 100], sortiert[n / 100] + 4.0f))
            << fall.name << " n " << n;
        std::sort(arbeit.begin(), arbeit.end());
        EXPECT_EQ(arbeit, sortiert) << "keine Umordnung: " << fall.name;
        arbeit = fall.werte;
        const Anzeigebereich ganz = anzeigebereich(arbeit, false);
        EXPECT_EQ(ganz.lo, sortiert.front()) << fall.name;
        EXPECT_EQ(ganz.hi, std::max(sortiert.back(), sortiert.front() + 4.0f)) << fall.name;
    }
}
