#pragma once

#include "backtest_settings.h"
#include "store/scope.h"

#include <string>
#include <vector>

namespace sv {

// What a report's settings line names: one share, every share of a scope, or a Yahoo file.
struct ReportSubject {
    enum class Kind { Share, Scope, Yahoo };
    Kind kind = Kind::Scope;
    std::string shareName; // Share: the name slot, Windows-1252
    ScopeSettings scope;   // Scope
    int yahooDays = 0;     // Yahoo: the days read from the file
    std::string yahooFile; // Yahoo: the file's name without its folder
};

ReportSubject shareReportSubject(std::string nameSlot);
ReportSubject scopeReportSubject(const ScopeSettings& scope);
ReportSubject yahooReportSubject(int days, std::string fileName);

// Returns the lines that head every report: the settings line ("Trading all shares over the
// last 36 months, using single 5-day simple moving average.") and the empty line after it.
std::vector<std::string> outputBacktestSettings(const BacktestSettings& settings,
                                                const ReportSubject& subject);

} // namespace sv
