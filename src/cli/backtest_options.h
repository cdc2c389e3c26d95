#pragma once

#include "backtest/backtest_settings.h"
#include "cli_options.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <optional>
#include <string>

namespace sv::cli {

// The options the backtest and optimise commands share.

// Returns the options of the trading rule and of the prices a run reads: --months, the
// parallel and spread-bet options, --scope, --threshold and --yahoo.
CommandOptions tradingOptions();

// Returns the rule's settings of the options other than the lengths: --months,
// --buy-parallel, --sell-parallel and --spread with --imr, --maxbet and --direction. Any
// whole IMR or bet is taken, so that the run's own refusal explains a bad one; throws
// UsageError for a spread-bet option without --spread.
BacktestSettings tradingSettingsFrom(const Options& options);

// Returns the scope of --scope and --threshold.
ScopeSettings scopeOptionFrom(const Options& options);

// Returns the share-list item the name picks: a share in scope (its slot), or nothing for
// the category average's name, as item 0 of the window's list. Throws UsageError for a name
// the list lacks.
std::optional<std::string> pickedShare(const PriceStore& store, const ScopeSettings& scope,
                                       const std::string& name);

// Throws UsageError when an option that only the stored prices use comes with --yahoo.
void refuseStoreOptionsWithYahoo(const Options& options);

} // namespace sv::cli
