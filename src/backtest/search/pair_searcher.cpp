#include "pair_searcher.h"

#include "analysis/average_run.h"
#include "backtest/crossover_walk.h"
#include "backtest/simulator.h"
#include "crossover_masks.h"
#include "mask_signals.h"
#include "profit_search.h"
#include "store/packed.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <utility>

namespace sv {

namespace {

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
            !beats(highestValue(
                       parallel ? shareGrowth(signals, start)
                                : sideGrowth(buy_.data(), sell_.data(), price, start, plan.length),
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
                for (int b = bTop; b > std::max(bTop - TileSecond, a); --b)
                    tryPair(a, b);
    }
    return best;
}

} // namespace sv
