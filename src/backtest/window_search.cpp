#include "window_search.h"

#include "chart/average_run.h"
#include "crossover_masks.h"
#include "crossover_walk.h"
#include "profit_search.h"
#include "simulator.h"
#include "store/packed.h"

#include <algorithm>
#include <utility>

namespace sv {

namespace {

constexpr int LongestFirst = 198;
constexpr int LongestSecond = 199;

// One average line of the plan: its length and the day it is seeded on. Across all pairs a
// series sees few distinct seed days, so each line is computed once.
struct LineKey {
    int n = 0;
    int seedDay = 0;
};

class LineIndex {
public:
    LineIndex() : byLength_(std::size_t(LongestSecond + 1)) {}

    int lineOf(int n, int seedDay) {
        auto& seen = byLength_[std::size_t(n)];
        for (const auto& [day, line] : seen)
            if (day == seedDay) return line;
        keys_.push_back({n, seedDay});
        const int line = static_cast<int>(keys_.size()); // line 0 is the price
        seen.emplace_back(seedDay, line);
        return line;
    }
    const std::vector<LineKey>& keys() const { return keys_; }

private:
    std::vector<std::vector<std::pair<int, int>>> byLength_; // by n: (seed day, line)
    std::vector<LineKey> keys_;
};

// The stored prices as the graph holds them from the source's first price on: a day without
// a price repeats the last one.
void fillPrices(float* price, SeriesSource source, int days) {
    float last = 0;
    for (int d = 0; d < days; ++d) {
        const auto i = std::size_t(d);
        if (source.average) {
            price[d] = (*source.average)[i];
            continue;
        }
        if ((*source.prices)[i] != 0) last = unpackPrice((*source.prices)[i]);
        price[d] = last;
    }
}

// The signals of one pair of lines, found a word of 64 days at a time (see walkCrossovers).
class MaskSignals {
public:
    MaskSignals(const SearchPlan& plan, const SearchLine& fast, const SearchLine& slow,
                int startDay, const BacktestSettings& settings, std::uint64_t* buy,
                std::uint64_t* sell)
        : length_(plan.length), fast_(fast.days()), slow_(slow.days()),
          price_(plan.lines[0].days()), buy_(buy), sell_(sell) {
        const int first = startDay / DaysPerWord;
        compareGreaterLess(fast_, slow_, first, plan.words, buy_, sell_);
        if (!settings.buyParallel && !settings.sellParallel) return;
        for (int w = first; w < plan.words; ++w) {
            const auto i = std::size_t(w);
            if (settings.buyParallel) buy_[w] &= fast.rising[i] & slow.rising[i];
            if (settings.sellParallel) sell_[w] &= fast.falling[i] & slow.falling[i];
        }
    }

    int length() const { return length_; }
    bool above(int d) const { return fast_[d] > slow_[d]; }
    int nextSell(int from) const { return nextDay(sell_, from, length_); }
    int nextBuy(int from) const { return nextDay(buy_, from, length_); }
    float price(int d) const { return price_[d]; }

private:
    int length_;
    const float* fast_;
    const float* slow_;
    const float* price_;
    std::uint64_t* buy_;
    std::uint64_t* sell_;
};

} // namespace

SearchPlan windowSearchPlan(SeriesSource source, const BacktestSettings& settings, int endDay) {
    const bool simple = settings.averages.simpleAverages;
    SearchPlan plan;
    plan.bounds = {LongestFirst, LongestSecond, LongestSecond, LongestSecond};
    plan.length = std::clamp(endDay, 0, DayCount);
    plan.words = (plan.length + DaysPerWord - 1) / DaysPerWord;
    plan.slowLine.assign(LongestSecond + 1, SearchPlan::NoLine);
    plan.startDay.assign(LongestSecond + 1, plan.length);
    plan.fastLine.assign(std::size_t(LongestFirst + 1) * (LongestSecond + 1), SearchPlan::NoLine);
    plan.lines.emplace_back(plan.words);
    fillPrices(plan.lines[0].days(), source, plan.length);
    // The graph's days depend on the second length alone; each average on them has one seed.
    LineIndex index;
    GraphModel days;
    for (int b = 2; b <= LongestSecond; ++b) {
        setSeriesDays(days, source, {1, b, simple}, settings.months);
        const int start = storedStartDay(days);
        if (days.empty || start >= plan.length) continue;
        const auto seedOf = [&](int n) {
            return averageSeedDay(n, simple, days.graphStart, days.firstSeriesDay);
        };
        plan.startDay[std::size_t(b)] = start;
        plan.slowLine[std::size_t(b)] = index.lineOf(b, seedOf(b));
        for (int a = 1; a < b && a <= LongestFirst; ++a)
            plan.fastLine[std::size_t(a * (LongestSecond + 1) + b)] =
                a == 1 ? 0 : index.lineOf(a, seedOf(a));
    }
    const float* price = plan.lines[0].days();
    for (const LineKey& key : index.keys()) {
        SearchLine& line = plan.lines.emplace_back(plan.words);
        float* out = line.days();
        runAverage([price](int d) { return price[d]; }, [out](int d) -> float& { return out[d]; },
                   key.n, key.seedDay, plan.length, simple, source.prices != nullptr);
        if (settings.buyParallel || settings.sellParallel) line.markDirections(plan.words);
    }
    if (settings.buyParallel || settings.sellParallel) plan.lines[0].markDirections(plan.words);
    return plan;
}

BestPair PairSearcher::search(const SearchPlan& plan, const BacktestSettings& settings) {
    const bool perTrade = settings.type == BacktestType::OptimiseAverageProfit;
    buy_.resize(std::size_t(plan.words));
    sell_.resize(std::size_t(plan.words));
    BestPair best;
    for (int a = plan.bounds.maxFirst; a >= 1; --a) {
        for (int b = plan.bounds.maxSecond; b > a; --b) {
            const int start = plan.startDay[std::size_t(b)];
            if (start >= plan.length) continue;
            const SearchLine& fast = plan.lines[std::size_t(plan.fastOf(a, b))];
            const SearchLine& slow = plan.lines[std::size_t(plan.slowLine[std::size_t(b)])];
            const MaskSignals signals(plan, fast, slow, start, settings, buy_.data(),
                                      sell_.data());
            const TradeSummary summary = walkCrossovers(
                signals, start, settings, TradeBook::Keep::ProfitOnly, [](const Trade&) {});
            const int value = searchValue({summary.percent, summary.trades}, perTrade);
            if (value > best.value) best = {a, b, value, summary.trades};
        }
    }
    return best;
}

} // namespace sv
