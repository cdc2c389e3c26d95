/*
 * Checks the title of a graph, which joins the subject's name to the change between the last two
 * days and, for a share, the latest price. The two helpers build a subject from the values of
 * those two days, so each case states just what its title depends on.
 */
#include "chart/graph_title.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::pence;

ChartSubject shareEnding(const char* name, PackedPrice before, PackedPrice latest,
                         bool delisted = false) {
    ChartSubject subject = testing::shareOf([](int) { return pence(30); }, delisted);
    subject.name = nameSlot(name);
    subject.prices[DayCount - 2] = before;
    subject.prices[DayCount - 1] = latest;
    return subject;
}

ChartSubject averageEnding(float before, float latest) {
    return testing::averageOf([=](int d) { return d == DayCount - 1 ? latest : before; });
}

TEST(GraphTitle, CategoryAverageShowsItsChange) {
    struct Case {
        float before, latest;
        const char* title;
    } cases[] = {
        {100, 102, "AllShareAvg (+2%)"},    {100, 97, "AllShareAvg (-3%)"},
        {100, 100.5f, "AllShareAvg (0%)"}, // a half rounds to the even percent
        {100, 101.5f, "AllShareAvg (+2%)"}, {0, 0, "AllShareAvg (0%)"}, // nothing in scope
    };
    for (const Case& c : cases)
        EXPECT_EQ(graphTitle(averageEnding(c.before, c.latest)), c.title);
}

// The latest price is taken as a percentage of the one before and rounded: 41.5 / 42.75 is 97.08%,
// hence -3%. With no price the day before, the change reads 0%. With no latest price, or with the
// delisted flag set, "Delisted?" replaces both change and price.
TEST(GraphTitle, ShareShowsChangeAndLatestPrice) {
    struct Case {
        const char* name;
        PackedPrice before, latest;
        bool delisted;
        const char* title;
    } cases[] = {
        {"ACME", pence(42, 3), pence(41, 2), false, "ACME (-3% @ 41\xBDp)"},
        {"ACME", pence(40), pence(41), false, "ACME (+2% @ 41p)"}, // 102.5 rounds to even
        {"ACME", pence(40), pence(41, 1), false, "ACME (+3% @ 41\xBCp)"},
        {"ACME", 0, pence(41, 2), false, "ACME (0% @ 41\xBDp)"},
        {"AT&T", pence(10), pence(10), false, "AT&T (0% @ 10p)"},
        {"ACME", pence(40), 0, false, "ACME (Delisted?)"},
        {"ACME", pence(40), pence(41), true, "ACME (Delisted?)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graphTitle(shareEnding(c.name, c.before, c.latest, c.delisted)), c.title);
}

} // namespace
} // namespace sv
