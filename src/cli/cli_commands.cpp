/*
 * Defines the program's commands and carries out those that print lists or handle portfolio files.
 * commandSpecs describes each command's options and arguments, and runCommand picks the function
 * that scans the store and returns labelled lists. Those functions share the same steps: read the
 * options, get row numbers from a scan, and let nameList or moverList turn the rows into items.
 * The portfolio commands have their own entry points, portfolioReport and writeDemoPortfolio, as
 * they work on a file the user names. Mistakes in the options throw UsageError, and files that
 * cannot be read or saved throw FileError.
 */
#include "cli_commands.h"

#include "analysis/crossovers.h"
#include "analysis/highs_lows.h"
#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "backtest_command.h"
#include "optimise_command.h"
#include "platform/user_file.h"
#include "portfolio/demo_portfolio.h"
#include "portfolio/portfolio_export.h"
#include "portfolio/portfolio_file.h"
#include "portfolio/portfolio_sort.h"
#include "portfolio/portfolio_text.h"
#include "portfolio/portfolio_valuation.h"

#include <algorithm>

namespace sv::cli {

namespace {

// The options of the commands that print the window's lists, with their own options.
CommandOptions listOptions(CommandOptions own) {
    return joined({pricesFileOptions(), {formatOption()}, own, scopeOptions()});
}

// The defaults 28 and 87 named here are repeated in averagesFrom and have to change together. The
// backtest command has its own pair, 1 and 5.
CommandOptions averageOptions() {
    return {{"avg1", "N", "first average's length in days, 1 to 499 (default 28)"},
            {"avg2", "N", "second average's length in days, 1 to 499 (default 87)"},
            {"exp", "", "exponential averages instead of simple ones"}};
}

// The range passed for --scope ends at the last ShareScope value, so the cast cannot yield an
// unknown scope.
ScopeSettings scopeFrom(const Options& options) {
    ScopeSettings scope;
    scope.scope = static_cast<ShareScope>(options.number("scope", 0, 0, ShareScopeCount - 1));
    scope.pennyThreshold = options.number("threshold", 50, 1, 999);
    return scope;
}

// averageSettingsFrom takes true for simple averages, so --exp is passed negated.
AverageSettings averagesFrom(const Options& options) {
    return averageSettingsFrom(options.number("avg1", 28, 1, 499),
                               options.number("avg2", 87, 1, 499), !options.flag("exp"));
}

// A sorted list box of name slots.
OutputList nameList(const PriceStore& store, const std::string& caption,
                    const std::vector<int>& rows) {
    // The label counts the rows given here; a caller that adds items afterwards has to make the
    // label again, as shares does.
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
    // The average goes in after the sort, so it stays first whatever its name.
    list.items.insert(list.items.begin(), {average, average, "Shares"});
    // nameList counted the shares alone. With 3 shares in scope the list now holds 4 items, and
    // the label must say so.
    list.label = listLabel("Shares", list.items.size());
    return {list};
}

std::vector<OutputList> averages(const Options& options, const PriceStore& store) {
    if (options.given("crossing") && options.flag("no-crossing"))
        throw UsageError("--crossing and --no-crossing exclude each other");
    const AverageSettings settings = averagesFrom(options);
    CrossoverFilters filters;
    // Crossing is required unless --no-crossing is given, so a bare averages command lists only
    // shares that crossed within the last day. With --no-crossing the value of crossingDays is
    // still set to 1, but the filter it belongs to is off.
    filters.recentCrossing = !options.flag("no-crossing");
    filters.crossingDays = options.number("crossing", 1, 1, 99);
    filters.rising = options.flag("rising");
    filters.falling = options.flag("falling");
    const CrossoverRows rows = populateUpDownRows(store, scopeFrom(options), settings, filters);
    return {nameList(store, "Above", rows.above), nameList(store, "Below", rows.below)};
}

// A missing option gives the fallback, but a text that is no ISO date is an error and never falls
// back.
CalendarDate dateOption(const Options& options, const std::string& name, CalendarDate fallback) {
    const auto text = options.value(name);
    if (!text) return fallback;
    const auto date = parseIsoDate(*text);
    if (!date) throw UsageError("--" + name + " must be a date as YYYY-MM-DD, not '" + *text + "'");
    return *date;
}

// Maps a period's name to its MoverPeriod by position.
MoverPeriod periodOption(const std::string& text) {
    // The order must follow the MoverPeriod values, because the result is computed from the index.
    const std::vector<std::string> names = {"day",  "week",   "month", "quarter",
                                            "year", "2years", "3years"};
    const auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end())
        throw UsageError("--period must be one of day, week, month, quarter, year, 2years, 3years");
    // The values start at 1: day is at index 0 and gives 1, week gives 2, and 3years at index 6
    // gives 7.
    return static_cast<MoverPeriod>(1 + (found - names.begin()));
}

// The sign is 1 for risers and -1 for fallers, so a faller with percent 12 gets the value "-12".
// It affects only that last value; the item's text comes from moverItemText unchanged.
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
    // --to is settled first because the default for --from is the day before it.
    const CalendarDate to = dateOption(options, "to", today);
    CalendarDate from = dateOption(options, "from", daysEarlier(to, 1));
    // Equal dates pass. The default start is earlier than the finish, so only a typed --from can
    // fail here, and its value can be read for the message without a test.
    if (marketDateKey(from) > marketDateKey(to))
        throw UsageError("--from " + *options.value("from") + " is after --to");
    // The period replaces the default start set above; a typed --from cannot be lost here, since
    // the two options exclude each other.
    if (const auto period = options.value("period")) from = *periodStart(to, periodOption(*period));
    const ScopeSettings scope = scopeFrom(options);
    // An empty list would look like a quiet market: a window with no stored day to finish on
    // is the user's mistake.
    const auto days = moverDays(store.marketDates, marketDateKey(from), marketDateKey(to));
    if (!days)
        throw UsageError("--to " + options.value("to").value_or("") +
                         " is before the stored market days");
    // The scan works on the stored market days that were found, not on the calendar dates typed.
    const MoversLists lists = moversScan(store, scope, *days);
    return {moverList(store, "Risers", lists.risers, 1),
            moverList(store, "Fallers", lists.fallers, -1)};
}

