#pragma once

#include "market_calendar.h"
#include "result/result.h"
#include "sqlite_db.h"
#include "store/price_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sv::server {

using Bytes = std::vector<unsigned char>;

// One name (a NameWidth-byte slot) with a price cell; a cell of 0 is a listed share that
// had no price that day.
using NamedCell = std::pair<std::string, PackedPrice>;

// One market day as it is recorded: every share quoted that day and the corrections of the
// day before.
struct DayInput {
    CalendarDate date;
    std::vector<NamedCell> listed;
    std::vector<NamedCell> corrections;
};

struct MarketDay {
    int index = 0; // 0 = the market's first recorded day
    PackedDate date = 0;
};

// Marks of a market database in the SQLite header, so that no other file is taken for one:
// the application id ("SVMK") and the version of the tables below.
constexpr std::int64_t MarketApplicationId = 0x53564D4B;
constexpr std::int64_t MarketSchemaVersion = 1;

// The market database: the calendar of market days, every day's closing prices and
// corrections, the listings of each name, and the day block that the client receives for
// each day. Blocks are made once, when the day is added, and never change afterwards.
class MarketDb {
  public:
    // Opens a market database. Any other file is refused, and left as it was: a missing one
    // (unless created), one that is not SQLite, another program's database, a market of a
    // newer version. A market from before the marks is recognised by its tables and marked.
    // With create, a missing or empty file becomes a new market.
    static Result<MarketDb> open(const std::filesystem::path& path, bool create);

    Database& database() { return db_; }

    // Returns every market day, oldest first.
    std::vector<MarketDay> days();

    // Returns the compressed day blocks of the days with index first..last, oldest first.
    std::vector<std::pair<MarketDay, Bytes>> blocks(int first, int last);

    // Returns the client's store as of the latest day, or nothing for an empty market; a
    // failure when the stored state is damaged.
    Result<std::optional<std::pair<int, PriceStore>>> latestState();

    // Records a day: its prices, corrections, listing changes, block and the new latest state.
    // The caller holds the transaction.
    void appendDay(int index, const DayInput& input, const std::vector<std::string>& newNames,
                   const std::vector<std::string>& leavers, const Bytes& block);
    void storeLatestState(int index, const PriceStore& state);

  private:
    explicit MarketDb(Database db) : db_(std::move(db)) {}
    Result<void> checkMarks(const std::filesystem::path& path, bool create);

    Database db_;
};

} // namespace sv::server
