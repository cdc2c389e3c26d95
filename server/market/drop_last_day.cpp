/*
 * Takes the newest day out of the market and restores the state that held before it. That state is
 * rebuilt by replay up to the day before, then the day's rows are deleted and the rebuilt state
 * stored, all within one transaction. A dry run returns before the replay.
 */
#include "drop_last_day.h"

#include "market_export.h"

namespace sv::server {

Result<std::string> dropLastDay(MarketDb& db, bool dryRun) {
    Transaction transaction(db.database());
    const std::vector<MarketDay> days = db.days();
    if (days.size() < 2)
        return Failure{"the market has " + std::to_string(days.size()) +
                       " market days; dropping the last would leave it empty"};
    const MarketDay last = days.back();
    const MarketDay before = days[days.size() - 2];
    const std::string lastText = isoText(unpackMarketDate(last.date));
    const std::string beforeText = isoText(unpackMarketDate(before.date));
    if (dryRun)
        return "Would drop " + lastText + "; the last market day would be " + beforeText +
               " and the market would have " + std::to_string(days.size() - 1) +
               " days. Nothing was written.";

    // Done before the deletes, so a failed replay returns with nothing changed.
    Result<PriceStore> state = replayToDate(db, before.date);
    if (!state) return state.failure();
    Database& database = db.database();
    // Joiners lose the listing that began that day, and leavers get theirs reopened. The
    // market_days row goes last because the price, correction and block tables refer to it.
    for (const char* sql :
         {"DELETE FROM closing_prices WHERE day = ?1", "DELETE FROM corrections WHERE day = ?1",
          "DELETE FROM day_blocks WHERE day = ?1", "DELETE FROM listings WHERE first_day = ?1",
          "UPDATE listings SET left_day = NULL WHERE left_day = ?1",
          "DELETE FROM market_days WHERE day = ?1"})
        database.prepare(sql).bind(1, last.index).run();
    db.storeLatestState(before.index, *state);
    transaction.commit();
    return "Dropped " + lastText + "; the last market day is now " + beforeText +
           " and the market has " + std::to_string(days.size() - 1) + " days.";
}

} // namespace sv::server
