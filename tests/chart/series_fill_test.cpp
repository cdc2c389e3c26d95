// The series filled in place, as a backtest over many shares computes it: the same floats as a
// fresh graph, whatever an earlier series left in the buffer.
#include "chart/graph_model.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace sv {
namespace {

using testing::averageOf;
using testing::pence;
using testing::shareOf;

// Prices that wander over the whole range of a cell, up to 16383.75p, with gaps.
ChartSubject wildShare(unsigned seed, int firstDay) {
    // The standard fixes the sequence of mt19937, and % reduces it the same way everywhere, so a
    // seed stands for the same prices with any library.
    std::mt19937 random(seed);
    int quarters = 4 * 8000;
    return shareOf([&](int d) -> PackedPrice {
        // A day moves the price by at most 2000 quarters, or 500p, either way. The lower bound is
        // 1 because a price of 0 would be a gap.
        quarters = std::clamp(quarters + static_cast<int>(random() % 4001) - 2000, 1, 65535);
        // The walk has already moved on, so it continues unseen through gaps and through the days
        // before firstDay. About one later day in twenty is left without a price.
        if (d < firstDay || random() % 20 == 0) return 0;
        return pence(quarters / 4, quarters % 4);
    });
}

// The graph's averages evaluated step by step as the graph defines them: every sum, quotient
// and recurrence step in long double, rounded to float once.
float referenceAverage(const GraphModel& model, int n, int day) {
    using Extended = long double;
    const GraphSeries& s = model.graphSeries;
    const bool simple = model.averages.simpleAverages;
    // Day e is the first with an average. A simple average starts at graphStart if n days of the
    // series end there: with n = 5 and graphStart = 500 it needs days 496 to 500. Otherwise, and
    // for an exponential average in every case, e is the nth day of the series. A day before e
    // must not be asked for, as the result would be the average of e.
    const int e = simple && model.graphStart - n + 1 >= model.firstSeriesDay
                      ? model.graphStart
                      : model.firstSeriesDay + n - 1;
    float sum = 0;
    for (int d = e - n + 1; d <= e; ++d)
        sum = static_cast<float>(Extended(sum) + s[d].price);
    float value = static_cast<float>(Extended(sum) / n);
    const float alpha = static_cast<float>(2.0L / (n + 1));
    for (int d = e + 1; d <= day; ++d) {
        if (simple) {
            // The sum is carried from day to day and its rounding errors with it, so adding up n
            // prices afresh would give other floats. The new price and the one leaving are applied
            // together, before a single rounding.
            sum = static_cast<float>(Extended(sum) + s[d].price - s[d - n].price);
            value = static_cast<float>(Extended(sum) / n);
        } else {
            // Only the finished step is rounded to float; alpha was already rounded before the
            // loop, and that changes the last bits too.
            value = static_cast<float>(Extended(value) + (s[d].price - Extended(value)) * alpha);
        }
    }
    return value;
}

void expectSameSeries(const GraphModel& filled, const GraphModel& fresh, const char* what) {
    EXPECT_EQ(filled.graphStart, fresh.graphStart) << what;
    EXPECT_EQ(filled.firstSeriesDay, fresh.firstSeriesDay) << what;
    EXPECT_EQ(filled.windowStart, fresh.windowStart) << what;
    EXPECT_EQ(filled.empty, fresh.empty) << what;
    EXPECT_EQ(filled.drawn, fresh.drawn) << what;
    // Each line is compared from its own first day. Slots before that are not part of the line and
    // may still hold values of an earlier series.
    for (const GraphLine& line : graphLines(fresh))
        for (int d = line.firstDay; d < DayCount; ++d)
            ASSERT_EQ(slotValue(filled.graphSeries[d], line.slot),
                      slotValue(fresh.graphSeries[d], line.slot))
                << what << ", day " << d;
}

TEST(FillGraphSeries, GivesTheFreshGraphsSeriesOverWhateverTheBufferHeld) {
    const struct {
        const char* what;
        ChartSubject subject;
        AverageSettings averages;
        int months;
    } cases[] = {
        {"simple, whole window", wildShare(1, 0), {3, 40, true}, 36},
        {"simple, a year", wildShare(2, 0), {1, 20, true}, 12},
        {"exponential, listed late", wildShare(3, 520), {7, 60, false}, 12},
        {"one month, equal lengths", wildShare(4, 0), {9, 9, true}, 1},
        {"never priced", shareOf([](int) { return PackedPrice{0}; }), {2, 5, true}, 36},
        {"category average",
         averageOf([](int d) { return 10.1f + float(d % 17) / 3; }),
         {4, 30, true},
         24},
        {"category average, exponential",
         averageOf([](int d) { return 0.3f + float(d % 7); }),
         {4, 30, false},
         6},
    };
    // Declared outside the loop so that each case is written over the previous one's series,
    // window and flags. The order helps: a share first priced at day 520 follows one with a full
    // history, and the share without a price follows a filled graph, so a stale value or flag
    // would show.
    GraphModel reused;
    for (const auto& c : cases) {
        fillGraphSeries(reused, seriesSourceOf(c.subject), c.averages, c.months);
        expectSameSeries(reused, calculateGraph(c.subject, c.averages, c.months), c.what);
    }
}

TEST(CalcAverage, ASharesAveragesAreTheLongDoubleStepsRoundedOnce) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const ChartSubject share = wildShare(seed, seed == 4 ? 300 : 0);
        for (bool simple : {true, false}) {
            // The longest length meets the share listed from day 300 as well, whose 450 days at
            // most are too few for a 499-day average.
            for (int n : {2, 5, 50, 199, 499}) {
                const GraphModel model = calculateGraph(share, {n, n, simple}, 36);
                for (int d = firstAverageDay(model, n); d < DayCount; ++d)
                    ASSERT_EQ(model.graphSeries[d].average1, referenceAverage(model, n, d))
                        << "seed " << seed << (simple ? " simple " : " exponential ") << n
                        << ", day " << d;
            }
        }
    }
}

} // namespace
} // namespace sv
