#include "processing/Ordnungswert.h"
#include "processing/Testbilder.h"

#include <gtest/gtest.h>

#include <algorithm>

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
