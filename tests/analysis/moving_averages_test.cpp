#include "analysis/exponential_lanes.h"
#include "analysis/moving_averages.h"
#include "store/packed.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::rowEndingWith;

constexpr int Last = DayCount - 1;

TEST(SmoothingFactors, RoundAlphaThenBetaFromTheRoundedAlpha) {
    const struct {
        int n;
        float alpha;
        float beta;
    } cases[] = {
        {1, 1.0f, 0.0f},
        {2, 0x1.555556p-1f, 0x1.555554p-2f},
        {28, 0x1.1a7b96p-4f, 0x1.dcb08ep-1f},
        {87, 0x1.745d18p-6f, 0x1.f45d18p-1f},
        {499, 0x1.0624dep-8f, 0x1.fdf3b6p-1f},
    };
    for (const auto& c : cases) {
        const SmoothingFactors f = smoothingFactors(c.n, 500);
        EXPECT_EQ(f.alpha1, c.alpha) << c.n;
        EXPECT_EQ(f.beta1, c.beta) << c.n;
        const SmoothingFactors g = smoothingFactors(1, c.n);
        EXPECT_EQ(g.alpha2, c.alpha) << c.n;
        EXPECT_EQ(g.beta2, c.beta) << c.n;
    }
}

TEST(SimpleAverages, RelationOfTheLastDay) {
    const struct {
        const char* label;
        PriceRow row;
        int n1, n2;
        float s1, s2;
        bool above;
    } cases[] = {
        {"10,10,10,12,12", rowEndingWith({10, 10, 10, 12, 12}, 10), 3, 5, 34, 54, true},
        {"12,12,10,10,10", rowEndingWith({12, 12, 10, 10, 10}, 10), 3, 5, 30, 54, false},
        {"constant price: equal averages", rowEndingWith({}, 40.5), 28, 87, 28 * 40.5f, 87 * 40.5f,
         false},
        {"a gap counts as 0", rowEndingWith({10, 10, 0, 10, 10}, 10), 2, 5, 20, 40, true},
        {"length 1 is the last price", rowEndingWith({8, 9}, 8), 1, 2, 9, 17, true},
    };
    for (const auto& c : cases) {
        const SimpleSums sums = lastSimpleSums(c.row, c.n1, c.n2);
        EXPECT_EQ(sums.s1, c.s1) << c.label;
        EXPECT_EQ(sums.s2, c.s2) << c.label;
        EXPECT_EQ(simpleAbove(sums, c.n1, c.n2), c.above) << c.label;
    }
}

// Rows whose prices follow base + (day * mult) % mod + (day % 4) / 4 from day `first` on.
PriceRow formulaRow(int first, int base, int mult, int mod) {
    PriceRow row{};
    for (int d = first; d < DayCount; ++d)
        row[static_cast<size_t>(d)] = cellOf(base + (d * mult) % mod + (d % 4) / 4.0);
    return row;
}

// Expected values come from exact_steps.py: an exact rational evaluation of the steps that
// rounds each long double step to a 64-bit significand and each stored value to a 24-bit
// one, half to even. The fourth row's sums exceed 2^22, where quarters no longer fit: adding
// oldest first would give s2 = 0x1.6d2734p+22 instead. In the last three rows plain float
// steps would end a unit away in e1 or e2.
struct GoldenCase {
    int first, base, mult, mod, n1, n2;
    float e1, e2, s1, s2;
};
const GoldenCase golden[] = {
    {0, 3, 37, 97, 28, 87, 0x1.aaf38p+5f, 0x1.9ff6bcp+5f, 0x1.75ep+10f, 0x1.1718p+12f},
    {600, 3, 53, 1009, 1, 20, 0x1.5d4p+8f, 0x1.b2867ap+8f, 0x1.5d4p+8f, 0x1.3994p+13f},
    {400, 3, 29, 16000, 12, 250, 0x1.5bcd82p+12f, 0x1.954ed4p+12f, 0x1.04da8p+16f, 0x1.4c2544p+20f},
    {0, 8000, 7919, 8000, 200, 499, 0x1.7f2f1ep+13f, 0x1.7cf03cp+13f, 0x1.24bef8p+21f,
     0x1.6d27c8p+22f},
    {650, 3, 101, 5000, 5, 40, 0x1.73789ap+9f, 0x1.39bd86p+11f, 0x1.1978p+11f, 0x1.b6bbp+16f},
    {650, 50, 101, 97, 28, 87, 0x1.ab5406p+6f, 0x1.968f16p+6f, 0x1.691p+11f, 0x1.10f4p+13f},
    {0, 900, 37, 1009, 1, 40, 0x1.569p+10f, 0x1.535abep+10f, 0x1.569p+10f, 0x1.9f9cp+15f},
};

TEST(MovingAverages, MatchTheExactEvaluationBitForBit) {
    for (const auto& c : golden) {
        const PriceRow row = formulaRow(c.first, c.base, c.mult, c.mod);
        const SimpleSums sums = lastSimpleSums(row, c.n1, c.n2);
        EXPECT_EQ(sums.s1, c.s1) << c.n1 << "/" << c.n2;
        EXPECT_EQ(sums.s2, c.s2) << c.n1 << "/" << c.n2;
        float e1 = -1, e2 = -1;
        ASSERT_TRUE(lastExponentialAverages(row, c.n1, c.n2, smoothingFactors(c.n1, c.n2), e1, e2));
        EXPECT_EQ(e1, c.e1) << c.n1 << "/" << c.n2;
        EXPECT_EQ(e2, c.e2) << c.n1 << "/" << c.n2;
    }
}

