// The results pane's texts: the settings line, the trade report and the all-shares summary.
#include "backtest/backtest_report.h"
#include "store/packed.h"
#include "support/backtest_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::seriesOf;
using testing::spreadBets;
using Lines = std::vector<std::string>;

// Day d is d + 1 January 2024.
std::vector<PackedDate> januaryDays(int count) {
    // The count must not exceed 31, as d + 1 is used directly as the day of the month.
    std::vector<PackedDate> dates;
    for (int d = 0; d < count; ++d)
        dates.push_back(packDate(d + 1, 1, 24));
    return dates;
}

// The name is padded with spaces here, while the expected lines hold it trimmed, as "ACME".
const ReportSubject acme = shareReportSubject("ACME     ");

// Each pair is a price and its average. A trade opens at the price of the day that crosses above
// the average and closes at that of the day that falls below. In the first case day 2 buys at 100
// and day 5 sells at 90, so the profit is 90 / 100 - 1 = -10%, held for 3 market days. Share
// reports give the biggest loss without a sign; spread bet reports keep the minus.
TEST(TradeReport, WritesEachTradeAndTheSummary) {
    // The stake follows the funds, which begin at the margin requirement of £250. A gain of 40
    // points at £1 makes £290, so the next stake is 290 / 250 = £1.16 and its 50 points bring £58.
    // The estimated profit is the total winnings over the margin: 98 / 250 = 39.20%.
    const BacktestSettings longBets = spreadBets(TradeDirection::LongOnly);
    // In the margin call case the fall from 600 to 100 loses £500 and leaves the funds at -£250. A
    // call of £500 brings them back to £250, so the next stake is £1 again. The call does not
    // count as winnings: -500 + 10 = -490, and -490 / 250 = -196%. The last case never crosses its
    // average, so one sentence takes the place of the whole summary.
    const struct {
        const char* name;
        GraphSeries series;
        BacktestSettings settings;
        Lines lines;
    } cases[] = {
        {"a losing share trade",
         seriesOf({{90, 95}, {90, 95}, {100, 95}, {110, 95}, {120, 95}, {90, 95}}),
         {},
         {"Trading \"ACME\" over the last 36 months, using single 5-day simple moving average.", "",
          "Trades executed (period held & profit):", "", "3/1/24 - 6/1/24: -10.00%", "",
          "Number of trades: 1 (0% winning)", "Total profit: -10.00%",
          "Average profit per trade: -10.00%", "Biggest win: 0.00%", "Biggest loss: 10.00%",
          "Longest time held: 3 market days", "Shortest time held: 3 market days",
          reportSeparator()}},
        {"a winning share trade of 1.2",
         seriesOf({{90, 95}, {90, 95}, {100, 95}, {120, 130}}),
         {},
         {"Trading \"ACME\" over the last 36 months, using single 5-day simple moving average.", "",
          "Trades executed (period held & profit):", "", "3/1/24 - 4/1/24: 20.00%", "",
          "Number of trades: 1 (100% winning)", "Total profit: 20.00%",
          "Average profit per trade: 20.00%", "Biggest win: 20.00%", "Biggest loss: 0.00%",
          "Longest time held: 1 market day", "Shortest time held: 1 market day",
          reportSeparator()}},
        {"spread bets: the stake grows with the winnings",
         seriesOf({{50, 60}, {50, 60}, {100, 99}, {140, 141}, {100, 99}, {150, 151}}),
         longBets,
         {"Spread betting, long only, \"ACME\" over the last 36 months, using single 5-day simple "
          "moving average.",
          "", "Trades executed (period held & profit):", "",
          "3/1/24 - 4/1/24: 40.00 (\xA3"
          "1.00/pt)",
          "5/1/24 - 6/1/24: 58.00 (\xA3"
          "1.16/pt)",
          "", "Number of trades: 2 (100% winning)",
          "Total winnings: \xA3"
          "98.00",
          "Margin call total: \xA3"
          "0.00",
          "Estimated profit: 39.20%", "Biggest win: 58.00", "Biggest loss: 0.00",
          "Longest time held: 1 market day", "Shortest time held: 1 market day",
          reportSeparator()}},
        {"spread bets: a margin call, and a trade held longer",
         seriesOf({{50, 60}, {50, 60}, {600, 599}, {100, 101}, {100, 99}, {101, 99}, {110, 111}}),
         longBets,
         {"Spread betting, long only, \"ACME\" over the last 36 months, using single 5-day simple "
          "moving average.",
          "", "Trades executed (period held & profit):", "",
          "3/1/24 - 4/1/24: -500.00 (\xA3"
          "1.00/pt)",
          "5/1/24 - 7/1/24: 10.00 (\xA3"
          "1.00/pt)",
          "", "Number of trades: 2 (50% winning)", "Total winnings: \xA3-490.00",
          "Margin call total: \xA3"
          "500.00",
          "Estimated profit: -196.00%", "Biggest win: 10.00", "Biggest loss: -500.00",
          "Longest time held: 2 market days", "Shortest time held: 1 market day",
          reportSeparator()}},
        {"no trade",
         seriesOf({{90, 95}, {90, 95}, {91, 95}}),
         {},
         {"Trading \"ACME\" over the last 36 months, using single 5-day simple moving average.", "",
          "Trades executed (period held & profit):", "", "No trades possible.", reportSeparator()}},
    };
    for (const auto& c : cases) {
        // One date for each day of the series, since the report finds a trade's dates by its day
        // numbers.
        const std::vector<PackedDate> dates = januaryDays(static_cast<int>(c.series.size()));
        // The run starts at day 1, so a crossing on day 2 has a day before it inside the run to
        // compare with.
        const BacktestResult result = getResults(c.series, dates, 1, c.settings);
        EXPECT_EQ(backtestReport(result, c.settings, acme), c.lines) << c.name;
    }
}

