#pragma once

#include "market/market_db.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv::server {

// Status byte of an answer to a date that is not a market day of this market.
inline constexpr int UnknownDateStatus = 254;

// An answer body ready to send, with its strong entity tag (quotes included).
struct ServerAnswer {
    std::string body;
    std::string etag;
    int dayCount = 0; // days carried; 0 for a status answer
};

// Returns the packed date of a request's "s" value: 1 to 5 decimal digits, at most 65535;
// nothing for any other text.
std::optional<PackedDate> parseDateQuery(std::string_view text);

// Returns the answer for a client whose latest day is `date`, given the market's days
// (oldest first, dates ascending): up to MaxAnswerDays days after it; status 0 when it is
// the latest day, or a real calendar date after it; UnknownDateStatus for any other date.
// Refused when the market lacks a day's block (a damaged database).
Result<ServerAnswer> buildAnswer(MarketDb& db, const std::vector<MarketDay>& days, PackedDate date);

// Returns a strong entity tag for a body: its length and a 64-bit FNV-1a hash.
std::string entityTag(std::string_view body);

} // namespace sv::server
