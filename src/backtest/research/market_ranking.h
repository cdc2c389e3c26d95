#pragma once

#include "backtest/all_shares_run.h"
#include "backtest/search/pair_searcher.h"
#include "out_of_sample.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <optional>
#include <string>
#include <vector>

namespace sv {

// One share of a market-wide optimisation: the best pair of lengths over the graph window,
// and with a holdout the same check on the window's last part.
struct RankedShare {
    std::string name; // the share list's item: a NameWidth slot, Windows-1252
    BestPair best;
    std::optional<OutOfSampleCheck> outOfSample;
};

struct MarketRanking {
    std::vector<RankedShare> shares; // in the share list's order; a cancelled run has gaps
    int shareCount = 0;              // shares in scope
    bool cancelled = false;
};

struct RankingOptions {
    std::optional<double> holdout; // the fraction of the window kept out of each search
    int threads = 0;               // 0: one per core
};

// Runs the optimisation of the settings (their measure, kind of averages, parallel
// conditions, spread bets and months) over every share in scope, in the order of the share
// list and with the store row it finds first, as the run over every share does. The shares
// are shared out over the threads, each with its own search buffers; progress is called from
// them, possibly at the same time, with the count of shares done and the name of the share
// one of them takes next, and returning false stops every thread before its next share. A
// cancelled run keeps the shares that were finished. Throws std::invalid_argument for
// settings the search refuses or a holdout outside (0, 1).
MarketRanking rankAllShares(const PriceStore& store, const ScopeSettings& scope,
                            const BacktestSettings& settings, const RankingOptions& options = {},
                            const BacktestProgress& progress = {});

// Returns one line per share ranked, "NAME a b value trades" with the name's trailing blanks
// removed, followed by the out-of-sample value and trades when the check ran.
std::vector<std::string> rankingLines(const MarketRanking& ranking);

} // namespace sv