// A stored date that is no calendar day (day 0, month 13, 31 April) says nothing: it is
// shown as no date, as the window shows it. The Date of Purchase texts of a loaded grid are
// in the default form, which parseDateText reads back exactly when the day is real.
void hideImpossibleDates(PortfolioGrid& grid) {
    // Holdings are numbered from 1 up to and including holdingCount().
    for (int row = 1; row <= grid.holdingCount(); ++row)
        if (!parseDateText(grid.field(row, PortfolioField::DateOfPurchase), {}))
            grid.setField(row, PortfolioField::DateOfPurchase, "-");
}

std::vector<OutputList> highsLows(const Options& options, const PriceStore& store) {
    HighLowSettings settings;
    // The default of 0 per cent asks for shares at their high or low itself, and --within widens
    // that band up to 60.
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

// The names here must match the ones runCommand compares against. delisted takes no scope options,
// because its scan looks at the whole store. The help texts state defaults and ranges that the
// command functions repeat in their number() calls, so a change to one needs the other.
std::vector<cmdline::CommandSpec> commandSpecs() {
    return {
        {"shares", "the share list, the category average first", listOptions({})},
        {"averages", "shares whose first average is above or below the second",
         listOptions(
             joined({averageOptions(),
                     {{"crossing", "M", "crossed within the last M days, 1 to 99 (default 1)"},
                      {"no-crossing", "", "whether or not they crossed"},
                      {"rising", "", "Above: only shares whose two averages both rise"},
                      {"falling", "", "Below: only shares whose two averages both fall"}}}))},
        {"movers", "risers and fallers between two days",
         listOptions({{"from", "YYYY-MM-DD", "starting day (default the day before --to)"},
                      {"to", "YYYY-MM-DD", "finishing day (default today)"},
                      {"period", "day|week|month|quarter|year|2years|3years",
                       "a fixed period up to --to instead of --from"}})},
        {"highs-lows", "shares at or near their high or low",
         listOptions({{"within", "P", "per cent from the high or low, 0 to 60 (default 0)"},
                      {"months", "M", "months looked back, 1 to 36 (default 12)"}})},
        {"recent", "new issues",
         listOptions({{"days", "D", "listed in the last D market days, 1 to 498 (default 1)"}})},
        {"delisted", "shares that seem to have left the market",
         joined({pricesFileOptions(), {formatOption()}})},
        {"portfolio", "the export lines and total of the portfolio file FILE",
         joined({pricesFileOptions(),
                 averageOptions(),
                 {{"sort", "F", "sort by field F, 0 (name) to 9 (value now)"},
                  {"descending", "", "sort the other way, as Shift with the click"},
                  {"out", "CSV", "write the export file instead of printing its lines"}}}),
         "FILE", "the portfolio file (.dat)"},
        {"demo-portfolio", "write a new portfolio file FILE.dat of shares bought a year ago",
         joined({pricesFileOptions(),
                 {{"holdings", "N", "number of holdings, 1 to 587 (default 12)"}}}),
         "FILE.dat", "the new portfolio file"},
        {"backtest", "the Backtest page's report of a run", backtestOptions()},
        {"optimise", "every pair of average lengths searched, best first", optimiseOptions()},
    };
}

// Chooses the list function by the command's name.
std::vector<OutputList> runCommand(const std::string& command, const Options& options,
                                   const PriceStore& store, CalendarDate today) {
    if (command == "shares") return shares(options, store);
    if (command == "averages") return averages(options, store);
    if (command == "movers") return movers(options, store, today);
    if (command == "highs-lows") return highsLows(options, store);
    if (command == "recent") return recent(options, store);
    // Every name not matched above ends here, so only list commands may be passed in: "portfolio"
    // or "backtest" would print the delisted shares. A new list command needs its own test before
    // this line.
    return {nameList(store, "Delisted?", delistedRows(store))};
}

// Accepts exactly one positional argument. When there are more, the message names the second one,
// the first that does not belong.
std::string portfolioFileArgument(const std::string& command, const Options& options) {
    const std::vector<std::string>& files = options.positional();
    if (files.empty()) throw UsageError(command + " needs a portfolio file");
    if (files.size() > 1) throw UsageError("unexpected argument '" + files[1] + "'");
    return files.front();
}

// Loads, values and optionally sorts a portfolio, then returns its total together with both forms
// of its export. Nothing is written to disk here.
PortfolioReport portfolioReport(const Options& options, const std::filesystem::path& file,
                                const PriceStore& store) {
    const AverageSettings settings = averagesFrom(options);
    const auto bytes = platform::readUserFile(file);
    if (!bytes)
        throw FileError("cannot read the portfolio file " + file.string() + ": " + bytes.error());
    PortfolioLoad load = parsePortfolio(*bytes, store);
    // Impossible purchase dates show as "-", as the window shows them; other damage refuses.
    if (load.damagedLayout) throw FileError("the portfolio file " + file.string() + " is damaged");
    // Dates are replaced before the grid is valued, sorted and exported, so all three steps see
    // "-" instead of an impossible day.
    hideImpossibleDates(load.grid);
    PortfolioReport report;
    // The valuation comes before the sort, so that the sort works on the updated grid, for
    // instance when field 9, the value now, is chosen.
    report.total = updatePortfolioGrid(load.grid, store, settings);
    // The test is for the option's presence, not its number, so --sort 0 does sort, by name. The
    // fallback 0 in the next call is therefore never used.
    if (options.value("sort")) {
        const auto field = static_cast<PortfolioField>(options.number("sort", 0, 0, 9));
        sortPortfolio(load.grid, field, options.flag("descending"), {});
    } else if (options.flag("descending")) {
        // A direction without a field has nothing to act on, so it is refused rather than ignored.
        throw UsageError("--descending needs --sort");
    }
    // Both exports are taken from the same sorted grid, so the printed lines and the file agree in
    // order.
    report.lines = portfolioExportLines(load.grid);
    report.exportBytes = portfolioExportBytes(load.grid);
    return report;
}

// Creates a demo portfolio under a new name and refuses to replace a file that exists.
void writeDemoPortfolio(const Options& options, const std::filesystem::path& file,
                        const PriceStore& store) {
    const int holdings = options.number("holdings", 12, 1, 587);
    // The comparison is case-sensitive: demo.DAT is refused, and so is a name without an
    // extension.
    if (file.extension() != ".dat")
        throw UsageError("a portfolio file name ends in .dat: " + file.string());
    // With an error code, exists() returns false instead of throwing when the path cannot be
    // examined; the save below then reports what goes wrong.
    std::error_code error;
    if (std::filesystem::exists(file, error))
        throw UsageError("the portfolio file " + file.string() + " already exists");
    // A bare name has no parent path and goes to the current folder. For out/demo.dat the folder
    // is out and the name handed to savePortfolio is demo, without its extension.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const Result<void> saved =
        savePortfolio(folder, file.stem().string(), demoPortfolio(store, holdings, {}));
    if (!saved) throw FileError(saved.error());
}

} // namespace sv::cli
