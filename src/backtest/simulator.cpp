#include "simulator.h"

#include <climits>
#include <cmath>

namespace sv {

namespace {

using Extended = long double;

// Returns the value rounded to the nearest whole number, halves to even, held within int.
int roundedPercent(Extended value) {
    if (std::isnan(value)) return 0;
    const Extended whole = std::nearbyint(value);
    if (whole >= Extended(INT_MAX)) return INT_MAX;
    if (whole <= Extended(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

// The two lines the rule compares on each day.
struct Lines {
    std::span<const GraphPoint> series;
    bool priceIsFast; // averageDays1 = 1: the price against the one average in average1

    float fast(int d) const {
        const GraphPoint& p = series[static_cast<std::size_t>(d)];
        return priceIsFast ? p.price : p.average1;
    }
    float slow(int d) const {
        const GraphPoint& p = series[static_cast<std::size_t>(d)];
        return priceIsFast ? p.average1 : p.average2;
    }
    float price(int d) const { return series[static_cast<std::size_t>(d)].price; }
};

// Settles trades and keeps the totals. Each stake, margin call and profit is evaluated in
// long double and rounded to float once; the total takes one double operation per trade.
class TradeBook {
  public:
    TradeBook(const BacktestSettings& settings, int length) : settings_(settings) {
        const float start = settings.spreadBet ? 0.0f : 1.0f;
        summary_.total = start;
        summary_.biggestWin = start;
        summary_.biggestLoss = start;
        summary_.shortest = length;
    }

    Trade settle(const Lines& lines, int entry, int exit, bool shortPosition) {
        Trade trade;
        trade.entryDay = entry;
        trade.exitDay = exit;
        trade.shortPosition = shortPosition;
        const int held = exit - entry;
        if (held > summary_.longest) summary_.longest = held;
        if (held < summary_.shortest) summary_.shortest = held;
        const float pe = lines.price(entry);
        const float pd = lines.price(exit);
        bool win;
        if (settings_.spreadBet) {
            trade.stake = stake();
            const Extended points = shortPosition ? Extended(pe) - pd : Extended(pd) - pe;
            trade.profit = static_cast<float>(points * trade.stake);
            win = trade.profit > 0;
            record(win, trade.profit);
            summary_.total = summary_.total + double(trade.profit);
        } else {
            trade.ratio = static_cast<float>(Extended(pd) / pe);
            win = trade.ratio > 1;
            record(win, trade.ratio);
            summary_.total = summary_.total * double(trade.ratio);
        }
        return trade;
    }

    TradeSummary finish() {
        const Extended total = summary_.total;
        summary_.percent =
            settings_.spreadBet
                ? roundedPercent((total - summary_.marginCalls) / settings_.imr * 100)
                : roundedPercent((total - 1) * 100);
        return summary_;
    }

  private:
    // £1 a point plus £1 a point for every IMR won so far, capped at the maximum bet; a
    // stake below £1 is brought back to £1 by a margin call, which the winnings do not see.
    float stake() {
        const Extended imr = settings_.imr;
        float stake = static_cast<float>(Extended(summary_.total) / imr + 1);
        if (stake > float(settings_.maxBet)) return float(settings_.maxBet);
        if (stake < 1) {
            summary_.marginCalls =
                static_cast<float>(Extended(summary_.marginCalls) + (1 - Extended(stake)) * imr);
            stake = 1;
        }
        return stake;
    }

    void record(bool win, float result) {
        ++summary_.trades;
        if (win) {
            ++summary_.wins;
            if (result > summary_.biggestWin) summary_.biggestWin = result;
        } else if (result < summary_.biggestLoss) {
            summary_.biggestLoss = result;
        }
    }

    const BacktestSettings& settings_;
    TradeSummary summary_;
};

// Walks the days after the start day and hands every settled trade to onTrade.
template <class OnTrade>
TradeSummary walkTrades(std::span<const GraphPoint> series, int startDay,
                        const BacktestSettings& settings, OnTrade&& onTrade) {
    const int length = static_cast<int>(series.size());
    TradeBook book(settings, length);
    if (startDay < 0 || startDay >= length) return book.finish();
    const Lines lines{series, settings.averages.averageDays1 <= 1};
    const bool longs = longAllowed(settings);
    const bool shorts = shortAllowed(settings);
    bool above = lines.fast(startDay) > lines.slow(startDay);
    int entry = 0; // 0: nothing opened yet; never reset, as signals alternate
    for (int d = startDay + 1; d < length; ++d) {
        const float fast = lines.fast(d);
        const float slow = lines.slow(d);
        if (above) {
            const bool sell =
                fast < slow && (!settings.sellParallel ||
                                (fast <= lines.fast(d - 1) && slow <= lines.slow(d - 1)));
            if (!sell) continue;
            above = false;
            // An entry price of 0 or less is never settled: the ratio would divide by it.
            if (entry > 0 && lines.price(entry) > 0 && longs)
                onTrade(book.settle(lines, entry, d, false));
            if (shorts) entry = d;
        } else {
            const bool buy =
                fast > slow &&
                (!settings.buyParallel || (fast >= lines.fast(d - 1) && slow >= lines.slow(d - 1)));
            if (!buy) continue;
            above = true;
            if (entry > 0 && lines.price(entry) > 0 && shorts)
                onTrade(book.settle(lines, entry, d, true));
            if (longs) entry = d;
        }
    }
    return book.finish();
}

} // namespace

int storedStartDay(const GraphModel& model) {
    const int day = firstAverageDay(model, model.averages.averageDays2);
    return day == 0 ? 1 : day;
}

int yahooStartDay(const BacktestSettings& settings) {
    return settings.averages.averageDays2;
}

BacktestResult getResults(std::span<const GraphPoint> series, std::span<const PackedDate> dates,
                          int startDay, const BacktestSettings& settings) {
    const auto dateOf = [&](int day) {
        const auto d = static_cast<std::size_t>(day);
        return d < dates.size() ? dates[d] : PackedDate{0};
    };
    BacktestResult result;
    result.summary = walkTrades(series, startDay, settings, [&](Trade trade) {
        trade.entryDate = dateOf(trade.entryDay);
        trade.exitDate = dateOf(trade.exitDay);
        result.trades.push_back(trade);
    });
    return result;
}

SimulationOutcome simulateProfit(std::span<const GraphPoint> series, int startDay,
                                 const BacktestSettings& settings) {
    const TradeSummary summary = walkTrades(series, startDay, settings, [](const Trade&) {});
    return {summary.percent, summary.trades};
}

} // namespace sv
