#include "all_shares_run.h"

#include "analysis/name_order.h"
#include "chart/graph_model.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace sv {

namespace {

// The row a list item stands for: the first row whose name slot is the item's text, as the
// window's selection finds it (a name held by a delisted and a live share finds the first).
class FirstRows {
  public:
    explicit FirstRows(const PriceStore& store) {
        rows_.reserve(static_cast<std::size_t>(store.shareCount()));
        for (int row = 0; row < store.shareCount(); ++row)
            rows_.try_emplace(slotOf(store, row), row);
    }
    int rowOf(std::string_view slot) const { return rows_.at(slot); }

  private:
    std::unordered_map<std::string_view, int> rows_;
};

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

} // namespace

AllSharesRun backtestAllShares(const PriceStore& store, const ScopeSettings& scope,
                               const BacktestSettings& settings, bool details,
                               const BacktestProgress& progress) {
    requireChecked(checkBacktestSettings(settings));
    const std::vector<std::string> names = sortedNames(store, rowsInScope(store, scope));
    const FirstRows firstRows(store);
    AllSharesRun run;
    run.shareCount = static_cast<int>(names.size());
    run.lines = outputBacktestSettings(settings, scopeReportSubject(scope));
    // One series serves every share in turn: it is filled in place, and a backtest needs no
    // value range.
    GraphModel model;
    model.dates = store.marketDates;
    for (const std::string& name : names) {
        if (progress && !progress(run.sharesRun, run.shareCount, name)) {
            run.cancelled = true;
            break;
        }
        const auto row = static_cast<std::size_t>(firstRows.rowOf(name));
        fillGraphSeries(model, SeriesSource::share(store.priceRows[row]), settings.averages,
                        settings.months);
        const int start = storedStartDay(model);
        SimulationOutcome outcome;
        if (details) {
            const BacktestResult result =
                getResults(model.graphSeries, model.dates, start, settings);
            append(run.lines, backtestReport(result, settings, shareReportSubject(name)));
            outcome = {result.summary.percent, result.summary.trades};
        } else {
            outcome = simulateProfit(model.graphSeries, start, settings);
        }
        countShare(run.counters, outcome);
        ++run.sharesRun;
    }
    append(run.lines, allSharesSummary(run.counters, run.cancelled, run.sharesRun, run.shareCount));
    return run;
}

} // namespace sv
