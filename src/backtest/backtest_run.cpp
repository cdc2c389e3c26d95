/*
 * Takes one backtest from its input series to the finished report, for a stored share or for a
 * Yahoo file. Both paths refuse bad settings first, then have the averages computed, let
 * getResults trade on the series and build the report from its result. They differ in where the
 * series, the start day and the report's subject come from.
 */
#include "backtest_run.h"

#include "backtest/yahoo/yahoo_averages.h"

#include <stdexcept>

namespace sv {

namespace {

void refuseBadSettings(const BacktestSettings& settings) {
    requireChecked(checkBacktestSettings(settings));
}

} // namespace

BacktestRun backtestShare(const ChartSubject& share, const BacktestSettings& settings) {
    refuseBadSettings(settings);
    const GraphModel model = calculateGraph(share, settings.averages, settings.months);
    BacktestRun run;
    run.result = getResults(model.graphSeries, model.dates, storedStartDay(model), settings);
    run.lines = backtestReport(run.result, settings, shareReportSubject(share.name));
    return run;
}

BacktestRun backtestYahoo(YahooData data, const BacktestSettings& settings) {
    refuseBadSettings(settings);
    // Fills the averages in place, so it has to come before getResults uses the series.
    computeYahooAverages(data.yahooSeries, settings.averages);
    BacktestRun run;
    run.result = getResults(data.yahooSeries, data.yahooDates, yahooStartDay(settings), settings);
    const ReportSubject subject =
        yahooReportSubject(static_cast<int>(data.yahooSeries.size()), data.fileName);
    run.lines = backtestReport(run.result, settings, subject);
    return run;
}

} // namespace sv
