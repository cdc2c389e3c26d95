// The market-wide optimisation and the search held to the first part of the window, against
// the search of one share (findProfits) and against the pairs simulated one by one.
#include "backtest/research/market_ranking.h"
#include "backtest/search/pair_searcher.h"
#include "backtest/search/profit_search.h"
#include "backtest/search/search_plan.h"
#include "backtest/simulator.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace sv {
namespace {

using testing::NamedRow;

// A random walk in quarter pence, priced from day `first` on.
PriceRow walkRow(unsigned seed, int first = 0) {
    // mt19937 gives the same numbers on every platform for a given seed, and they are cut to size
    // with % rather than by a library distribution, whose results may differ between standard
    // libraries. A seed therefore names one fixed row.
    std::mt19937 random(seed);
    int quarters = 400 + static_cast<int>(random() % 800);
    PriceRow row{};
    for (int d = first; d < DayCount; ++d) {
        // Each day moves by -30 to +30 quarters, at most 7.5p either way. The remainder is cast to
        // int before 30 is taken off, since the unsigned result would wrap below zero. The floor
        // of 4 quarters keeps the price at 1p or more.
        quarters = std::max(4, quarters + static_cast<int>(random() % 61) - 30);
        row[std::size_t(d)] = packQuarters(quarters);
    }
    return row;
}

// Listed out of name order, one share listed late.
PriceStore walkMarket() {
    return testing::storeOf({{"GONE", walkRow(9)},
                             {"WREN", walkRow(1)},
                             {"ASH", walkRow(2, 420)},
                             {"MAPLE", walkRow(3)},
                             {"BIRCH", walkRow(4)}});
}

BacktestSettings with(std::function<void(BacktestSettings&)> change) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    // The change runs after the type is set, so a case can replace the type as well as the other
    // settings.
    change(settings);
    return settings;
}

