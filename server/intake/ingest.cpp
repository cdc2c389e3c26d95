/*
 * Adds one market day to the database from a prices file and optional corrections, or refuses it
 * with a reason. ingestDay checks the date, parses the files, and then opens a transaction in
 * which MarketBuilder loads the state that the rest is checked against. The changes are worked out
 * before the day is added, and the block's size is checked after. A dry run takes the same path up
 * to the save and commit, so it meets the same refusals as a real run.
 */
#include "ingest.h"

#include "market/market_builder.h"
#include "quotes_csv.h"
#include "store/packed.h"
#include "text/cp1252.h"

#include <unordered_map>
#include <unordered_set>

namespace sv::server {

namespace {

constexpr int LastAnswerYear = 2099;         // an answer carries a day's year in two digits
constexpr std::size_t MaxBlockSize = 0xFFFF; // an answer gives a block's length in 16 bits

// For refusals met before the day's changes are known, hence the empty list.
IngestResult refused(std::string message) {
    return {Failure{std::move(message)}, {}};
}

std::string at(const std::string& label, int line) {
    return line > 0 ? label + ":" + std::to_string(line) : label;
}

std::vector<NamedCell> cells(const std::vector<QuoteLine>& quotes) {
    std::vector<NamedCell> result;
    for (const QuoteLine& quote : quotes)
        result.emplace_back(quote.name, quote.cell);
    return result;
}

// Rows below delistedCount belong to delisted shares, so a share that returns is absent here and
// counts as new. Names are compared in their slot form, which parseQuotesCsv also produces.
std::unordered_set<std::string> liveNames(const PriceStore& state) {
    std::unordered_set<std::string> names;
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        names.insert(state.shareName(row));
    return names;
}

std::string utf8Name(const std::string& slot) {
    return cp1252ToUtf8(trimmedName(slot));
}

std::string priceText(PackedPrice cell) {
    return cp1252ToUtf8(packedPriceText(cell));
}

// What the day changes, and how many shares leave.
struct DayChanges {
    std::vector<std::string> lines;
    std::size_t newCount = 0;
    std::size_t leaving = 0;
};

// Compares the quoted names with the live ones in both directions: new shares follow the prices
// file's order, leavers the store's row order, and corrections come last. Every fix must name a
// live share, which ingestDay checks before the call.
DayChanges dayChanges(const PriceStore& state, const std::vector<QuoteLine>& quotes,
                      const std::vector<QuoteLine>& fixes) {
    DayChanges changes;
    const std::unordered_set<std::string> live = liveNames(state);
    for (const QuoteLine& quote : quotes)
        if (!live.count(quote.name)) {
            changes.lines.push_back("new " + utf8Name(quote.name));
            ++changes.newCount;
        }
    std::unordered_set<std::string> quoted;
    for (const QuoteLine& quote : quotes)
        quoted.insert(quote.name);
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        if (!quoted.count(state.shareName(row))) {
            changes.lines.push_back("leaving " + utf8Name(state.shareName(row)));
            ++changes.leaving;
        }
    std::unordered_map<std::string, int> liveRows;
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        liveRows.emplace(state.shareName(row), row);
    for (const QuoteLine& fix : fixes) {
        // at() throws for an unknown name, so this relies on that earlier check.
        const auto row = static_cast<std::size_t>(liveRows.at(fix.name));
        // The last column is the latest market day, so this is the price that the correction
        // replaces.
        const PackedPrice before = state.priceRows[row][DayCount - 1];
        changes.lines.push_back("correction " + utf8Name(fix.name) + ": " + priceText(before) +
                                " -> " + priceText(fix.cell));
    }
    return changes;
}

std::string summary(bool dryRun, const CalendarDate& date, std::size_t quoted,
                    const DayChanges& changes, std::size_t corrections, int dayCount) {
    return std::string(dryRun ? "Would add " : "Added ") + isoText(date) + ": " +
           std::to_string(quoted) + " shares quoted, " + std::to_string(changes.newCount) +
           " new, " + std::to_string(changes.leaving) + " leaving, " + std::to_string(corrections) +
           " corrections; the market " + (dryRun ? "would have " : "has ") +
           std::to_string(dayCount) + " days." + (dryRun ? " Nothing was written." : "");
}

// A feed that lost part of its shares would otherwise delist them for good.
Result<void> checkMassLeaving(const DayChanges& changes, std::size_t liveCount) {
    // Multiplying avoids the rounding of an integer division: with 100 live shares, 10 leavers
    // pass (100 <= 100) and 11 are refused (110 > 100). With no live shares, 0 <= 0 passes, so a
    // first day is accepted.
    if (changes.leaving * 10 <= liveCount) return {};
    return Failure{"the day would delist " + std::to_string(changes.leaving) + " of the " +
                   std::to_string(liveCount) +
                   " live shares, more than a tenth; check the prices file, or give "
                   "--allow-leavers when they really leave"};
}

// A client reads a block's length in 16 bits.
Result<void> checkBlockSize(MarketDb& db, int day) {
    // Needs the day to have been added already, and runs before the commit so that an oversized
    // block can still be refused.
    const std::size_t blockSize = db.blocks(day, day).at(0).second.size();
    if (blockSize <= MaxBlockSize) return {};
    return Failure{"the day's compressed block takes " + std::to_string(blockSize) +
                   " bytes, more than an answer can carry (" + std::to_string(MaxBlockSize) + ")"};
}

} // namespace

IngestResult ingestDay(MarketDb& db, const CalendarDate& date, const QuotesFile& prices,
                       const std::optional<QuotesFile>& corrections, const IngestOptions& options) {
    if (date.year < MarketYearBase || date.year > LastAnswerYear)
        return refused("the date " + isoText(date) + " is outside the years 2000 to 2099");
    // A mistyped year would make every later day "not after the last market day".
    const CalendarDate now = options.today.value_or(today());
    // One day of slack is allowed: when today is 10 March, 11 March passes and 12 March is
    // refused.
    if (daysFromCivil(date) > daysFromCivil(now) + 1)
        return refused("the date " + isoText(date) + " is after tomorrow (" +
                       isoText(civilFromDays(daysFromCivil(now) + 1)) + ")");
    // weekday counts from Monday as 0, so 5 is Saturday and 6 is Sunday.
    if (!options.allowWeekend && weekday(date) >= 5)
        return refused("the date " + isoText(date) + " is a " +
                       (weekday(date) == 5 ? "Saturday" : "Sunday") +
                       "; give --allow-weekend for a market that trades then");

    const Result<std::vector<QuoteLine>> quotes = parseQuotesCsv(prices.text, prices.label);
    if (!quotes) return refused(quotes.error());
    // Without this, a file holding just a header would count every live share as leaving. An empty
    // corrections file is accepted, since it merely corrects nothing.
    if (quotes->empty()) return refused(prices.label + ": no share prices");
    std::vector<QuoteLine> fixes;
    if (corrections) {
        Result<std::vector<QuoteLine>> read = parseQuotesCsv(corrections->text, corrections->label);
        if (!read) return refused(read.error());
        fixes = std::move(*read);
    }

    // Opened before the builder starts, so the state is read and written within one transaction.
    // The early returns below leave without committing.
    Transaction transaction(db.database());
    Result<MarketBuilder> started = MarketBuilder::start(db);
    if (!started) return refused(started.error());
    MarketBuilder& builder = *started;
    const PriceStore& state = builder.state();
    // latestDay is negative while the market has no days; the test comes first because there is
    // then no last date to compare with.
    if (builder.latestDay() >= 0 && packMarketDate(date) <= state.marketDates[DayCount - 1])
        return refused("the date " + isoText(date) + " is not after the last market day " +
                       isoText(unpackMarketDate(state.marketDates[DayCount - 1])));
    const std::unordered_set<std::string> liveBefore = liveNames(state);
    for (const QuoteLine& fix : fixes)
        if (!liveBefore.count(fix.name))
            return refused(at(corrections->label, fix.line) + ": \"" +
                           cp1252ToUtf8(trimmedName(fix.name)) +
                           "\" was not quoted on the day before");

    // `state` is a reference into the builder, so the comparison has to be made before addDay puts
    // the new day in.
    const DayChanges changes = dayChanges(state, *quotes, fixes);
    // From here on a refusal still tells what the day would change.
    IngestResult result{Failure{}, changes.lines};
    Result<void> taken;
    // Each step runs only if the ones before it succeeded, so `taken` ends up holding the first
    // refusal.
    if (options.refuseMassLeaving) taken = checkMassLeaving(changes, liveBefore.size());
    if (taken) taken = builder.addDay({date, cells(*quotes), cells(fixes)});
    if (taken) taken = checkBlockSize(db, builder.latestDay());
    if (!taken) {
        result.summary = taken.failure();
        return result;
    }
    if (!options.dryRun) {
        builder.saveState();
        transaction.commit();
    }
    // Days are numbered from 0, so the latest day plus one is the number of days, the day just
    // added included.
    result.summary = summary(options.dryRun, date, quotes->size(), changes, fixes.size(),
                             builder.latestDay() + 1);
    return result;
}

} // namespace sv::server
