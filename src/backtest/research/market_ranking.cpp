/*
 * Searches every share in scope for its best pair of averages on several threads and prints the
 * results as lines. rankAllShares fixes the order of names and their store rows first, then the
 * workers claim indexes from a shared counter and fill one slot each. Once all threads have
 * joined, the filled slots are gathered in list order, which rankingLines keeps.
 */
#include "market_ranking.h"

#include "analysis/name_order.h"
#include "backtest/search/profit_search.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace sv {

namespace {

// The row a share list item stands for: the first row whose name slot is the item's text,
// as the window's selection finds it.
std::vector<int> firstRowsOf(const PriceStore& store, const std::vector<std::string>& names) {
    std::unordered_map<std::string_view, int> first;
    first.reserve(static_cast<std::size_t>(store.shareCount()));
    // Rows ascend and try_emplace leaves an existing key alone, so a name held by two rows keeps
    // the lower one.
    for (int row = 0; row < store.shareCount(); ++row)
        first.try_emplace(slotOf(store, row), row);
    std::vector<int> rows;
    rows.reserve(names.size());
    for (const std::string& name : names)
        rows.push_back(first.at(name));
    return rows;
}

// Never more threads than shares, and at least one: 8 cores and 3 shares give 3, no shares give 1.
// The clamp covers hardware_concurrency returning 0; its limit of 16 does not apply to an explicit
// count.
int threadsFor(const RankingOptions& options, std::size_t shares) {
    const int cores =
        options.threads > 0
            ? options.threads
            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    return std::max(1, std::min(cores, static_cast<int>(shares)));
}

std::string trimmed(std::string name) {
    // For a name of blanks only, npos + 1 wraps to 0 and the whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace

MarketRanking rankAllShares(const PriceStore& store, const ScopeSettings& scope,
                            const BacktestSettings& settings, const RankingOptions& options,
                            const BacktestProgress& progress) {
    // Refused settings throw here, on the caller's thread; an exception escaping a helper thread
    // would end the program.
    requireChecked(checkSearchSettings(settings));
    if (options.holdout) requireChecked(checkHoldout(*options.holdout));
    const std::vector<std::string> names = sortedNames(store, rowsInScope(store, scope));
    const std::vector<int> rows = firstRowsOf(store, names);
    // Sized once and never grown, so threads can write different elements without a lock.
    std::vector<std::optional<RankedShare>> slots(names.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        PairSearcher searcher;
        // The stop flag is tested before an index is claimed, and the atomic increment gives each
        // index to one thread only.
        for (std::size_t i; !stopped && (i = next++) < names.size();) {
            if (progress && !progress(done, static_cast<int>(names.size()), names[i])) {
                stopped = true;
                break;
            }
            const SeriesSource source = SeriesSource::share(store.priceRows[std::size_t(rows[i])]);
            RankedShare share{names[i], searcher.search(source, settings), std::nullopt};
            if (options.holdout)
                share.outOfSample = checkOutOfSample(source, store.marketDates, settings,
                                                     *options.holdout, searcher);
            slots[i] = std::move(share);
            ++done;
        }
    };
    {
        // Leaving this block joins the helpers, so the slots are complete before they are read
        // below.
        std::vector<std::jthread> helpers;
        // Counts from 1 because the calling thread works too: 4 threads mean 3 helpers.
        for (int t = 1; t < threadsFor(options, names.size()); ++t)
            helpers.emplace_back(work);
        work();
    }
    MarketRanking ranking;
    ranking.shareCount = static_cast<int>(names.size());
    ranking.cancelled = stopped;
    // Slots left empty by a cancelled run are skipped, so shares can be shorter than shareCount.
    for (auto& slot : slots)
        if (slot) ranking.shares.push_back(std::move(*slot));
    return ranking;
}

std::vector<std::string> rankingLines(const MarketRanking& ranking) {
    std::vector<std::string> lines;
    lines.reserve(ranking.shares.size());
    for (const RankedShare& share : ranking.shares) {
        const BestPair& b = share.best;
        // A pair 10, 40 worth 25 over 6 trades gives "ABC 10 40 25 6".
        std::string line = trimmed(share.name) + ' ' + std::to_string(b.first) + ' ' +
                           std::to_string(b.second) + ' ' + std::to_string(b.value) + ' ' +
                           std::to_string(b.trades);
        if (share.outOfSample)
            line += ' ' + std::to_string(share.outOfSample->outOfSampleValue) + ' ' +
                    std::to_string(share.outOfSample->outOfSample.summary.trades);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace sv