// Fixes the width once for the tests that write the 67 dashes out themselves.
TEST(TradeReport, SeparatorIs67Dashes) {
    EXPECT_EQ(reportSeparator(), std::string(67, '-'));
}

// A days1 of 1 stands for a single average, as a 1-day average is the price itself; the settings
// line then names days2 alone. The flags buy and sell add the conditions that both averages must
// be rising or falling.
BacktestSettings settingsWith(int days1, int days2, bool simple, bool buy, bool sell) {
    BacktestSettings settings;
    settings.averages = {days1, days2, simple};
    settings.buyParallel = buy;
    settings.sellParallel = sell;
    return settings;
}

// Checks how the line is put together from the kind of trading, the subject, the period, the
// averages and the optional conditions.
TEST(SettingsLine, NamesTheSubjectAndTheSettings) {
    const BacktestSettings defaults;
    // A threshold of 50p goes with each scope, yet the line for all shares must leave it out,
    // since it has no bearing there.
    const auto scope = [](ShareScope s) { return scopeReportSubject({s, 50}); };
    BacktestSettings twelveMonths = settingsWith(10, 30, false, true, true);
    twelveMonths.months = 12;
    // The scope NotPennyNow is written as "not penny". A Yahoo subject gives its own count of
    // market days in place of the months, so the months setting does not appear in that line.
    const struct {
        BacktestSettings settings;
        ReportSubject subject;
        const char* line;
    } cases[] = {
        {defaults, scope(ShareScope::AllShares),
         "Trading all shares over the last 36 months, using single 5-day simple moving average."},
        {defaults, scope(ShareScope::AlwaysPenny),
         "Trading \"always penny\" shares (threshold of 50p) over the last 36 months, using single "
         "5-day simple moving average."},
        {defaults, scope(ShareScope::NowPenny),
         "Trading \"now penny\" shares (threshold of 50p) over the last 36 months, using single "
         "5-day simple moving average."},
        {defaults, scope(ShareScope::NeverPenny),
         "Trading \"never penny\" shares (threshold of 50p) over the last 36 months, using single "
         "5-day simple moving average."},
        {defaults, scope(ShareScope::WasPenny),
         "Trading \"was penny\" shares (threshold of 50p) over the last 36 months, using single "
         "5-day simple moving average."},
        {defaults, scopeReportSubject({ShareScope::NotPennyNow, 120}),
         "Trading \"not penny\" shares (threshold of 120p) over the last 36 months, using single "
         "5-day simple moving average."},
        {twelveMonths, acme,
         "Trading \"ACME\" over the last 12 months, using 10-day and 30-day exponential moving "
         "averages, buying only when both averages rising, selling only when both averages "
         "falling."},
        {settingsWith(1, 20, false, false, true), acme,
         "Trading \"ACME\" over the last 36 months, using single 20-day exponential moving "
         "average, "
         "selling only when both averages falling."},
        {settingsWith(2, 3, true, true, false), acme,
         "Trading \"ACME\" over the last 36 months, using 2-day and 3-day simple moving averages, "
         "buying only when both averages rising."},
        {spreadBets(TradeDirection::LongAndShort), yahooReportSubject(3, "three.csv"),
         "Spread betting, long & short, 3 market days with yahoo data from file three.csv, using "
         "single 5-day simple moving average."},
        {spreadBets(TradeDirection::ShortOnly), scope(ShareScope::AllShares),
         "Spread betting, short only, all shares over the last 36 months, using single 5-day "
         "simple moving average."},
    };
    // The settings line is followed by an empty line, which parts it from whatever the caller
    // appends next.
    for (const auto& c : cases)
        EXPECT_EQ(outputBacktestSettings(c.settings, c.subject), (Lines{c.line, ""})) << c.line;
}

