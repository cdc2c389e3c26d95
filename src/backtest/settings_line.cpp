/*
 * Builds the sentence that heads a report from the settings and a subject. A caller first makes a
 * ReportSubject with one of three functions, each filling just the fields its kind needs;
 * outputBacktestSettings then joins the form of trading, the subject, the averages and the
 * parallel conditions into one string.
 */
#include "settings_line.h"

namespace sv {

namespace {

// The scope words of categories 1 to 5; "all shares" stands alone.
const char* const ScopeWords[] = {"",          "always penny", "now penny", "never penny",
                                  "was penny", "not penny"};

std::string subjectText(const BacktestSettings& settings, const ReportSubject& subject) {
    // A Yahoo file is measured by its own count of days, so it returns before the months are added
    // that end the other subjects.
    if (subject.kind == ReportSubject::Kind::Yahoo)
        return std::to_string(subject.yahooDays) + " market days with yahoo data from file " +
               subject.yahooFile;
    std::string text;
    if (subject.kind == ReportSubject::Kind::Share) {
        text = "\"" + std::string(trimmedName(subject.shareName)) + "\"";
    } else if (subject.scope.scope == ShareScope::AllShares) {
        text = "all shares";
    } else {
        // The scope's number picks its word directly, so the enum's order must match ScopeWords
        // and no value may exceed 5.
        text = "\"" + std::string(ScopeWords[static_cast<int>(subject.scope.scope)]) +
               "\" shares (threshold of " + std::to_string(subject.scope.pennyThreshold) + "p)";
    }
    return text + " over the last " + std::to_string(settings.months) + " months";
}

std::string averagesText(const AverageSettings& a) {
    // The text stops at a bare number because the next step adds "-day": lengths 5 and 20 give
    // "5-day and 20-day simple moving averages", lengths 1 and 5 "single 5-day simple moving
    // average".
    std::string text = a.averageDays1 < 2 ? "single " + std::to_string(a.averageDays2)
                                          : std::to_string(a.averageDays1) + "-day and " +
                                                std::to_string(a.averageDays2);
    text += a.simpleAverages ? "-day simple moving average" : "-day exponential moving average";
    if (a.averageDays1 > 1) text += "s";
    return text;
}

} // namespace

ReportSubject shareReportSubject(std::string nameSlot) {
    ReportSubject subject;
    subject.kind = ReportSubject::Kind::Share;
    subject.shareName = std::move(nameSlot);
    return subject;
}

ReportSubject scopeReportSubject(const ScopeSettings& scope) {
    ReportSubject subject;
    // The kind stays at its default, Scope.
    subject.scope = scope;
    return subject;
}

ReportSubject yahooReportSubject(int days, std::string fileName) {
    ReportSubject subject;
    subject.kind = ReportSubject::Kind::Yahoo;
    subject.yahooDays = days;
    subject.yahooFile = std::move(fileName);
    return subject;
}

std::vector<std::string> outputBacktestSettings(const BacktestSettings& settings,
                                                const ReportSubject& subject) {
    // The direction is named for spread bets alone; its number indexes tradeDirectionTexts, so the
    // two orders must agree.
    std::string line = settings.spreadBet
                           ? std::string("Spread betting, ") +
                                 tradeDirectionTexts()[static_cast<int>(settings.direction)] + ", "
                           : std::string("Trading ");
    line += subjectText(settings, subject) + ", using " + averagesText(settings.averages);
    if (settings.buyParallel) line += ", buying only when both averages rising";
    if (settings.sellParallel) line += ", selling only when both averages falling";
    return {line + ".", ""};
}

} // namespace sv
