#include "cli_commands.h"

#include "analysis/crossovers.h"
#include "analysis/highs_lows.h"
#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "analysis/new_delisted.h"

#include <algorithm>

namespace sv::cli {

namespace {

const std::vector<std::string> common = {"file", "format", "scope", "threshold"};

std::vector<std::string> withCommon(std::vector<std::string> names) {
    names.insert(names.end(), common.begin(), common.end());
    return names;
}

ScopeSettings scopeFrom(const Options& options) {
    ScopeSettings scope;
    scope.scope = static_cast<ShareScope>(options.number("scope", 0, 0, ShareScopeCount - 1));
    scope.pennyThreshold = options.number("threshold", 50, 1, 999);
    return scope;
}

// A sorted list box of name slots.
OutputList nameList(const PriceStore& store, const std::string& caption,
                    const std::vector<int>& rows) {
    OutputList list{listLabel(caption, rows.size()), {}};
    for (const std::string& name : sortedNames(store, rows))
        list.items.push_back({name, name, caption});
    return list;
}

std::vector<OutputList> shares(const Options& options, const PriceStore& store) {
    const ScopeSettings scope = scopeFrom(options);
    std::vector<int> rows;
    for (int i = 0; i < store.shareCount(); ++i)
        if (inScope(store.priceRows[static_cast<size_t>(i)], scope)) rows.push_back(i);
    OutputList list = nameList(store, "Shares", rows);
    const std::string average = allAvgStr(scope.scope);
    list.items.insert(list.items.begin(), {average, average, "Shares"});
    list.label = listLabel("Shares", list.items.size());
    return {list};
}

std::vector<OutputList> averages(const Options& options, const PriceStore& store) {
    if (options.given("crossing") && options.flag("no-crossing"))
        throw UsageError("--crossing and --no-crossing exclude each other");
    const AverageSettings settings =
        averageSettingsFrom(options.number("avg1", 28, 1, 499), options.number("avg2", 87, 1, 499),
                            !options.flag("exp"));
    CrossoverFilters filters;
    filters.recentCrossing = !options.flag("no-crossing");
    filters.crossingDays = options.number("crossing", 1, 1, 99);
    filters.rising = options.flag("rising");
    filters.falling = options.flag("falling");
    const CrossoverRows rows = populateUpDownRows(store, scopeFrom(options), settings, filters);
    return {nameList(store, "Above", rows.above), nameList(store, "Below", rows.below)};
}

CalendarDate dateOption(const Options& options, const std::string& name, CalendarDate fallback) {
    const auto text = options.value(name);
    if (!text) return fallback;
    const auto date = parseIsoDate(*text);
    if (!date) throw UsageError("--" + name + " must be a date as YYYY-MM-DD, not '" + *text + "'");
    return *date;
}

MoverPeriod periodOption(const std::string& text) {
    const std::vector<std::string> names = {"day",  "week",   "month", "quarter",
                                            "year", "2years", "3years"};
    const auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end())
        throw UsageError("--period must be one of day, week, month, quarter, year, 2years, 3years");
    return static_cast<MoverPeriod>(1 + (found - names.begin()));
}

OutputList moverList(const PriceStore& store, const std::string& caption,
                     const std::vector<Mover>& movers, int sign) {
    OutputList list{listLabel(caption, movers.size()), {}};
    for (const Mover& mover : movers)
        list.items.push_back({moverItemText(store, mover), store.shareName(mover.row),
                              std::to_string(sign * mover.percent)});
    return list;
}

std::vector<OutputList> movers(const Options& options, const PriceStore& store,
                               CalendarDate today) {
    if (options.given("from") && options.given("period"))
        throw UsageError("--from and --period exclude each other");
    const CalendarDate to = dateOption(options, "to", today);
    CalendarDate from = dateOption(options, "from", daysEarlier(today, 1));
    if (const auto period = options.value("period")) from = *periodStart(to, periodOption(*period));
    const ScopeSettings scope = scopeFrom(options);
    MoversLists lists;
    if (const auto days = moverDays(store.marketDates, marketDateKey(from), marketDateKey(to)))
        lists = moversScan(store, scope, *days);
    return {moverList(store, "Risers", lists.risers, 1),
            moverList(store, "Fallers", lists.fallers, -1)};
}

std::vector<OutputList> highsLows(const Options& options, const PriceStore& store) {
    HighLowSettings settings;
    settings.withinPercent = options.number("within", 0, 0, 60);
    settings.months = options.number("months", 12, 1, 36);
    const HighLowRows rows = highLowScan(store, scopeFrom(options), settings);
    return {nameList(store, "Highs", rows.highs), nameList(store, "Lows", rows.lows)};
}

std::vector<OutputList> recent(const Options& options, const PriceStore& store) {
    const int days = options.number("days", 1, 1, 498);
    return {nameList(store, "Recent issues", recentIssueRows(store, scopeFrom(options), days))};
}

} // namespace

CommandOptions commandOptions(const std::string& command) {
    if (command == "shares") return {withCommon({}), {}};
    if (command == "averages")
        return {withCommon({"avg1", "avg2", "crossing"}),
                {"exp", "no-crossing", "rising", "falling"}};
    if (command == "movers") return {withCommon({"from", "to", "period"}), {}};
    if (command == "highs-lows") return {withCommon({"within", "months"}), {}};
    if (command == "recent") return {withCommon({"days"}), {}};
    if (command == "delisted") return {{"file", "format"}, {}};
    throw UsageError("unknown command '" + command + "'");
}

std::vector<OutputList> runCommand(const std::string& command, const Options& options,
                                   const PriceStore& store, CalendarDate today) {
    if (command == "shares") return shares(options, store);
    if (command == "averages") return averages(options, store);
    if (command == "movers") return movers(options, store, today);
    if (command == "highs-lows") return highsLows(options, store);
    if (command == "recent") return recent(options, store);
    return {nameList(store, "Delisted?", delistedRows(store))};
}

} // namespace sv::cli
