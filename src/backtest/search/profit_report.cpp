/*
 * Words the outcome of a search as lines for the results pane. profitSearchReport assembles them:
 * heading wraps the phrase from subjectText in the measure and the averaging options, and bestText
 * gives the winning pair. The functions only read their arguments and keep no state.
 */
#include "profit_report.h"

#include "backtest/backtest_report.h"

namespace sv {

namespace {

// A Yahoo subject is described by its own number of days, so the months of the settings appear
// only for the other kinds.
std::string subjectText(const BacktestSettings& settings, const ReportSubject& subject) {
    if (subject.kind == ReportSubject::Kind::Yahoo)
        return std::to_string(subject.yahooDays) + "-day backtest with yahoo data from file " +
               subject.yahooFile;
    // Every kind other than Yahoo and Scope is named as a single share.
    const bool average = subject.kind == ReportSubject::Kind::Scope;
    const std::string name =
        average ? allAvgStr(subject.scope.scope) : std::string(trimmedName(subject.shareName));
    std::string text = std::to_string(settings.months) + "-month backtest for \"" + name + "\"";
    // The threshold is printed only for scopes narrower than AllShares, as in " (threshold of
    // 50p)".
    if (average && subject.scope.scope != ShareScope::AllShares)
        text += " (threshold of " + std::to_string(subject.scope.pennyThreshold) + "p)";
    return text;
}

std::string heading(const ProfitSearch& search, const BacktestSettings& settings,
                    const ReportSubject& subject) {
    std::string text = std::string("Created \"") +
                       (search.perTrade ? "average profit per trade" : "absolute overall profit") +
                       "\" graph of " + subjectText(settings, subject) + ", using " +
                       (settings.averages.simpleAverages ? "simple" : "exp.") + " averages";
    // The two conditions are independent, so the sentence may carry neither, either or both.
    if (settings.buyParallel) text += ", buying only when both averages rising";
    if (settings.sellParallel) text += ", selling only when both averages falling";
    return text + ".";
}

std::string bestText(const ProfitSearch& search) {
    // Without a value above 0 the best lengths stay (0, 0), and there is no pair to print.
    if (!search.foundBest()) return "Insufficient historical prices to find best.";
    return std::string("Maximum ") +
           (search.perTrade ? "average profit per trade" : "overall profit") + " of " +
           std::to_string(search.best) + "% with " + std::to_string(search.bestTrades) +
           (search.bestTrades == 1 ? " trade" : " trades") + ", using averages (" +
           std::to_string(search.bestFirst) + ", " + std::to_string(search.bestSecond) + ")";
}

} // namespace

std::vector<std::string> profitSearchReport(const ProfitSearch& search,
                                            const BacktestSettings& settings,
                                            const ReportSubject& subject) {
    // Tested first because a cancelled search has had no best pair taken from it, so bestText
    // would have nothing to go on.
    if (search.cancelled) return {"Optimisation cancelled.", reportSeparator()};
    return {heading(search, settings, subject), "", bestText(search), reportSeparator()};
}

} // namespace sv