struct SettingsCase {
    // Free text with spaces and commas: the suite is instantiated without a name generator, so
    // this is printed beside a test and is not part of its name.
    const char* name;
    BacktestSettings settings;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the bytes
// of the struct.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

const SettingsCase settingsCases[] = {
    {"overall profit", with([](BacktestSettings&) {})},
    {"profit per trade, 20 months", with([](BacktestSettings& s) {
         s.type = BacktestType::OptimiseAverageProfit;
         s.months = 20;
     })},
    {"exponential, both parallel", with([](BacktestSettings& s) {
         s.averages.simpleAverages = false;
         s.buyParallel = s.sellParallel = true;
     })},
    {"spread bets long and short, 30 months", with([](BacktestSettings& s) {
         s.spreadBet = true;
         s.months = 30;
     })},
};

class RankingBySettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RankingBySettings, EveryShareHasTheBestPairOfItsOwnSearchInListOrder) {
    const PriceStore store = walkMarket();
    const BacktestSettings& settings = GetParam().settings;
    // An empty holdout asks for no out-of-sample check, which is why outOfSample must be empty for
    // each share below. Two threads are asked for, yet the list must still come out in name order.
    const MarketRanking ranking = rankAllShares(store, {}, settings, {.holdout = {}, .threads = 2});
    EXPECT_FALSE(ranking.cancelled);
    ASSERT_EQ(ranking.shareCount, 5);
    const char* const order[] = {"ASH", "BIRCH", "GONE", "MAPLE", "WREN"};
    // An ASSERT, because the loop indexes five shares and must not run on a shorter list.
    ASSERT_EQ(ranking.shares.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const RankedShare& share = ranking.shares[i];
        EXPECT_EQ(share.name, nameSlot(order[i]));
        // The row is looked up by name, since a share's place in the ranking need not be its row
        // in the store.
        const int row = store.shareIndex(share.name);
        const ProfitSearch one =
            findProfits(SeriesSource::share(store.priceRows[std::size_t(row)]), settings);
        EXPECT_EQ(share.best.first, one.bestFirst) << order[i];
        EXPECT_EQ(share.best.second, one.bestSecond) << order[i];
        EXPECT_EQ(share.best.value, one.best) << order[i];
        EXPECT_EQ(share.best.trades, one.bestTrades) << order[i];
        EXPECT_FALSE(share.outOfSample);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, RankingBySettings, ::testing::ValuesIn(settingsCases));

// The search held to the days before endDay, the slow way: each pair's graph series, traded
// over its days before endDay only.
BestPair slowWindowSearch(const PriceRow& row, BacktestSettings settings, int endDay) {
    const bool perTrade = settings.type == BacktestType::OptimiseAverageProfit;
    BestPair best;
    GraphModel model;
    // Both lengths run from the longest down, and only a strictly higher value replaces the best.
    // Of tied pairs the one with the longer first length stays, then the one with the longer
    // second: (10, 191) beats (9, 199).
    for (int a = 198; a >= 1; --a) {
        for (int b = 199; b > a; --b) {
            settings.averages = {a, b, settings.averages.simpleAverages};
            fillGraphSeries(model, SeriesSource::share(row), settings.averages, settings.months);
            const int start = storedStartDay(model);
            // A pair whose first tradable day is at or after endDay has nothing to trade, and its
            // start would lie outside the shortened span passed below.
            if (start >= endDay) continue;
            // The averages are computed over the whole row first, and the span is cut afterwards.
            // Day numbers therefore keep their meaning, and the simulation sees days 0 to endDay -
            // 1 only.
            const SimulationOutcome outcome = simulateProfit(
                std::span(model.graphSeries).first(std::size_t(endDay)), start, settings);
            const int value = searchValue(outcome, perTrade);
            if (value > best.value) best = {a, b, value, outcome.trades};
        }
    }
    return best;
}

TEST_P(RankingBySettings, ASearchEndingEarlyTradesNoDayAfterItsEnd) {
    const PriceRow row = walkRow(5);
    const BacktestSettings& settings = GetParam().settings;
    for (int endDay : {500, 630}) {
        const BestPair fast = PairSearcher().search(SeriesSource::share(row), settings, endDay);
        const BestPair slow = slowWindowSearch(row, settings, endDay);
        // Without this, two searches that both found nothing would agree and prove nothing.
        EXPECT_TRUE(slow.found());
        EXPECT_EQ(fast.first, slow.first) << endDay;
        EXPECT_EQ(fast.second, slow.second) << endDay;
        EXPECT_EQ(fast.value, slow.value) << endDay;
        EXPECT_EQ(fast.trades, slow.trades) << endDay;
    }
}

// Levels held for weeks: on a flat stretch an average equals the price and the other
// averages to the day, so the side must be kept through days of equal lines, and many pairs
// trade alike, so the first of the tied pairs in the map's order must win.
PriceRow flatLevelsRow() {
    // In quarter pence, so 400 is 100p and 480 is 120p. Each level lasts 45 days and the seven
    // repeat after 315: days 0 to 44 are at 100p, day 45 jumps to 120p and day 315 is back at
    // 100p.
    const int levels[] = {400, 480, 440, 520, 360, 420, 460};
    PriceRow row{};
    for (int d = 0; d < DayCount; ++d)
        row[std::size_t(d)] = packQuarters(levels[(d / 45) % 7]);
    return row;
}

TEST_P(RankingBySettings, FlatStretchesKeepTheSideAndTheFirstOfTiedPairsWins) {
    const PriceRow row = flatLevelsRow();
    const BacktestSettings& settings = GetParam().settings;
    const BestPair fast = PairSearcher().search(SeriesSource::share(row), settings);
    // An end at DayCount cuts nothing off, which matches the fast search called without an end
    // day.
    const BestPair slow = slowWindowSearch(row, settings, DayCount);
    EXPECT_EQ(fast.first, slow.first);
    EXPECT_EQ(fast.second, slow.second);
    EXPECT_EQ(fast.value, slow.value);
    EXPECT_EQ(fast.trades, slow.trades);
}

// A plan where only (10, 191) and (9, 199) trade, alike: their fast line rises above a flat
// slow line on day 100 and falls below it on day 300, while the price doubles. The map's
// order meets (10, 191) first (longer first length), whatever order the pairs are tried in.
TEST(PairSearcher, TiedPairsGoToTheFirstInTheMapsOrder) {
    SearchPlan plan;
    plan.bounds = {198, 199, 199, 199};
    plan.length = DayCount;
    // One bit per day in 64-bit words, rounded up: 750 days need (750 + 63) / 64 = 12 words.
    plan.words = (DayCount + 63) / 64;
    for (int line = 0; line < 3; ++line)
        plan.lines.emplace_back(plan.words);
    for (int d = 0; d < DayCount; ++d) {
        plan.lines[0].days()[d] = d < 200 ? 100.0f : 200.0f;
        plan.lines[1].days()[d] = 0.5f;
        plan.lines[2].days()[d] = d >= 100 && d < 300 ? 1.0f : 0.0f;
    }
    plan.slowLine.assign(200, 1);
    plan.startDay.assign(200, 1);
    plan.fastLine.assign(std::size_t(199 * 200), 1);
    // The table is indexed by first * 200 + second, so (9, 199) sits at 1999 and (10, 191) at
    // 2191. A search that simply kept the lowest index among ties would pick the wrong pair.
    for (const auto& [a, b] : {std::pair{10, 191}, std::pair{9, 199}})
        plan.fastLine[std::size_t(a * 200 + b)] = 2;
    // With a single trade the overall profit and the profit per trade are both 100, so the same
    // expectations hold for both types.
    for (const BacktestType type :
         {BacktestType::OptimiseOverallProfit, BacktestType::OptimiseAverageProfit}) {
        const BestPair best =
            PairSearcher().search(plan, with([&](BacktestSettings& s) { s.type = type; }));
        EXPECT_EQ(best.first, 10);
        EXPECT_EQ(best.second, 191);
        EXPECT_EQ(best.value, 100);
        EXPECT_EQ(best.trades, 1);
    }
}

TEST(MarketRanking, StopsWhenTheProgressSaysSoAndKeepsWhatWasFinished) {
    const PriceStore store = walkMarket();
    const BacktestSettings settings = with([](BacktestSettings&) {});
    std::vector<std::string> asked;
    // One thread keeps the calls in list order, and lets the callback append to a plain vector
    // without a lock.
    const MarketRanking ranking = rankAllShares(store, {}, settings, {.holdout = {}, .threads = 1},
                                                [&](int done, int count, const std::string& name) {
                                                    EXPECT_EQ(count, 5);
                                                    // Compared before the name is added, so done is the
                                                    // number of shares already finished: 0, 1, then 2.
                                                    EXPECT_EQ(done, static_cast<int>(asked.size()));
                                                    asked.push_back(name);
                                                    // True for the first two shares and false for the
                                                    // third. The question comes before a share is
                                                    // ranked, so ASH and BIRCH are kept and the third is
                                                    // not.
                                                    return asked.size() < 3;
                                                });
    EXPECT_TRUE(ranking.cancelled);
    ASSERT_EQ(ranking.shares.size(), 2u);
    EXPECT_EQ(ranking.shares[1].name, nameSlot("BIRCH"));
}

TEST(MarketRanking, RefusesAHoldoutOutsideTheWindowAndBadStakes) {
    const PriceStore store = walkMarket();
    // Both ends are refused: 0 would keep no days out and 1 would leave none to search.
    for (double holdout : {0.0, 1.0, -0.5, 1.5})
        EXPECT_THROW(rankAllShares(store, {}, with([](BacktestSettings&) {}), {.holdout = holdout}),
                     std::invalid_argument)
            << holdout;
    // No holdout is passed here, so the margin of 0 is what must cause the throw.
    EXPECT_THROW(rankAllShares(store, {}, with([](BacktestSettings& s) {
                                   s.spreadBet = true;
                                   s.imr = 0;
                               })),
                 std::invalid_argument);
}

TEST(MarketRanking, LinesNameEachShareWithItsPairValueAndTrades) {
    MarketRanking ranking;
    // The pair's fields are first length, second length, value and trades, and the line prints
    // them in that order after the name.
    ranking.shares.push_back({nameSlot("ASH"), {12, 40, 25, 6}, std::nullopt});
    OutOfSampleCheck check;
    // A share with a check gets two more numbers at the end of its line, the value and the trade
    // count on the days kept out: here -8 and 3.
    check.outOfSampleValue = -8;
    check.outOfSample.summary.trades = 3;
    ranking.shares.push_back({nameSlot("BIRCH"), {1, 5, 3, 80}, check});
    EXPECT_EQ(rankingLines(ranking),
              (std::vector<std::string>{"ASH 12 40 25 6", "BIRCH 1 5 3 80 -8 3"}));
}

} // namespace
} // namespace sv
