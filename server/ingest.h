#pragma once

#include "market_db.h"

#include <optional>
#include <string>

namespace sv::server {

// A quotes file's text and the name it is reported under.
struct QuotesFile {
    std::string label;
    std::string text;
};

// Outcome of an ingest: a one-line summary, or why the day was refused.
struct IngestResult {
    bool ok = false;
    std::string message;
};

// Adds the market day `date` from its closing prices and, optionally, corrections of the
// day before. A live share missing from the prices leaves that day; a name that is not live
// is new (or returns). Refused, with "file:line: reason" where a line is at fault: a date
// outside 2000-2099 or not after the last market day, a bad line, a correction of a share
// not quoted the day before, a market of more shares than a prices file holds, a day block
// too long for an answer. All or nothing: a refusal leaves the database unchanged.
IngestResult ingestDay(MarketDb& db, const CivilDate& date, const QuotesFile& prices,
                       const std::optional<QuotesFile>& corrections);

} // namespace sv::server