TEST(AllSharesSummary, AveragesTheProfitsOfTheSharesThatTraded) {
    AllSharesCounters traded;
    // Each outcome is a percentage and a number of trades. The last one, 25% with 0 trades, must
    // be left out altogether: the trades are 3 + 2 + 1 = 6, the percentages sum to 5 and three
    // shares count. Had it been included, the average would be 30 / 4 instead of 5 / 3.
    for (const SimulationOutcome outcome : {SimulationOutcome{10, 3}, SimulationOutcome{-5, 2},
                                            SimulationOutcome{0, 1}, SimulationOutcome{25, 0}})
        countShare(traded, outcome);
    // With no share traded both the average and the proportion must read 0 instead of dividing by
    // zero. The counters written as {2, 2, 0, -5} end with the number of shares that gained and
    // the summed percentages, so -5 / 2 = -2.5 tests the rounding of a half. Break-even shares do
    // not count as gaining.
    const struct {
        const char* name;
        AllSharesCounters counters;
        bool cancelled;
        Lines lines;
    } cases[] = {
        {"10, -5 and 0 average 2% (5 / 3), one share in three gained",
         traded,
         false,
         {"Number of trades: 6", "Total profit: 2%", "Number of different shares traded: 3",
          "Proportion of shares giving a profit: 33.33%", reportSeparator()}},
        {"no share traded",
         {},
         false,
         {"Number of trades: 0", "Total profit: 0%", "Number of different shares traded: 0",
          "Proportion of shares giving a profit: 0.00%", reportSeparator()}},
        {"-5 / 2 rounds to the even -2",
         {2, 2, 0, -5},
         false,
         {"Number of trades: 2", "Total profit: -2%", "Number of different shares traded: 2",
          "Proportion of shares giving a profit: 0.00%", reportSeparator()}},
        {"a cancelled run says so",
         traded,
         true,
         {"Number of trades: 6", "Total profit: 2%", "Number of different shares traded: 3",
          "Proportion of shares giving a profit: 33.33%", "Backtest cancelled after 4 of 9 shares.",
          reportSeparator()}},
    };
    // The 4 of 9 shares are passed in each case, but only the cancelled one may print them, just
    // above the separator.
    for (const auto& c : cases)
        EXPECT_EQ(allSharesSummary(c.counters, c.cancelled, 4, 9), c.lines) << c.name;
}

} // namespace
} // namespace sv
