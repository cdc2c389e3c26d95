// Runs over a store: one share over the graph window of the settings' months, and every share
// in scope with details, progress and cancelling.
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "support/analysis_fixture.h"
#include "support/backtest_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace sv {
namespace {

using testing::cellOf;
using Lines = std::vector<std::string>;

// A share at 100p that stands at 120p on each given day and the next: with a 5-day average
// each swing is one trade, bought on the day and sold two days later.
PriceRow swings(std::initializer_list<int> days) {
    // On a swing's first day the average is (4 * 100 + 120) / 5 = 104, below the price of 120, so
    // the share is bought. Two days later the price is back at 100 under an average of 108, so it
    // is sold. The days must lie well apart, or the averages of two swings overlap, and day + 1
    // must still be inside the row.
    PriceRow row;
    row.fill(cellOf(100));
    for (int day : days) {
        row[static_cast<std::size_t>(day)] = cellOf(120);
        row[static_cast<std::size_t>(day + 1)] = cellOf(120);
    }
    return row;
}

// In list order: Alpha (trades), flat (never trades), ZIG (trades); the list sorts without
// regard to case.
PriceStore smallMarket() {
    // The rows go in against the list order: row 0 is ZIG and row 2 is Alpha, so a run that walked
    // the store by row would show. A case-sensitive sort would show too, as it puts ZIG ahead of
    // flat.
    return testing::storeOf({{"ZIG", swings({600, 700, 740})},
                             {"flat", testing::stepRow(100, 100, 0)},
                             {"Alpha", swings({300, 742})}});
}

void append(Lines& lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// Runs the same row twice with only the months changed. Days 600 and 700 lie before the shorter
// window, so just the swing of day 740 may remain.
TEST(ShareRun, TradesOnlyTheDaysOfTheGraphWindow) {
    const PriceStore store = smallMarket();
    BacktestSettings settings;
    const BacktestRun wholeWindow = backtestShare(shareSubject(store, 0), settings);
    settings.months = 1; // the last 20 market days
    const BacktestRun lastMonth = backtestShare(shareSubject(store, 0), settings);
    std::vector<int> entries;
    for (const Trade& trade : wholeWindow.result.trades)
        entries.push_back(trade.entryDay);
    EXPECT_EQ(entries, (std::vector<int>{600, 700, 740}));
    // An ASSERT, since the next line reads the first trade and must not index an empty list.
    ASSERT_EQ(lastMonth.result.trades.size(), 1u);
    EXPECT_EQ(lastMonth.result.trades[0].entryDay, 740);
    EXPECT_EQ(lastMonth.lines[0], "Trading \"ZIG\" over the last 1 months, using single 5-day "
                                  "simple moving average.");
}

// The expected text is built from the report functions themselves, so this test fixes the order
// and joining of the parts, not their wording.
TEST(AllSharesRun, WritesEachSharesReportInListOrderThenTheSummary) {
    const PriceStore store = smallMarket();
    const ScopeSettings scope;
    const BacktestSettings settings;
    Lines expected = outputBacktestSettings(settings, scopeReportSubject(scope));
    AllSharesCounters counters;
    for (int row : {2, 1, 0}) {
        const BacktestRun share = backtestShare(shareSubject(store, row), settings);
        append(expected, share.lines);
        // The flat share is counted too, with 0 trades. It writes a report but does not raise
        // sharesTraded, hence 2 for three shares.
        countShare(counters, {share.result.summary.percent, share.result.summary.trades});
    }
    append(expected, allSharesSummary(counters, false, 3, 3));

    const AllSharesRun details = backtestAllShares(store, scope, settings, true);
    EXPECT_EQ(details.lines, expected);
    EXPECT_EQ(details.counters.sharesTraded, 2);
    EXPECT_FALSE(details.cancelled);

    // Leaving out the details drops the shares' own lines only; the counters behind the summary
    // stay the same.
    const AllSharesRun summaryOnly = backtestAllShares(store, scope, settings, false);
    Lines withoutDetails = outputBacktestSettings(settings, scopeReportSubject(scope));
    append(withoutDetails, allSharesSummary(counters, false, 3, 3));
    EXPECT_EQ(summaryOnly.lines, withoutDetails);
}

TEST(AllSharesRun, ReportsProgressAndStopsWhenCancelled) {
    const PriceStore store = smallMarket();
    std::vector<std::tuple<int, int, std::string>> calls;
    // The callback is asked before a share is run: true goes on, false stops. It accepts index 0
    // and refuses index 1, so two calls are recorded but one share is run.
    const auto cancelSecond = [&](int index, int count, const std::string& name) {
        calls.emplace_back(index, count, name);
        return index < 1;
    };
    const AllSharesRun run = backtestAllShares(store, {}, {}, false, cancelSecond);
    using Call = std::tuple<int, int, std::string>;
    // Names reach the callback padded with spaces to nine characters, not trimmed as in the
    // report.
    EXPECT_EQ(calls, (std::vector<Call>{{0, 3, "Alpha    "}, {1, 3, "flat     "}}));
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.sharesRun, 1);
    EXPECT_EQ(run.counters.sharesTraded, 1);
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[run.lines.size() - 2], "Backtest cancelled after 1 of 3 shares.");
    EXPECT_EQ(run.lines.back(), std::string(67, '-'));
}

