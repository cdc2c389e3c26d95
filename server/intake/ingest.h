#pragma once

#include "market/market_db.h"

#include <optional>
#include <string>
#include <vector>

namespace sv::server {

// A quotes file's text and the name it is reported under.
struct QuotesFile {
    std::string label;
    std::string text;
};

// How an ingest goes about the day.
struct IngestOptions {
    bool dryRun = false;               // check the day and tell what it changes; write nothing
    bool refuseMassLeaving = false;    // refuse a day on which over a tenth of the shares leave
    bool allowWeekend = false;         // take a Saturday or Sunday
    std::optional<CalendarDate> today; // the day the date is checked against; default today
};

// Outcome of an ingest: a one-line summary, or why the day was refused; and, once the files
// are read, what the day changes (told by a dry run, refused or not): "new NAME", "leaving
// NAME" and "correction NAME: OLD -> NEW" lines (UTF-8), new shares and leavers in the
// market's order.
struct IngestResult {
    Result<std::string> summary = Failure{};
    std::vector<std::string> changes;
};

// Adds the market day `date` from its closing prices and, optionally, corrections of the
// day before. A live share missing from the prices leaves that day; a name that is not live
// is new (or returns). Refused, with "file:line: reason" where a line is at fault: a date
// outside 2000-2099, after tomorrow, on a weekend unless allowed, or not after the last
// market day, a bad line, a correction of a share
// not quoted the day before, a market of more shares than a prices file holds, a day block
// too long for an answer, more than a tenth of the live shares leaving when the options
// refuse that. All or nothing: a refusal or a dry run leaves the database unchanged.
IngestResult ingestDay(MarketDb& db, const CalendarDate& date, const QuotesFile& prices,
                       const std::optional<QuotesFile>& corrections,
                       const IngestOptions& options = {});

} // namespace sv::server
