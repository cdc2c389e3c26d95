#pragma once

#include "market_db.h"
#include "update/day_merge.h"

#include <string>
#include <vector>

namespace sv::server {

// What one recorded day means for a client whose store is `state`: the day's content in
// the client's live-row order, and the names that join and leave.
struct BuiltDay {
    DayContent content;
    std::vector<std::string> newNames;
    std::vector<std::string> leavers;
};

// Derives a day's content from the names quoted that day: a live share not quoted leaves,
// a quoted name that is not live is new. Live indexes follow the client's store as of the
// day before (leavers are numbered as the client's swaps will find them). Refused: a name
// quoted twice, a correction of a share that was not live.
Result<BuiltDay> buildDayContent(const PriceStore& state, const DayInput& input);

} // namespace sv::server
