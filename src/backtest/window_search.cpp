#include "window_search.h"

#include "chart/average_run.h"
#include "crossover_masks.h"
#include "crossover_walk.h"
#include "profit_search.h"
#include "simulator.h"
#include "store/packed.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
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

// What a run of share purchases comes to: the growth of the capital, settled as TradeBook
// settles it (the float ratio of the prices, then one double product per trade, in order).
struct Growth {
    double total = 1;
    int trades = 0;
};

// The crossover rule of walkCrossovers for share purchases alone (long positions only),
// keeping nothing but the growth, so that most pairs are done without a trade book.
Growth shareGrowth(const MaskSignals& signals, int startDay) {
    const int length = signals.length();
    Growth growth;
    bool above = signals.above(startDay);
    int entry = 0;
    for (int d = startDay + 1;; ++d) {
        d = above ? signals.nextSell(d) : signals.nextBuy(d);
        if (d >= length) return growth;
        above = !above;
        if (above) {
            entry = d;
        } else if (entry > 0 && signals.price(entry) > 0) {
            growth.total *= double(signals.price(d) / signals.price(entry));
            ++growth.trades;
        }
    }
}

// Fills the days of equal (or unordered) lines in `side` with the side of the day before, as
// the rule keeps its side when the lines neither cross nor part; `before` is the side on the
// day before the word. Such days are rare, so they are taken one by one.
std::uint64_t keepSideOnEqualDays(std::uint64_t side, std::uint64_t equal, std::uint64_t before) {
    for (; equal != 0; equal &= equal - 1) {
        const int i = std::countr_zero(equal);
        side |= (i == 0 ? before : (side >> (i - 1)) & 1) << i;
    }
    return side;
}

// shareGrowth without the parallel conditions, from the comparison bits alone: the fast line
// is above from a day it is greater until a day it is less, so the signals are the days the
// side changes, a buy when it turns above. Each is settled without a jump: a day that settles
// nothing multiplies by 1 (exact), so the only hard-to-guess branch is the end of a word's
// signals rather than every signal.
Growth sideGrowth(const std::uint64_t* greater, const std::uint64_t* less, const float* price,
                  int startDay, int length) {
    Growth growth;
    const int last = (length - 1) / DaysPerWord;
    std::uint64_t before = 0; // the side on the last day of the word before
    int entry = 0;
    for (int w = startDay / DaysPerWord; w <= last; ++w) {
        // The days that may signal: after the start day and before the end.
        std::uint64_t live = ~std::uint64_t{0};
        if (w == startDay / DaysPerWord) live = (live << (startDay % DaysPerWord)) << 1;
        if (w == last && length % DaysPerWord != 0)
            live &= (std::uint64_t{1} << (length % DaysPerWord)) - 1;
        const std::uint64_t side =
            keepSideOnEqualDays(greater[w], ~(greater[w] | less[w]) & live, before);
        std::uint64_t changes = (side ^ ((side << 1) | before)) & live;
        before = side >> (DaysPerWord - 1);
        for (; changes != 0; changes &= changes - 1) {
            const int i = std::countr_zero(changes);
            const int d = w * DaysPerWord + i;
            const bool buy = (side >> i) & 1;
            const bool settles = !buy & (entry > 0) & (price[entry] > 0);
            const float ratio = price[d] / price[entry];
            growth.total *= settles ? double(ratio) : 1.0;
            growth.trades += settles;
            entry = buy ? d : entry;
        }
    }
    return growth;
}

// The highest value the pair can have. Its percent is round((total - 1) x 100), taken by the
// trade book in long double; q, the same in double, is within |q| x 2^-50 of it, so the
// percent is below q + 1 whenever |q| < 2^48, and the value (the percent, or the percent over
// the trades, truncated) grows with the percent.
long long highestValue(const Growth& growth, bool perTrade) {
    const double q = (growth.total - 1) * 100;
    if (!(std::fabs(q) < 0x1p48)) return LLONG_MAX; // NaN or huge: only the book can tell
    const auto highest = static_cast<long long>(std::floor(q + 1));
    return perTrade && growth.trades > 0 ? highest / growth.trades : highest;
}

// The pairs are taken in tiles of a few first and second lengths, so that the lines of a tile
// stay in the first-level cache while each is set against several others, instead of every
// slow line coming from further away for each first length.
constexpr int TileFirst = 4;
constexpr int TileSecond = 8;

// Whether a pair of this value takes the best's place: a higher value, or the same value met
// earlier in the order of findProfits (first lengths from the longest down, then second
// lengths from the longest down), which is what the first met with the highest value means.
bool beats(long long value, int a, int b, const BestPair& best) {
    if (value != best.value) return value > best.value;
    return best.found() && (a > best.first || (a == best.first && b > best.second));
}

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
    const bool parallel = settings.buyParallel || settings.sellParallel;
    const float* price = plan.lines[0].days();
    BestPair best;
    const auto tryPair = [&](int a, int b) {
        const int start = plan.startDay[std::size_t(b)];
        if (start >= plan.length) return;
        const SearchLine& fast = plan.lines[std::size_t(plan.fastOf(a, b))];
        const SearchLine& slow = plan.lines[std::size_t(plan.slowLine[std::size_t(b)])];
        const MaskSignals signals(plan, fast, slow, start, settings, buy_.data(), sell_.data());
        // A pair that cannot take the best's place needs no trade book. Spread bets stake by
        // their winnings so far, so they always go through the book.
        if (!settings.spreadBet &&
            !beats(highestValue(parallel ? shareGrowth(signals, start)
                                         : sideGrowth(buy_.data(), sell_.data(), price, start,
                                                      plan.length),
                                perTrade),
                   a, b, best))
            return;
        const TradeSummary summary = walkCrossovers(
            signals, start, settings, TradeBook::Keep::ProfitOnly, [](const Trade&) {});
        const int value = searchValue({summary.percent, summary.trades}, perTrade);
        if (beats(value, a, b, best)) best = {a, b, value, summary.trades};
    };
    const SearchBounds& bounds = plan.bounds;
    for (int aTop = bounds.maxFirst; aTop >= 1; aTop -= TileFirst) {
        const int aEnd = std::max(aTop - TileFirst, 0);
        for (int bTop = bounds.maxSecond; bTop > aEnd + 1; bTop -= TileSecond)
            for (int a = aTop; a > aEnd; --a)
                for (int b = bTop; b > std::max(bTop - TileSecond, a); --b) tryPair(a, b);
    }
    return best;
}

} // namespace sv
