#include "trade_book.h"

#include <climits>
#include <cmath>

namespace sv {

namespace {

using Extended = long double;

// Returns the value rounded to the nearest whole number, halves to even, held within int.
// rint rounds as nearbyint does in the default rounding mode; it may also raise the inexact
// flag, which nothing reads, and so it spares the saving and restoring of the floating-point
// environment that made nearbyint the slowest step of the search over every pair.
int roundedPercent(Extended value) {
    if (std::isnan(value)) return 0;
    const Extended whole = std::rint(value);
    if (whole >= Extended(INT_MAX)) return INT_MAX;
    if (whole <= Extended(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

} // namespace

TradeBook::TradeBook(const BacktestSettings& settings, int length, Keep keep)
    : settings_(settings), report_(keep == Keep::Report) {
    const float start = settings.spreadBet ? 0.0f : 1.0f;
    summary_.total = start;
    summary_.biggestWin = start;
    summary_.biggestLoss = start;
    summary_.shortest = length;
}

Trade TradeBook::settle(float entryPrice, float exitPrice, int entry, int exit,
                        bool shortPosition) {
    Trade trade;
    trade.entryDay = entry;
    trade.exitDay = exit;
    trade.shortPosition = shortPosition;
    if (report_) {
        const int held = exit - entry;
        if (held > summary_.longest) summary_.longest = held;
        if (held < summary_.shortest) summary_.shortest = held;
    }
    const float pe = entryPrice;
    const float pd = exitPrice;
    bool win;
    if (settings_.spreadBet) {
        trade.stake = stake();
        const Extended points = shortPosition ? Extended(pe) - pd : Extended(pd) - pe;
        trade.profit = static_cast<float>(points * trade.stake);
        win = trade.profit > 0;
        record(win, trade.profit);
        summary_.total = summary_.total + double(trade.profit);
    } else {
        // The float quotient is the long double one rounded to float: a quotient of floats
        // rounded to 64 bits and then to 24 is the correctly rounded one (64 >= 2 * 24 + 2).
        trade.ratio = pd / pe;
        win = trade.ratio > 1;
        record(win, trade.ratio);
        summary_.total = summary_.total * double(trade.ratio);
    }
    return trade;
}

TradeSummary TradeBook::finish() {
    const Extended total = summary_.total;
    summary_.percent = settings_.spreadBet
                           ? roundedPercent((total - summary_.marginCalls) / settings_.imr * 100)
                           : roundedPercent((total - 1) * 100);
    return summary_;
}

// £1 a point plus £1 a point for every IMR won so far, capped at the maximum bet; a stake
// below £1 is brought back to £1 by a margin call, which the winnings do not see.
float TradeBook::stake() {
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

void TradeBook::record(bool win, float result) {
    ++summary_.trades;
    if (!report_) return;
    if (win) {
        ++summary_.wins;
        if (result > summary_.biggestWin) summary_.biggestWin = result;
    } else if (result < summary_.biggestLoss) {
        summary_.biggestLoss = result;
    }
}

} // namespace sv