TEST(AllSharesRun, AScopeWithoutTradesShowsZeros) {
    const PriceStore store = smallMarket();
    // No price in this market is below 100p, so a threshold of 50p leaves the scope empty. Even
    // with details on, only the settings line and a summary of zeros remain.
    const ScopeSettings alwaysPenny{ShareScope::AlwaysPenny, 50};
    const AllSharesRun run = backtestAllShares(store, alwaysPenny, {}, true);
    EXPECT_EQ(run.lines,
              (Lines{"Trading \"always penny\" shares (threshold of 50p) over the last "
                     "36 months, using single 5-day simple moving average.",
                     "", "Number of trades: 0", "Total profit: 0%",
                     "Number of different shares traded: 0",
                     "Proportion of shares giving a profit: 0.00%", std::string(67, '-')}));
}

TEST(BacktestSettings, RefusesWhatARunCannotUse) {
    // Starts from valid spread bet settings, so a refusal comes from the change alone. The
    // parameter is auto because each lambda has a type of its own.
    const auto with = [](auto change) {
        BacktestSettings settings = testing::spreadBets(TradeDirection::LongAndShort);
        change(settings);
        return settings;
    };
    // The margin and bet limits hold for spread bets only: with spreadBet off, zeros pass. The
    // texts are split after \xA3 because a following digit would be read as part of the hex
    // escape.
    const struct {
        BacktestSettings settings;
        std::optional<std::string> error;
    } cases[] = {
        {with([](BacktestSettings&) {}), std::nullopt},
        {with([](BacktestSettings& s) { s.imr = 0; }),
         "The initial margin requirement (IMR) must be at least \xA3"
         "1."},
        {with([](BacktestSettings& s) { s.imr = -250; }),
         "The initial margin requirement (IMR) must be at least \xA3"
         "1."},
        {with([](BacktestSettings& s) { s.maxBet = 0; }), "The maximum bet must be at least \xA3"
                                                          "1 a point."},
        {with([](BacktestSettings& s) { s.spreadBet = false, s.imr = 0, s.maxBet = 0; }),
         std::nullopt},
        {with([](BacktestSettings& s) {
             s.averages = {5, 5, true};
         }),
         "The two average lengths must differ, the first being the shorter."},
        {with([](BacktestSettings& s) { s.months = 37; }),
         "The backtest period must be from 1 to 36 months."},
    };
    for (const auto& c : cases) {
        const Result<void> check = checkBacktestSettings(c.settings);
        EXPECT_EQ(check.has_value(), !c.error);
        EXPECT_EQ(check.error(), c.error.value_or(""));
        const PriceStore store = smallMarket();
        if (c.error) {
            // Whatever the check refuses must also stop the run itself, by an exception rather
            // than by an empty report.
            EXPECT_THROW(backtestAllShares(store, {}, c.settings, false), std::invalid_argument);
        }
    }
}

} // namespace
} // namespace sv
