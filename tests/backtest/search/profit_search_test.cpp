// The search over every pair of lengths against the search done the slow way: for each pair in
// the order of the search, set the lengths, compute the series in place as the graph does and
// simulate. Every pair's value must agree, and so must the best pair and the lowest value.
#include "backtest/search/crossover_masks.h"
#include "backtest/search/profit_search.h"
#include "backtest/simulator.h"
#include "backtest/yahoo/yahoo_averages.h"
#include "backtest/yahoo/yahoo_file.h"
#include "support/backtest_fixture.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace sv {
namespace {

using testing::pence;
using testing::spreadBets;

struct Pair {
    int value = 0;
    int trades = 0;
};

// The search as the lengths are set one pair after the other: both halves of the table, the
// best pair and the lowest value.
struct SlowSearch {
    // Indexed directly by the lengths, first up to 198 and second up to 199, so row and column 0
    // stay unused. Pairs that are never taken keep the value 0.
    std::vector<std::vector<Pair>> pairs =
        std::vector<std::vector<Pair>>(200, std::vector<Pair>(201));
    int best = 0, lowest = 0, bestFirst = 0, bestSecond = 0, bestTrades = 0;

    void take(int a, int b, SimulationOutcome outcome, bool perTrade) {
        const int v = searchValue(outcome, perTrade);
        pairs[std::size_t(a)][std::size_t(b)] = {v, outcome.trades};
        // Best and lowest both start at 0, so a search without a profit leaves best at 0 with no
        // pair, and one without a loss leaves lowest at 0. A value above best cannot also be below
        // lowest, so the else skips nothing. Values 5, 5, -3 give best 5 from the first pair and
        // lowest -3.
        if (v > best) {
            best = v;
            bestFirst = a;
            bestSecond = b;
            bestTrades = outcome.trades;
        } else if (v < lowest) {
            lowest = v;
        }
    }
};

SlowSearch slowStoredSearch(const ChartSubject& subject, BacktestSettings settings, bool perTrade) {
    SlowSearch slow;
    GraphModel model; // one series, computed in place for every pair
    // Longest lengths first, the order in which ties are settled: take() replaces the best only
    // for a strictly higher value, so changing either loop's direction could change the expected
    // best pair.
    for (int a = 198; a >= 1; --a) {
        for (int b = 199; b > a; --b) {
            settings.averages = {a, b, settings.averages.simpleAverages};
            fillGraphSeries(model, seriesSourceOf(subject), settings.averages, settings.months);
            // The start day is read from the model, so it belongs to this pair only once
            // fillGraphSeries has run for it.
            slow.take(a, b, simulateProfit(model.graphSeries, storedStartDay(model), settings),
                      perTrade);
        }
    }
    return slow;
}

// The series is taken by value because the averages are written into it for each pair, and the
// caller's series must stay as it was.
SlowSearch slowYahooSearch(GraphSeries series, BacktestSettings settings, bool perTrade) {
    SlowSearch slow;
    const int days = static_cast<int>(series.size());
    // A series shorter than the lengths limits them: 150 days give first lengths up to 149 and
    // second lengths up to 150. With 0 or 1 day the loop starts below 1 and no pair is tried.
    for (int a = std::min(198, days - 1); a >= 1; --a) {
        for (int b = std::min(199, days); b > a; --b) {
            settings.averages = {a, b, settings.averages.simpleAverages};
            computeYahooAverages(series, settings.averages);
            slow.take(a, b, simulateProfit(series, yahooStartDay(settings), settings), perTrade);
        }
    }
    return slow;
}

void expectSameSearch(const ProfitSearch& fast, const SlowSearch& slow) {
    int differing = 0;
    // The limits come from the search under test, so this loop alone would not notice bounds that
    // are too small. For Yahoo series the bounds have a test of their own below.
    for (int a = 1; a <= fast.bounds.maxFirst; ++a) {
        for (int b = a + 1; b <= fast.bounds.maxSecond; ++b) {
            const int expected = slow.pairs[std::size_t(a)][std::size_t(b)].value;
            // The map is symmetric: a pair's value must stand at (a, b) and at (b, a), while the
            // slow table holds it only where the first length is the shorter.
            if (fast.profitMap.at(a, b) == expected && fast.profitMap.at(b, a) == expected)
                continue;
            // At most five pairs are printed, since a broken search could differ in all 19,701
            // (198 * 199 / 2). The rest are still counted for the check after the loops.
            if (++differing <= 5)
                ADD_FAILURE() << "pair (" << a << ", " << b << "): " << fast.profitMap.at(a, b)
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0) << "pairs whose value differs";
    EXPECT_EQ(fast.best, slow.best);
    EXPECT_EQ(fast.lowest, slow.lowest);
    EXPECT_EQ(fast.bestFirst, slow.bestFirst);
    EXPECT_EQ(fast.bestSecond, slow.bestSecond);
    EXPECT_EQ(fast.bestTrades, slow.bestTrades);
    EXPECT_FALSE(fast.cancelled);
}

// A random walk in quarter pence from day `first` on, missing a day now and then (one in
// gapEvery; none for 0), ending on day `last`.
ChartSubject walk(unsigned seed, int first = 0, int gapEvery = 0, int last = DayCount - 1) {
    std::mt19937 random(seed);
    int quarters = 400 + static_cast<int>(random() % 800);
    return testing::shareOf([&](int d) -> PackedPrice {
        // The walk moves on every call, also on days that end up without a price, so after a gap
        // the price resumes from where the walk has got to.
        quarters = std::max(4, quarters + static_cast<int>(random() % 61) - 30);
        // Testing gapEvery first avoids a remainder by zero. It also means a walk with gaps draws
        // two numbers a day instead of one, so the same seed gives different prices with and
        // without gaps.
        const bool gap = gapEvery > 0 && random() % unsigned(gapEvery) == 0;
        // A price of 0 marks a day without one. With first at DayCount this holds for every day,
        // which is how the NeverPriced case is made.
        if (d < first || d > last || gap) return 0;
        // Splits the quarters into whole pence and the rest: 403 becomes 100 pence and 3 quarters.
        return pence(quarters / 4, quarters % 4);
    });
}

BacktestSettings with(std::function<void(BacktestSettings&)> change) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    // A change may assign a whole new settings object, as the spread bet cases do. That discards
    // the type set above, so those cases set it again themselves.
    change(settings);
    return settings;
}

void exponential(BacktestSettings& s) {
    s.averages.simpleAverages = false;
}

struct StoredCase {
    // Also the test's name in the suite, so it must be unique and made of letters, digits and
    // underscores only, as GoogleTest requires.
    const char* name;
    // A function rather than a finished share, so that the prices are built when the test runs and
    // not when the cases are registered.
    std::function<ChartSubject()> subject;
    BacktestSettings settings;
};

void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredSearch : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredSearch, GivesEveryPairTheValueOfItsOwnSimulation) {
    const StoredCase& c = GetParam();
    const ChartSubject subject = c.subject();
    const bool perTrade = c.settings.type == BacktestType::OptimiseAverageProfit;
    // The reference gets the same subject and settings, but recomputes the whole series for each
    // pair, so the two share the simulation's rules and not the shortcuts of the search.
    const ProfitSearch fast = findProfits(seriesSourceOf(subject), c.settings);
    EXPECT_EQ(fast.perTrade, perTrade);
    expectSameSearch(fast, slowStoredSearch(subject, c.settings, perTrade));
}

