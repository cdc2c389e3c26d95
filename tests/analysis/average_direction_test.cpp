/*
 * Checks that the direction of an average, or of the price itself, comes from its most recent
 * change, however far back, and that a row without a change is not rising. The rows are synthetic:
 * the listed prices end the row and a fill price stands before them. The exponential case first
 * computes the final average, then passes it on with the day it was seeded as the limit for
 * stepping back.
 */
#include "analysis/average_direction.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::rowEndingWith;
using testing::stepRow;

// In the "earlier change" rows the last three 3-day sums are 32, 34, 34 (up) or 36, 34, 34 (down),
// so comparing the last two days alone would decide nothing.
TEST(SimpleAverageRising, FollowsTheLastDayTheAverageChanged) {
    const struct {
        const char* label;
        PriceRow row;
        int n;
        bool rising;
    } cases[] = {
        {"last price up", rowEndingWith({10, 11}, 10), 1, true},
        {"last price down", rowEndingWith({10, 9}, 10), 1, false},
        // Length 3: on day L the entering and leaving prices are both 12, so the average last
        // changed on day L-1, where 11 entered and 9 (or 13) left.
        {"earlier change decides: up", rowEndingWith({9, 12, 11, 11, 12}, 12), 3, true},
        {"earlier change decides: down", rowEndingWith({13, 12, 11, 11, 12}, 12), 3, false},
        {"down long ago, flat since", stepRow(20, 15, 100), 5, false},
        {"up long ago, flat since", stepRow(15, 20, 100), 5, true},
        {"a quarter penny counts", rowEndingWith({10, 10.25}, 10), 1, true},
        {"never changes: not rising", rowEndingWith({}, 30), 87, false},
        {"changed only on day n, the earliest comparable day", stepRow(0, 30, 1), 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simpleAverageRising(c.row, c.n), c.rising) << c.label;
}

TEST(LastPriceRising, IsTheDirectionOfTheLastPriceChange) {
    // The last two steps are flat; the change from 8 to 9 before them decides.
    EXPECT_TRUE(lastPriceRising(rowEndingWith({8, 9, 9, 9}, 8)));
    EXPECT_FALSE(lastPriceRising(rowEndingWith({10, 9, 9, 9}, 10)));
    EXPECT_FALSE(lastPriceRising(rowEndingWith({}, 9)));
}

struct ExpCase {
    const char* label;
    PriceRow row;
    int n;
    bool rising;
};

TEST(ExponentialAverageRising, StepsBackUntilTheAverageChanges) {
    const ExpCase cases[] = {
        {"prices up at the end", rowEndingWith({110, 110, 110}, 100), 10, true},
        {"prices down at the end", rowEndingWith({90, 90, 90}, 100), 10, false},
        {"flat from the first day: bounded at the seed, not rising", rowEndingWith({}, 25), 5,
         false},
        {"flat since a late listing", stepRow(0, 40, 600), 8, false},
        {"rise within the last days of a late listing", rowEndingWith({40, 40, 40, 41}, 0), 2,
         true},
    };
    for (const auto& c : cases) {
        // The tested length goes in as the second one, so e2, alpha2 and beta2 belong together; e1
        // is not used.
        const SmoothingFactors f = smoothingFactors(1, c.n);
        float e1 = 0, e2 = 0;
        ASSERT_TRUE(lastExponentialAverages(c.row, 1, c.n, f, e1, e2)) << c.label;
        // The first day with n prices behind it: a row priced from day 0 with n = 5 is seeded on
        // day 4.
        const int seedDay = firstPricedDay(c.row) + c.n - 1;
        EXPECT_EQ(exponentialAverageRising(c.row, e2, f.alpha2, f.beta2, seedDay), c.rising)
            << c.label;
    }
}

} // namespace
} // namespace sv
