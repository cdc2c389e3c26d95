/*
 * Keeps the market in one SQLite file: its days, prices, corrections, listing periods, the packed
 * block of each day and one copy of the latest client store. Opening a file first checks that it
 * is a market, then switches on write-ahead logging and creates the missing tables. Days are read
 * back in index order, and appendDay writes all the rows of one day. The latest state is stored by
 * a separate call, so a caller adding a day needs both calls in one transaction.
 */
#include "market_db.h"

#include "store/prices_file.h"

#include <iterator>

namespace sv::server {

namespace {

// Run at every opening, so each statement must do nothing when its table exists. A name may have
// several listings, one for each first_day, because names can come back; left_day stays NULL while
// the share is quoted. The check on id limits latest_state to one row.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS market_days (
  day  INTEGER PRIMARY KEY,
  date INTEGER NOT NULL UNIQUE,
  iso  TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS closing_prices (
  day  INTEGER NOT NULL REFERENCES market_days(day),
  name BLOB NOT NULL,
  cell INTEGER NOT NULL,
  PRIMARY KEY (day, name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS corrections (
  day  INTEGER NOT NULL REFERENCES market_days(day),
  name BLOB NOT NULL,
  cell INTEGER NOT NULL,
  PRIMARY KEY (day, name)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS listings (
  name      BLOB NOT NULL,
  first_day INTEGER NOT NULL,
  left_day  INTEGER,
  PRIMARY KEY (name, first_day)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS day_blocks (
  day   INTEGER PRIMARY KEY REFERENCES market_days(day),
  block BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS latest_state (
  id     INTEGER PRIMARY KEY CHECK (id = 1),
  day    INTEGER NOT NULL,
  prices BLOB NOT NULL);
)sql";

// Must name exactly the tables of Schema: checkMarks compares the count found with this list to
// recognise an unmarked market.
constexpr const char* MarketTables[] = {"market_days", "closing_prices", "corrections",
                                        "listings",    "day_blocks",     "latest_state"};

std::int64_t pragmaValue(Database& db, const char* pragma) {
    Statement query = db.prepare(std::string("PRAGMA ") + pragma);
    return query.step() ? query.integer(0) : 0;
}

// Counts the database's tables, and how many of them are the market's own.
std::pair<int, int> tableCounts(Database& db) {
    Statement query = db.prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
    int all = 0;
    int market = 0;
    while (query.step()) {
        ++all;
        const std::string name = query.text(0);
        for (const char* table : MarketTables)
            if (name == table) ++market;
    }
    return {all, market};
}

// Both values live in the SQLite file header, so they can be read without knowing a single table.
void mark(Database& db) {
    db.execute("PRAGMA application_id = " + std::to_string(MarketApplicationId));
    db.execute("PRAGMA user_version = " + std::to_string(MarketSchemaVersion));
}

} // namespace

Result<MarketDb> MarketDb::open(const std::filesystem::path& path, bool create) {
    Result<Database> database = Database::open(path, create);
    if (!database) return database.failure();
    MarketDb market(std::move(*database));
    // SQLite tells a file that is not a database only at its first statement: here, a
    // refusal of the user's file rather than a database broken mid-transaction.
    try {
        // Must precede the two statements below, which change the file: switching to WAL alone
        // rewrites its header.
        if (Result<void> marked = market.checkMarks(path, create); !marked) return marked.failure();
        market.db_.execute("PRAGMA journal_mode = WAL");
        market.db_.execute(Schema);
    } catch (const DatabaseError& error) {
        return Failure{error.what()};
    }
    return market;
}

// Checked before anything is written, so that another file is left exactly as it was.
Result<void> MarketDb::checkMarks(const std::filesystem::path& path, bool create) {
    const std::string name = path.string();
    const std::int64_t application = pragmaValue(db_, "application_id");
    const auto [tables, marketTables] = tableCounts(db_);
    if (application == MarketApplicationId) {
        // Only a higher version is refused; an equal or lower one is opened as it is.
        if (pragmaValue(db_, "user_version") > MarketSchemaVersion)
            return Failure{name + " is a market of a newer Stockvane; update this program"};
    } else if (application == 0 && tables == marketTables &&
               marketTables == static_cast<int>(std::size(MarketTables))) {
        mark(db_); // a market made before markets were marked: it keeps working
    } else if (create && application == 0 && tables == 0) {
        // A new, empty file is marked only when the caller asked to create one; otherwise it falls
        // through to the refusal that names the commands.
        mark(db_);
    } else if (create) {
        return Failure{name + " is not a Stockvane market database; give a new file"};
    } else {
        return Failure{name + " is not a Stockvane market database (make one with the demo "
                              "or import command)"};
    }
    return {};
}

std::vector<MarketDay> MarketDb::days() {
    std::vector<MarketDay> result;
    Statement query = db_.prepare("SELECT day, date FROM market_days ORDER BY day");
    while (query.step())
        result.push_back(
            {static_cast<int>(query.integer(0)), static_cast<PackedDate>(query.integer(1))});
    return result;
}

// Both ends of the range are included, and days outside the market simply give no rows. A day
// without a block is left out by the join.
std::vector<std::pair<MarketDay, Bytes>> MarketDb::blocks(int first, int last) {
    std::vector<std::pair<MarketDay, Bytes>> result;
    Statement query = db_.prepare(
        "SELECT d.day, d.date, b.block FROM market_days d JOIN day_blocks b ON b.day = d.day "
        "WHERE d.day BETWEEN ?1 AND ?2 ORDER BY d.day");
    query.bind(1, first).bind(2, last);
    while (query.step())
        result.push_back(
            {{static_cast<int>(query.integer(0)), static_cast<PackedDate>(query.integer(1))},
             query.blob(2)});
    return result;
}

// Has three outcomes: an empty optional for a market with no stored state yet, a failure when the
// stored bytes cannot be parsed, and otherwise the day index with its store.
Result<std::optional<std::pair<int, PriceStore>>> MarketDb::latestState() {
    Statement query = db_.prepare("SELECT day, prices FROM latest_state WHERE id = 1");
    if (!query.step()) return std::optional<std::pair<int, PriceStore>>();
    std::optional<PriceStore> store = parsePrices(query.blob(1));
    if (!store) return Failure{"The market's latest state is damaged"};
    return std::make_optional(
        std::make_pair(static_cast<int>(query.integer(0)), std::move(*store)));
}

void MarketDb::appendDay(int index, const DayInput& input, const std::vector<std::string>& newNames,
                         const std::vector<std::string>& leavers, const Bytes& block) {
    // The day's own row goes in first, because the price, correction and block rows refer to it.
    db_.prepare("INSERT INTO market_days (day, date, iso) VALUES (?1, ?2, ?3)")
        .bind(1, index)
        .bind(2, packMarketDate(input.date))
        .bind(3, isoText(input.date))
        .run();

    Statement price =
        db_.prepare("INSERT INTO closing_prices (day, name, cell) VALUES (?1, ?2, ?3)");
    // A share without a price still gets a row, with cell 0, so it stays distinct from one that
    // was not quoted. Names are stored trimmed in every table, which is what lets the update of
    // listings below match them.
    for (const auto& [name, cell] : input.listed)
        price.bind(1, index).bindBlob(2, trimmedName(name)).bind(3, cell).run();

    Statement correction =
        db_.prepare("INSERT INTO corrections (day, name, cell) VALUES (?1, ?2, ?3)");
    for (const auto& [name, cell] : input.corrections)
        correction.bind(1, index).bindBlob(2, trimmedName(name)).bind(3, cell).run();

    // Leaves left_day NULL, which marks the listing as open.
    Statement listed = db_.prepare("INSERT INTO listings (name, first_day) VALUES (?1, ?2)");
    for (const std::string& name : newNames)
        listed.bindBlob(1, trimmedName(name)).bind(2, index).run();

    // The NULL test picks the open listing alone, so the end of an earlier period of the same name
    // is not overwritten. The day stored is the first one without a quote, and dropLastDay relies
    // on this to reopen listings.
    Statement left =
        db_.prepare("UPDATE listings SET left_day = ?2 WHERE name = ?1 AND left_day IS NULL");
    for (const std::string& name : leavers)
        left.bindBlob(1, trimmedName(name)).bind(2, index).run();

    db_.prepare("INSERT INTO day_blocks (day, block) VALUES (?1, ?2)")
        .bind(1, index)
        .bindBlob(2, block)
        .run();
}

// The fixed id makes each call replace the previous state instead of adding a row.
void MarketDb::storeLatestState(int index, const PriceStore& state) {
    db_.prepare("INSERT OR REPLACE INTO latest_state (id, day, prices) VALUES (1, ?1, ?2)")
        .bind(1, index)
        .bindBlob(2, serialisePrices(state))
        .run();
}

} // namespace sv::server
