/*
 * Ranks the shares in scope for optimise --all and returns the ranking as lines. The refusal of
 * conflicting options must be called first, because the ranking receives no options and cannot
 * notice a conflict itself.
 */
#include "optimise_all.h"

#include "backtest/research/market_ranking.h"
#include "research_options.h"

namespace sv::cli {

void refuseSingleSearchOptions(const Options& options) {
    refuseWith(options, "all", {"share", "yahoo", "map"});
}

std::vector<std::string> optimiseAllShares(const PriceStore& store, const ScopeSettings& scope,
                                           const BacktestSettings& settings,
                                           std::optional<double> holdout) {
    RankingOptions ranking;
    ranking.holdout = holdout;
    return rankingLines(rankAllShares(store, scope, settings, ranking));
}

} // namespace sv::cli