TEST(MovingAverages, SimpleDayBackRoundsOnceAfterBothTerms) {
    // 2^22 + 0.25 is a tie in float, so adding and subtracting in float would give 4194303.25.
    PriceRow row{};
    const int e = Last;
    row[e] = cellOf(0.75);
    row[e - 3] = cellOf(0.25);
    row[e - 5] = cellOf(0.25);
    const SimpleSums back = simpleSumsDayBack(row, e, 3, 5, {4194304.0f, 4194304.0f});
    EXPECT_EQ(back.s1, 4194303.5f);
    EXPECT_EQ(back.s2, 4194303.5f);
}

TEST(MovingAverages, InversionIsEvaluatedInExtendedPrecision) {
    // (average, price, n) and the day-before value from exact_steps.py; float arithmetic
    // gives one unit less.
    const struct {
        float average;
        float price;
        int n;
        float before;
    } cases[] = {
        {0x1.80be0cp+6f, 328.25f, 57, 0x1.5f972p+6f},
        {0x1.0d3cc4p+8f, 394.25f, 60, 0x1.08ffeap+8f},
        {0x1.01acc8p+7f, 12.75f, 53, 0x1.0a9adp+7f},
    };
    for (const auto& c : cases) {
        const SmoothingFactors f = smoothingFactors(c.n, c.n + 1);
        EXPECT_EQ(averageDayBefore(c.average, c.price, f.alpha1, f.beta1), c.before) << c.n;
    }
}

TEST(LastExponentialAverages, NeedAtLeastUpperLengthPlusOneDaysFromTheFirstPrice) {
    const int n2 = 20;
    const struct {
        int first;
        bool formed;
    } cases[] = {{DayCount - n2 - 1, true}, {DayCount - n2, false}, {DayCount, false}};
    for (const auto& c : cases) {
        PriceRow row{};
        for (int d = c.first; d < DayCount; ++d)
            row[static_cast<size_t>(d)] = cellOf(50);
        float e1 = -1, e2 = -1;
        EXPECT_EQ(lastExponentialAverages(row, 5, n2, smoothingFactors(5, n2), e1, e2), c.formed)
            << c.first;
        EXPECT_EQ(e1, c.formed ? 50.0f : 0.0f);
        EXPECT_EQ(e2, c.formed ? 50.0f : 0.0f);
    }
}

TEST(LastExponentialAverages, SeedOnTheFirstPricesAndCarryZerosAfterThem) {
    // First price on day 745: 10, 20, 30, 40, 50 with n1 = 2, n2 = 3. Seeds 15 and 20; the
    // rounding of alpha1 = 2/3 vanishes in each stored step, giving 25, 35, 45 and 30, 40.
    float e1 = 0, e2 = 0;
    PriceRow row = rowEndingWith({10, 20, 30, 40, 50});
    ASSERT_TRUE(lastExponentialAverages(row, 2, 3, smoothingFactors(2, 3), e1, e2));
    EXPECT_EQ(e1, 45.0f);
    EXPECT_EQ(e2, 40.0f);

    // A missing price after the first one is a price of 0: 10, 20, 30, 0, 50 gives
    // e2 = 20 -> 10 -> 30 and e1 = 25 -> 8.33 -> 36.11 (exact evaluation as above).
    row[Last - 1] = 0;
    ASSERT_TRUE(lastExponentialAverages(row, 2, 3, smoothingFactors(2, 3), e1, e2));
    EXPECT_EQ(e1, 0x1.20e38ep+5f);
    EXPECT_EQ(e2, 30.0f);
}

TEST(LastExponentialAveragesOf, EqualsTheOneRowFormForEveryRow) {
    // Eleven rows (not a multiple of the rows run side by side), listed early and late, some
    // too short, with gaps; lengths with and without a lower average of one day.
    std::vector<testing::NamedRow> named;
    for (int i = 0; i < 11; ++i) {
        PriceRow row = formulaRow(i * 67, 3 + i * 40, 37 + i, 1009);
        if (i % 3 == 0) row[DayCount - 40 + i] = 0;
        named.push_back({"R" + std::to_string(i), row});
    }
    const PriceStore store = testing::storeOf(named);
    const std::vector<int> rows = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const auto& [n1, n2] : {std::pair{1, 20}, {12, 87}, {28, 87}, {150, 499}}) {
        const SmoothingFactors f = smoothingFactors(n1, n2);
        const auto batch = lastExponentialAveragesOf(store, rows, n1, n2, f);
        ASSERT_EQ(batch.size(), rows.size());
        int formed = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            float e1 = 0, e2 = 0;
            const bool one = lastExponentialAverages(store.priceRows[rows[i]], n1, n2, f, e1, e2);
            ASSERT_EQ(batch[i].has_value(), one) << n1 << "/" << n2 << " row " << rows[i];
            if (!one) continue;
            ++formed;
            EXPECT_EQ(batch[i]->e1, e1) << n1 << "/" << n2 << " row " << rows[i];
            EXPECT_EQ(batch[i]->e2, e2) << n1 << "/" << n2 << " row " << rows[i];
        }
        EXPECT_GE(formed, 4);
    }
}

TEST(ExponentialDayBack, LengthOneTakesTheDaysOwnPrice) {
    const PriceRow row = rowEndingWith({7, 9, 11, 13}, 5);
    const SmoothingFactors f = smoothingFactors(1, 3);
    float e1 = 0, e2 = 0;
    ASSERT_TRUE(lastExponentialAverages(row, 1, 3, f, e1, e2));
    EXPECT_EQ(e1, 13.0f);
    const ExponentialPair back = exponentialDayBack(row, Last, 1, f, {e1, e2});
    EXPECT_EQ(back.e1, 11.0f);
    EXPECT_EQ(back.e2, averageDayBefore(e2, 13.0f, f.alpha2, f.beta2));
}

} // namespace
} // namespace sv
