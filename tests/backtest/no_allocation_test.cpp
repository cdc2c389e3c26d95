// The search over every pair of average lengths simulates 19,701 times per map: the averages
// of a Yahoo series and the profit-only run work in the caller's buffer and allocate nothing.
#include "backtest/simulator.h"
#include "backtest/yahoo/yahoo_averages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

// Counts every allocation of this test program. GCC takes the replaced operator new for the
// built-in one and would warn that free does not match it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace sv {
namespace {

TEST(Simulator, SearchesPairsOfLengthsWithoutAllocating) {
    GraphSeries series(750);
    for (std::size_t d = 0; d < series.size(); ++d)
        series[d].price = static_cast<float>(100 + (d * 37) % 23);
    BacktestSettings settings;
    settings.spreadBet = true;
    int trades = 0;
    const long before = allocations;
    for (int a = 1; a < 40; ++a) {
        for (int b = a + 1; b <= 40; ++b) {
            settings.averages = {a, b, a % 2 == 0};
            computeYahooAverages(series, settings.averages);
            trades += simulateProfit(series, yahooStartDay(settings), settings).trades;
        }
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(trades, 0);
}

} // namespace
} // namespace sv
