#include "search_plan.h"

#include "analysis/average_run.h"
#include "backtest/simulator.h"
#include "crossover_masks.h"
#include "parallel_rows.h"
#include "store/packed.h"

#include <algorithm>
#include <utility>

namespace sv {

namespace {

constexpr int LongestFirst = 198;
constexpr int LongestSecond = 199;

int wordsFor(int days) {
    return (days + DaysPerWord - 1) / DaysPerWord;
}

// An average line the plan needs: its length and seed day.
struct AverageKey {
    int n = 0;
    int seedDay = 0;
};

// Hands out one line per distinct average; the price is line 0.
class LineIndex {
  public:
    explicit LineIndex(int longest) : byLength_(std::size_t(longest + 1)) {}

    int lineOf(int n, int seedDay) {
        auto& seen = byLength_[std::size_t(n)];
        for (const auto& [day, line] : seen)
            if (day == seedDay) return line;
        keys_.push_back({n, seedDay});
        const int line = static_cast<int>(keys_.size()); // after the price
        seen.emplace_back(seedDay, line);
        return line;
    }
    const std::vector<AverageKey>& keys() const { return keys_; }

  private:
    std::vector<std::vector<std::pair<int, int>>> byLength_; // by n: (seed day, line)
    std::vector<AverageKey> keys_;
};

SearchPlan emptyPlan(const SearchBounds& bounds, int length) {
    SearchPlan plan;
    plan.bounds = bounds;
    plan.length = length;
    plan.words = wordsFor(length);
    const auto seconds = std::size_t(bounds.maxSecond + 1);
    plan.slowLine.assign(seconds, SearchPlan::NoLine);
    plan.startDay.assign(seconds, length);
    plan.fastLine.assign(std::size_t(std::max(bounds.maxFirst + 1, 0)) * seconds,
                         SearchPlan::NoLine);
    plan.lines.emplace_back(plan.words);
    return plan;
}

// Computes every average line of the keys from the price line. The rises and falls of the
// lines are read only by the rule's parallel conditions, so they are marked only for them.
void computeAverages(SearchPlan& plan, const std::vector<AverageKey>& keys,
                     const BacktestSettings& settings, bool quarterPence, PlanCores cores) {
    const bool simple = settings.averages.simpleAverages;
    const bool directions = settings.buyParallel || settings.sellParallel;
    for (std::size_t i = 0; i < keys.size(); ++i)
        plan.lines.emplace_back(plan.words);
    const float* price = plan.lines[0].days();
    const auto compute = [&](int i) {
        SearchLine& line = plan.lines[std::size_t(i + 1)];
        float* out = line.days();
        const AverageKey key = keys[std::size_t(i)];
        runAverage([price](int d) { return price[d]; }, [out](int d) -> float& { return out[d]; },
                   key.n, key.seedDay, plan.length, simple, quarterPence);
        if (directions) line.markDirections(plan.words);
        return true;
    };
    const int count = static_cast<int>(keys.size());
    if (cores == PlanCores::Every)
        parallelRows(count, compute);
    else
        for (int i = 0; i < count; ++i)
            compute(i);
    if (directions) plan.lines[0].markDirections(plan.words);
}

// The first `days` stored prices as every graph of the share shows them from its first price
// on: a day without a price repeats the last one.
void fillStoredPrices(float* price, SeriesSource source, int days) {
    if (source.average) {
        std::copy_n(source.average->begin(), days, price);
        return;
    }
    float last = 0;
    for (int d = 0; d < days; ++d) {
        const PackedPrice cell = (*source.prices)[std::size_t(d)];
        if (cell != 0) last = unpackPrice(cell);
        price[d] = last;
    }
}

} // namespace

SearchLine::SearchLine(int words)
    : rising(std::size_t(words)), falling(std::size_t(words)),
      values_(std::size_t(words) * DaysPerWord + 1, 0.0f) {}

void SearchLine::markDirections(int words) {
    compareAtLeastAtMost(days(), days() - 1, 0, words, rising.data(), falling.data());
}

SearchPlan storedSearchPlan(SeriesSource source, const BacktestSettings& settings, int endDay,
                            PlanCores cores) {
    const bool simple = settings.averages.simpleAverages;
    SearchPlan plan = emptyPlan({LongestFirst, LongestSecond, LongestSecond, LongestSecond},
                                std::clamp(endDay, 0, DayCount));
    fillStoredPrices(plan.lines[0].days(), source, plan.length);
    LineIndex index(LongestSecond);
    // The days of the graph depend on the second length alone (how far before the window a
    // simple average reaches); each first length's average on those days then has one seed.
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
    computeAverages(plan, index.keys(), settings, source.prices != nullptr, cores);
    return plan;
}

SearchPlan yahooSearchPlan(std::span<const GraphPoint> series, const BacktestSettings& settings) {
    const int days = static_cast<int>(series.size());
    // A file of N days tries first lengths up to N - 1 and second lengths up to N; its map
    // draws them all, or the whole square from 199 days on.
    const SearchBounds bounds{std::min(LongestFirst, days - 1), std::min(LongestSecond, days),
                              days < LongestSecond ? days - 1 : LongestSecond,
                              days < LongestSecond ? days : LongestSecond};
    SearchPlan plan = emptyPlan(bounds, days);
    float* price = plan.lines[0].days();
    for (int d = 0; d < days; ++d)
        price[d] = series[std::size_t(d)].price;
    LineIndex index(std::max(bounds.maxSecond, 0));
    // Every average is seeded on its own n-th entry, whatever the other length; the rule
    // starts on the second length's entry, so a second length of N trades nothing.
    for (int b = 2; b <= bounds.maxSecond && b < days; ++b) {
        plan.startDay[std::size_t(b)] = b;
        plan.slowLine[std::size_t(b)] = index.lineOf(b, b - 1);
        for (int a = 1; a < b && a <= bounds.maxFirst; ++a)
            plan.fastLine[std::size_t(a * (bounds.maxSecond + 1) + b)] =
                a == 1 ? 0 : index.lineOf(a, a - 1);
    }
    computeAverages(plan, index.keys(), settings, false, PlanCores::Every);
    return plan;
}

} // namespace sv
