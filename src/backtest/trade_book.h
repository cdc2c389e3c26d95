#pragma once

#include "simulator.h"

namespace sv {

// Settles the trades of one run in order and keeps its totals. Each stake, margin call and
// profit is evaluated in long double and rounded to float once; the total takes one double
// operation per trade.
class TradeBook final {
  public:
    // What the totals are kept for: the whole report, or only the overall profit and the
    // number of trades (wins, biggest results and holding periods are then left at their
    // start values), which is all the search over every pair of lengths reads.
    enum class Keep { Report, ProfitOnly };

    // length: the days of the series, the start value of the shortest holding.
    TradeBook(const BacktestSettings& settings, int length, Keep keep = Keep::Report);

    // Settles the position opened on day entry at entryPrice and closed on day exit.
    Trade settle(float entryPrice, float exitPrice, int entry, int exit, bool shortPosition);
    // Returns the totals with the overall profit in whole percent.
    TradeSummary finish();

  private:
    float stake();
    void record(bool win, float result);

    const BacktestSettings& settings_;
    bool report_;
    TradeSummary summary_;
};

} // namespace sv
