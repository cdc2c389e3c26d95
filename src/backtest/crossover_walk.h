#pragma once

#include "trade_book.h"

namespace sv {

// The crossover rule over the signals of one series, however they are found. Signals gives:
//   int length() const               the days of the series;
//   bool above(int day) const        the fast line stands above the slow one on the day;
//   int nextSell(int from) const     the first day from `from` on with a sell signal (the fast
//                                    line below the slow one, and both falling or flat when
//                                    selling waits for that), or length() when none comes;
//   int nextBuy(int from) const      the same for a buy signal;
//   float price(int day) const       the price a trade is settled at.
// Signals alternate: a buy is looked for only after a sell and the other way round. Each
// settled trade is handed to onTrade; keep says what the totals are kept for.
template <class Signals, class OnTrade>
TradeSummary walkCrossovers(const Signals& signals, int startDay, const BacktestSettings& settings,
                            TradeBook::Keep keep, OnTrade&& onTrade) {
    const int length = signals.length();
    TradeBook book(settings, length, keep);
    if (startDay < 0 || startDay >= length) return book.finish();
    const bool longs = longAllowed(settings);
    const bool shorts = shortAllowed(settings);
    bool above = signals.above(startDay);
    int entry = 0; // 0: nothing opened yet; never reset, as signals alternate
    for (int d = startDay + 1;; ++d) {
        d = above ? signals.nextSell(d) : signals.nextBuy(d);
        if (d >= length) break;
        // An entry price of 0 or less is never settled: the ratio would divide by it.
        const bool settles = entry > 0 && signals.price(entry) > 0;
        if (above) {
            above = false;
            if (settles && longs)
                onTrade(book.settle(signals.price(entry), signals.price(d), entry, d, false));
            if (shorts) entry = d;
        } else {
            above = true;
            if (settles && shorts)
                onTrade(book.settle(signals.price(entry), signals.price(d), entry, d, true));
            if (longs) entry = d;
        }
    }
    return book.finish();
}

} // namespace sv