ChartSubject scopeAverage() {
    // The mean of three shares, one of them listed late, as the category average holds it.
    const ChartSubject a = walk(11), b = walk(12, 200), c = walk(13, 0, 50);
    return testing::averageOf([&](int d) {
        // The divisor stays 3 on every day, also before day 200 when the second share is not yet
        // listed and on the days the third one misses.
        return (unpackPrice(a.prices[std::size_t(d)]) + unpackPrice(b.prices[std::size_t(d)]) +
                unpackPrice(c.prices[std::size_t(d)])) /
               3;
    });
}

// The walks are placed against the graph window. Twelve months open it on day 500, so a share
// first priced on day 600 is listed inside it, while one last priced on day 300 has no price left
// in a window of six months.
INSTANTIATE_TEST_SUITE_P(
    Shares, StoredSearch,
    ::testing::Values(
        StoredCase{"SimpleOverall", [] { return walk(1); }, with([](BacktestSettings&) {})},
        StoredCase{"ExponentialPerTrade", [] { return walk(2); }, with([](BacktestSettings& s) {
                       exponential(s);
                       s.type = BacktestType::OptimiseAverageProfit;
                   })},
        StoredCase{"ParallelConditionsOverAYear", [] { return walk(3); },
                   with([](BacktestSettings& s) {
                       s.buyParallel = s.sellParallel = true;
                       s.months = 12;
                   })},
        StoredCase{"ExponentialBuyingOnlyWhenRising", [] { return walk(4); },
                   with([](BacktestSettings& s) {
                       exponential(s);
                       s.buyParallel = true;
                   })},
        StoredCase{"SpreadBetsLongAndShort", [] { return walk(5); }, with([](BacktestSettings& s) {
                       // This replaces all the settings, so it has to come before any other change
                       // in the case.
                       s = spreadBets(TradeDirection::LongAndShort, 20, 3);
                       s.type = BacktestType::OptimiseOverallProfit;
                   })},
        StoredCase{"SpreadBetsLongOnlyPerTrade", [] { return walk(6); },
                   with([](BacktestSettings& s) {
                       s = spreadBets(TradeDirection::LongOnly);
                       s.type = BacktestType::OptimiseAverageProfit;
                       s.sellParallel = true;
                   })},
        StoredCase{"SpreadBetsShortOnlyExponential", [] { return walk(7); },
                   with([](BacktestSettings& s) {
                       s = spreadBets(TradeDirection::ShortOnly, 50, 2);
                       s.type = BacktestType::OptimiseOverallProfit;
                       // Called after the assignment from spreadBets, which would otherwise
                       // overwrite the choice of averages.
                       exponential(s);
                   })},
        // Gaps on the days a simple average reaches back to move the first series day.
        StoredCase{"GapsBeforeTheWindow", [] { return walk(8, 0, 8); },
                   with([](BacktestSettings& s) { s.months = 12; })},
        StoredCase{"ListedInsideTheWindow", [] { return walk(9, 600, 30); },
                   with([](BacktestSettings& s) { s.months = 12; })},
        StoredCase{"ListedLateExponential", [] { return walk(10, 450, 20); },
                   with([](BacktestSettings& s) {
                       // A 24-month window opens about day 250, so the first price on day 450
                       // falls well inside it.
                       exponential(s);
                       s.months = 24;
                   })},
        StoredCase{"DelistedBeforeTheWindow", [] { return walk(14, 0, 0, 300); },
                   with([](BacktestSettings& s) { s.months = 6; })},
        StoredCase{"NeverPriced", [] { return walk(15, DayCount); },
                   with([](BacktestSettings&) {})},
        StoredCase{"CategoryAverage", scopeAverage,
                   with([](BacktestSettings& s) { s.months = 18; })},
        StoredCase{"CategoryAverageExponentialShortBets", scopeAverage,
                   with([](BacktestSettings& s) {
                       s = spreadBets(TradeDirection::ShortOnly);
                       s.type = BacktestType::OptimiseOverallProfit;
                       exponential(s);
                   })}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

struct YahooCase {
    const char* name;
    // Called inside the test body, so that a file that cannot be read fails the test that needs
    // it.
    std::function<GraphSeries()> series;
    BacktestSettings settings;
};

void PrintTo(const YahooCase& c, std::ostream* out) {
    *out << c.name;
}

class YahooSearch : public ::testing::TestWithParam<YahooCase> {};

GraphSeries yahooFile(const char* name) {
    // SV_YAHOO_DATA must be defined by the build as a string literal, because it is joined to the
    // "/" at compile time.
    const YahooRead read = loadYahooData(std::string(SV_YAHOO_DATA "/") + name);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The error is
    // read only when the check fails. The test then goes on with an empty series, already marked
    // as failed.
    EXPECT_TRUE(read) << read.error();
    return read ? read->yahooSeries : GraphSeries{};
}

// A Yahoo series of a random walk in cents.
GraphSeries walkDays(int days) {
    // The seed is fixed, so a shorter series is the beginning of a longer one: walkDays(150) holds
    // the first 150 days of walkDays(4000).
    std::mt19937 random(21);
    float price = 300;
    GraphSeries series;
    for (int d = 0; d < days; ++d) {
        // The step is -200 to +200 cents, so the price moves by at most 2.00 a day, and it never
        // falls below 1.
        price = std::max(1.0f, price + float(static_cast<int>(random() % 401) - 200) / 100);
        series.push_back({price, 0, 0});
    }
    return series;
}

TEST_P(YahooSearch, GivesEveryPairTheValueOfItsOwnSimulation) {
    const YahooCase& c = GetParam();
    const GraphSeries series = c.series();
    const bool perTrade = c.settings.type == BacktestType::OptimiseAverageProfit;
    expectSameSearch(findYahooProfits(series, c.settings),
                     slowYahooSearch(series, c.settings, perTrade));
}

INSTANTIATE_TEST_SUITE_P(
    Files, YahooSearch,
    ::testing::Values(
        YahooCase{"Orcl", [] { return yahooFile("orcl-legacy-iso-2000.csv"); },
                  with([](BacktestSettings&) {})},
        YahooCase{"OrclExponentialPerTradeSpread",
                  [] { return yahooFile("orcl-legacy-iso-2000.csv"); },
                  with([](BacktestSettings& s) {
                      s = spreadBets(TradeDirection::LongAndShort, 30, 5);
                      s.type = BacktestType::OptimiseAverageProfit;
                      exponential(s);
                  })},
        YahooCase{"MsftShorterThanTheLengths",
                  [] { return yahooFile("msft-legacy-dmonyy-2003.csv"); },
                  with([](BacktestSettings& s) { s.buyParallel = s.sellParallel = true; })},
        YahooCase{"LloyParallel", [] { return yahooFile("lloy-l-current-2019-2020.csv"); },
                  with([](BacktestSettings& s) {
                      s.sellParallel = true;
                      exponential(s);
                  })},
        YahooCase{"OneHundredFiftyDays", [] { return walkDays(150); },
                  with([](BacktestSettings&) {})}),
    [](const ::testing::TestParamInfo<YahooCase>& info) { return info.param.name; });

TEST(ProfitSearch, EveryFormOfTheComparisonsGivesTheSameMap) {
    const ChartSubject share = walk(31, 0, 10);
    BacktestSettings settings = with([](BacktestSettings& s) {
        // Both parallel conditions are switched on so that the comparisons they need are covered
        // for each unit too.
        s.buyParallel = s.sellParallel = true;
        s.months = 12;
    });
    // Computed before the loop selects a unit, as the reference for the three selected there.
    const ProfitSearch widest = findProfits(seriesSourceOf(share), settings);
    for (CompareUnit unit : {CompareUnit::EightWide, CompareUnit::FourWide, CompareUnit::Plain}) {
        setCompareUnit(unit);
        const ProfitSearch narrower = findProfits(seriesSourceOf(share), settings);
        // Covers the whole map from 1 up, the diagonal and both halves, and not only the pairs
        // that were searched.
        for (int a = 1; a < ProfitMapSize; ++a)
            for (int b = 1; b < ProfitMapSize; ++b)
                ASSERT_EQ(narrower.profitMap.at(a, b), widest.profitMap.at(a, b)) << a << ", " << b;
    }
    setCompareUnit(CompareUnit::Widest);
}

TEST(ProfitSearch, AYahooFileSearchesTheLengthsItsDaysAllow) {
    const struct {
        int days;
        // The first length stops one short of the days and the second at the days, until the caps
        // of 198 and 199 apply. Two days leave the single pair (1, 2); one day or none leaves no
        // pair. The drawn bounds equal the searched ones in the short cases, but are 199 both ways
        // from 199 days on.
        SearchBounds bounds;
    } cases[] = {
        {150, {149, 150, 149, 150}}, {199, {198, 199, 199, 199}}, {4000, {198, 199, 199, 199}},
        {2, {1, 2, 1, 2}},           {1, {0, 1, 0, 1}},           {0, {-1, 0, -1, 0}},
    };
    for (const auto& c : cases) {
        const ProfitSearch search =
            findYahooProfits(walkDays(c.days), with([](BacktestSettings&) {}));
        EXPECT_EQ(search.bounds.maxFirst, c.bounds.maxFirst) << c.days;
        EXPECT_EQ(search.bounds.maxSecond, c.bounds.maxSecond) << c.days;
        EXPECT_EQ(search.bounds.drawnFirst, c.bounds.drawnFirst) << c.days;
        EXPECT_EQ(search.bounds.drawnSecond, c.bounds.drawnSecond) << c.days;
    }
    // Fewer than 2 days: no pair, nothing found.
    const ProfitSearch one = findYahooProfits(walkDays(1), with([](BacktestSettings&) {}));
    EXPECT_FALSE(one.foundBest());
}

TEST(ProfitSearch, ReportsProgressAndStopsWhenTold) {
    const ChartSubject share = walk(41);
    // Atomic so that the count stays right if the search calls back from several threads.
    std::atomic<int> calls{0};
    const ProfitSearch whole = findProfits(seriesSourceOf(share), with([](BacktestSettings&) {}),
                                           [&](int done, int total) {
                                               // Progress counts first lengths, 1 to 198, and not
                                               // pairs. The callback must therefore run exactly 198
                                               // times in a search that is not stopped.
                                               EXPECT_EQ(total, 198);
                                               EXPECT_LE(done, total);
                                               ++calls;
                                               return true;
                                           });
    EXPECT_EQ(calls, 198);
    EXPECT_FALSE(whole.cancelled);
    // Refusing at the first call is enough to mark the search as cancelled.
    const ProfitSearch stopped = findProfits(seriesSourceOf(share), with([](BacktestSettings&) {}),
                                             [](int, int) { return false; });
    EXPECT_TRUE(stopped.cancelled);
}

TEST(ProfitSearch, RefusesWhatASearchCannotUse) {
    BacktestSettings settings = spreadBets(TradeDirection::LongAndShort, 0);
    settings.averages = {5, 5, true}; // the search tries every pair: these play no part
    // The pound sign is the single byte A3, and the literal is split after it because the compiler
    // would otherwise read the digit 1 as part of the hex escape.
    EXPECT_EQ(checkSearchSettings(settings).error(),
              "The initial margin requirement (IMR) must be at least \xA3"
              "1.");
    const ChartSubject share = walk(1);
    EXPECT_THROW(findProfits(seriesSourceOf(share), settings), std::invalid_argument);
    // Only the margin changes and the equal lengths 5 and 5 stay, so the check passing now shows
    // that the lengths are not looked at.
    settings.imr = 250;
    EXPECT_TRUE(checkSearchSettings(settings));
}

} // namespace
} // namespace sv
