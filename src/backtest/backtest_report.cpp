/*
 * Turns the numbers of finished backtests into the text lines of a report. A single run goes from
 * backtestReport through tradeReport, which writes the trades and then either a summary or a
 * notice that there were none. A run over many shares feeds each outcome to countShare and hands
 * the counters to allSharesSummary at the end. Ratios and totals of share trades are multiples of
 * the capital, so 1 is subtracted before they are shown as percentages, while spread bets carry
 * pounds.
 */
#include "backtest_report.h"

#include "money_text.h"
#include "store/packed.h"

#include <cmath>

namespace sv {

namespace {

using Extended = long double;

std::string tradeLine(const Trade& trade, bool spreadBet) {
    std::string line = dateText(trade.entryDate) + " - " + dateText(trade.exitDate) + ": ";
    if (spreadBet)
        return line + moneyText(trade.profit) + " (\xA3" + moneyText(trade.stake) + "/pt)";
    // A ratio of 1.25 is a gain of 0.25.
    return line + percentText(Extended(trade.ratio) - 1);
}

std::string daysHeld(const char* caption, int days) {
    return caption + std::to_string(days) + (days == 1 ? " market day" : " market days");
}

// Needs at least one trade, since both the winning share and the average divide by the count;
// tradeReport calls it only then.
void appendSummary(std::vector<std::string>& lines, const TradeSummary& s,
                   const BacktestSettings& settings) {
    // In the default rounding mode a half goes to the even neighbour: 1 win in 8 trades is 12.5
    // and shows as 12%.
    const Extended winning = std::nearbyint(Extended(s.wins) * 100 / s.trades);
    lines.push_back("");
    lines.push_back("Number of trades: " + std::to_string(s.trades) + " (" +
                    std::to_string(static_cast<long long>(winning)) + "% winning)");
    if (settings.spreadBet) {
        lines.push_back("Total winnings: \xA3" + moneyText(s.total));
        lines.push_back("Margin call total: \xA3" + moneyText(s.marginCalls));
        lines.push_back("Estimated profit: " + percentText(Extended(s.total) / settings.imr));
        lines.push_back("Biggest win: " + moneyText(s.biggestWin));
        lines.push_back("Biggest loss: " + moneyText(s.biggestLoss));
    } else {
        lines.push_back("Total profit: " + percentText(Extended(s.total) - 1));
        // The overall gain is divided evenly, not compounded: a total of 1.2 over 4 trades gives
        // 0.05 a trade.
        lines.push_back("Average profit per trade: " +
                        percentText((Extended(s.total) - 1) / s.trades));
        lines.push_back("Biggest win: " + percentText(Extended(s.biggestWin) - 1));
        // Subtracted the other way round, so that a loss shows as a positive figure: a worst ratio
        // of 0.9 gives 0.1.
        lines.push_back("Biggest loss: " + percentText(1 - Extended(s.biggestLoss)));
    }
    lines.push_back(daysHeld("Longest time held: ", s.longest));
    lines.push_back(daysHeld("Shortest time held: ", s.shortest));
}

} // namespace

const std::string& reportSeparator() {
    static const std::string separator(67, '-');
    return separator;
}

std::vector<std::string> tradeReport(const BacktestResult& result,
                                     const BacktestSettings& settings) {
    std::vector<std::string> lines = {"Trades executed (period held & profit):", ""};
    for (const Trade& trade : result.trades)
        lines.push_back(tradeLine(trade, settings.spreadBet));
    if (result.summary.trades == 0)
        lines.push_back("No trades possible.");
    else
        appendSummary(lines, result.summary, settings);
    lines.push_back(reportSeparator());
    return lines;
}

std::vector<std::string> backtestReport(const BacktestResult& result,
                                        const BacktestSettings& settings,
                                        const ReportSubject& subject) {
    std::vector<std::string> lines = outputBacktestSettings(settings, subject);
    const std::vector<std::string> trades = tradeReport(result, settings);
    lines.insert(lines.end(), trades.begin(), trades.end());
    return lines;
}

void countShare(AllSharesCounters& counters, SimulationOutcome outcome) {
    // A share without trades must not reach sharesTraded, which is the divisor of the average and
    // the proportion.
    if (outcome.trades == 0) return;
    counters.totalTrades += outcome.trades;
    ++counters.sharesTraded;
    counters.profitSum += outcome.percent;
    // A share that ends at exactly 0 percent counts as traded but not as profitable.
    if (outcome.percent > 0) ++counters.profitableShares;
}

std::vector<std::string> allSharesSummary(const AllSharesCounters& counters, bool cancelled,
                                          int sharesRun, int shareCount) {
    // With no share traded there is nothing to average: the profit and proportion show 0.
    const int traded = counters.sharesTraded;
    // Each share weighs the same however many trades it made: a sum of 45 over 3 shares gives 15.
    const Extended average =
        traded == 0 ? 0 : std::nearbyint(Extended(counters.profitSum) / traded);
    const Extended proportion = traded == 0 ? 0 : Extended(counters.profitableShares) / traded;
    std::vector<std::string> lines = {
        "Number of trades: " + std::to_string(counters.totalTrades),
        "Total profit: " + std::to_string(static_cast<long long>(average)) + "%",
        "Number of different shares traded: " + std::to_string(traded),
        "Proportion of shares giving a profit: " + percentText(proportion),
    };
    if (cancelled)
        lines.push_back("Backtest cancelled after " + std::to_string(sharesRun) + " of " +
                        std::to_string(shareCount) + " shares.");
    lines.push_back(reportSeparator());
    return lines;
}

} // namespace sv
