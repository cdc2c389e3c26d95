/*
 * Trades the crossover rule over a graph series. DaySignals tells the shared walk how the lines
 * stand on a day and where the next buy or sell day lies, and walkCrossovers passes on settled
 * trades and returns the totals. getResults dates and keeps the trades while simulateProfit drops
 * them, so both follow the same rule.
 */
#include "simulator.h"

#include "crossover_walk.h"

namespace sv {

namespace {

// The lines of a graph series compared day by day.
class DaySignals {
  public:
    DaySignals(std::span<const GraphPoint> series, const BacktestSettings& settings)
        : series_(series), settings_(settings), priceIsFast_(settings.averages.averageDays1 <= 1) {}

    int length() const { return static_cast<int>(series_.size()); }
    bool above(int d) const { return fast(d) > slow(d); }
    float price(int d) const { return at(d).price; }

    // Returns the first day at or after `from` with the fast line strictly below the slow one, or
    // length() if there is none; equal lines give no signal. With sellParallel both lines must
    // also fall or hold, which reads day d - 1, so `from` must then be at least 1. Fast 100 to 99
    // with slow 101 to 102 is passed over, because the slow line rose.
    int nextSell(int from) const {
        for (int d = from; d < length(); ++d)
            if (fast(d) < slow(d) &&
                (!settings_.sellParallel || (fast(d) <= fast(d - 1) && slow(d) <= slow(d - 1))))
                return d;
        return length();
    }

    int nextBuy(int from) const {
        for (int d = from; d < length(); ++d)
            if (fast(d) > slow(d) &&
                (!settings_.buyParallel || (fast(d) >= fast(d - 1) && slow(d) >= slow(d - 1))))
                return d;
        return length();
    }

  private:
    const GraphPoint& at(int d) const { return series_[static_cast<std::size_t>(d)]; }
    // averageDays1 = 1: the price against the one average, held in average1.
    float fast(int d) const { return priceIsFast_ ? at(d).price : at(d).average1; }
    float slow(int d) const { return priceIsFast_ ? at(d).average1 : at(d).average2; }

    // The series and the settings stay the caller's and must outlive this object.
    std::span<const GraphPoint> series_;
    const BacktestSettings& settings_;
    bool priceIsFast_;
};

} // namespace

int storedStartDay(const GraphModel& model) {
    const int day = firstAverageDay(model, model.averages.averageDays2);
    // Day 0 has no day before it for the parallel conditions to read.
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
    result.summary = walkCrossovers(DaySignals(series, settings), startDay, settings,
                                    TradeBook::Keep::Report, [&](Trade trade) {
                                        trade.entryDate = dateOf(trade.entryDay);
                                        trade.exitDate = dateOf(trade.exitDay);
                                        result.trades.push_back(trade);
                                    });
    return result;
}

SimulationOutcome simulateProfit(std::span<const GraphPoint> series, int startDay,
                                 const BacktestSettings& settings) {
    // ProfitOnly leaves wins, biggest results and holding times at their start values, so they
    // must not be read from this summary.
    const TradeSummary summary = walkCrossovers(DaySignals(series, settings), startDay, settings,
                                                TradeBook::Keep::ProfitOnly, [](const Trade&) {});
    return {summary.percent, summary.trades};
}

} // namespace sv
