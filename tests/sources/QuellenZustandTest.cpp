/*
 * Pins down when two source states are equal, including the file name they may carry, and the
 * order of the kinds.
 */
#include "sources/QuellenZustand.h"

#include <gtest/gtest.h>

using namespace glimmwarte;

TEST(QuellenZustand, Gleichheit) {
    // No two entries are equal, so the comparison may hold only where i equals j. The two file
    // states share their kind and differ in the name alone.
    const std::vector<QuellenZustand> alle = {
        QuellenZustand::datei("a.yuyv"), QuellenZustand::datei("b.yuyv"), QuellenZustand::sucht(),
        QuellenZustand::keineKamera(),   QuellenZustand::keineFreigabe(), QuellenZustand::kameraOhneModus(),
        QuellenZustand::laeuft()};
    for (std::size_t i = 0; i < alle.size(); ++i) {
        for (std::size_t j = 0; j < alle.size(); ++j) {
            EXPECT_EQ(alle[i] == alle[j], i == j) << i << " " << j;
        }
    }
    EXPECT_EQ(QuellenZustand::datei("a.yuyv"), QuellenZustand::datei(std::string("a.yuyv")));
    EXPECT_EQ(QuellenZustand::datei("a.yuyv").dateiname(), "a.yuyv");
    EXPECT_NE(QuellenZustand::datei(""), QuellenZustand::sucht());
}

TEST(QuellenZustand, FesteReihenfolgeDerFuenfOhneWert) {
    using A = QuellenZustand::Art;
    // Four comparisons of neighbours settle the order of all five kinds, because less-than carries
    // over from one pair to the next.
    EXPECT_LT(A::sucht, A::keineKamera);
    EXPECT_LT(A::keineKamera, A::keineFreigabe);
    EXPECT_LT(A::keineFreigabe, A::kameraOhneModus);
    EXPECT_LT(A::kameraOhneModus, A::laeuft);
}
