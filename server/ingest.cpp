/*
 * Turns one day's prices text, and optionally a corrections text, into a stored market day or a
 * refusal message. Both texts are parsed before the transaction opens. The date and the
 * corrections are then checked against the builder's state as it stood before the day, and the day
 * is added after that. The block's size is checked while the transaction is still open, and saving
 * the state and committing come last.
 */
#include "ingest.h"

#include "market_builder.h"
#include "quotes_csv.h"
#include "text/cp1252.h"

#include <unordered_set>

namespace sv::server {

namespace {

constexpr int LastAnswerYear = 2099;         // an answer carries a day's year in two digits
constexpr std::size_t MaxBlockSize = 0xFFFF; // an answer gives a block's length in 16 bits

IngestResult refused(std::string message) {
    return {false, std::move(message)};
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

// Rows below delistedCount belong to delisted shares; the live ones run from there to
// shareCount().
std::unordered_set<std::string> liveNames(const PriceStore& state) {
    std::unordered_set<std::string> names;
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        names.insert(state.shareName(row));
    return names;
}

std::string summary(const CivilDate& date, const std::vector<QuoteLine>& quotes,
                    const std::unordered_set<std::string>& liveBefore, std::size_t corrections,
                    int dayCount) {
    // All three share counts follow from this overlap. With 100 shares live before and 98 quoted,
    // 95 of them live, the text says 3 new and 5 leaving. The subtraction relies on each name
    // being quoted once.
    std::size_t stayed = 0;
    for (const QuoteLine& quote : quotes)
        stayed += liveBefore.count(quote.name);
    return "Added " + isoText(date) + ": " + std::to_string(quotes.size()) + " shares quoted, " +
           std::to_string(quotes.size() - stayed) + " new, " +
           std::to_string(liveBefore.size() - stayed) + " leaving, " + std::to_string(corrections) +
           " corrections; the market has " + std::to_string(dayCount) + " days.";
}

} // namespace

IngestResult ingestDay(MarketDb& db, const CivilDate& date, const QuotesFile& prices,
                       const std::optional<QuotesFile>& corrections) {
    if (date.year < MarketYearBase || date.year > LastAnswerYear)
        return refused("the date " + isoText(date) + " is outside the years 2000 to 2099");

    const ParsedQuotes quotes = parseQuotesCsv(prices.text);
    if (!quotes.error.empty())
        return refused(at(prices.label, quotes.errorLine) + ": " + quotes.error);
    if (quotes.quotes.empty()) return refused(prices.label + ": no share prices");
    ParsedQuotes fixes;
    if (corrections) {
        fixes = parseQuotesCsv(corrections->text);
        if (!fixes.error.empty())
            return refused(at(corrections->label, fixes.errorLine) + ": " + fixes.error);
    }

    Transaction transaction(db.database());
    MarketBuilder builder(db);
    const PriceStore& state = builder.state();
    // A negative latestDay() means the market has no day yet, so there is no last date to compare
    // with.
    if (builder.latestDay() >= 0 && packMarketDate(date) <= state.marketDates[DayCount - 1])
        return refused("the date " + isoText(date) + " is not after the last market day " +
                       isoText(unpackMarketDate(state.marketDates[DayCount - 1])));
    // The names are copied here because state refers to the builder's own state, and both the
    // corrections check and the summary need the shares live before this day.
    const std::unordered_set<std::string> liveBefore = liveNames(state);
    for (const QuoteLine& fix : fixes.quotes)
        if (!liveBefore.count(fix.name))
            return refused(at(corrections->label, fix.line) + ": \"" +
                           cp1252ToUtf8(trimmedName(fix.name)) +
                           "\" was not quoted on the day before");

    if (std::string error = builder.addDay({date, cells(quotes.quotes), cells(fixes.quotes)});
        !error.empty())
        return refused(error);
    // The compressed size can be read only once the day has been added, so the check comes after
    // addDay but before the commit.
    const std::size_t blockSize =
        db.blocks(builder.latestDay(), builder.latestDay()).at(0).second.size();
    if (blockSize > MaxBlockSize)
        return refused("the day's compressed block takes " + std::to_string(blockSize) +
                       " bytes, more than an answer can carry (" + std::to_string(MaxBlockSize) +
                       ")");
    builder.saveState();
    transaction.commit();
    return {true,
            summary(date, quotes.quotes, liveBefore, fixes.quotes.size(), builder.latestDay() + 1)};
}

} // namespace sv::server
