/*
 * Merges the closes gathered from many files into one sorted list and adds the days later than the
 * stored market's last, within a single transaction. The sort by share and day comes first,
 * because telling the market days, planning each share's listing and walking the new days all rely
 * on it. Each share's plan keeps a position in the sorted closes that moves forward as days are
 * built, oldest first. Days already stored are only compared with the files, and a dry run does
 * the same work without saving or committing.
 */
#include "import_market.h"

#include "market/market_builder.h"
#include "store/packed.h"
#include "text/cp1252.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>

namespace sv::server {

namespace {

using Close = ImportedCloses::Close;

constexpr std::size_t ListedAtMost = 20;     // days named in the report; the rest are counted
constexpr std::size_t MaxBlockSize = 0xFFFF; // an answer gives a block's length in 16 bits

std::string dayText(int day) {
    return isoText(civilFromDays(day));
}

// Prices are counted in quarter pence: 493 is 123 whole pence with 1 quarter over, shown as
// "123.25p".
std::string penceText(long quarters) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ldp", quarters / 4, quarters % 4 * 25);
    return text;
}

// A cell keeps the whole pence in its low 14 bits and the odd quarters above them, so cells do not
// sort by price as plain numbers. The cell 0x4064 is 100 pence and one quarter, which gives 401.
long cellQuarters(PackedPrice cell) {
    return (cell & 0x3FFF) * 4L + (cell >> 14);
}

std::string where(const ImportedCloses& closes, const Close& close) {
    const std::string& label = closes.sources[static_cast<std::size_t>(close.source)];
    return close.line > 0 ? label + ":" + std::to_string(close.line) : label;
}

std::string shareText(const ImportedCloses& closes, int name) {
    return cp1252ToUtf8(closes.names[static_cast<std::size_t>(name)]);
}

// Sorts the closes by share and day and drops repeats; two different closes of a share on a
// day are refused with both places named.
Result<void> mergeRepeats(ImportedCloses& closes) {
    std::vector<Close>& all = closes.closes;
    // Source and line break the ties, so of several equal closes the one from the file added first
    // is kept, and a conflict names its two places in that order.
    std::sort(all.begin(), all.end(), [](const Close& a, const Close& b) {
        return std::tie(a.name, a.day, a.source, a.line) <
               std::tie(b.name, b.day, b.source, b.line);
    });
    // The list is compacted in place: kept never passes i, so no unread close is overwritten.
    // Repeats are neighbours after the sort, so comparing with the last kept close finds them all.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (kept > 0 && all[kept - 1].name == all[i].name && all[kept - 1].day == all[i].day) {
            if (all[kept - 1].quarters != all[i].quarters)
                return Failure{where(closes, all[kept - 1]) + " and " + where(closes, all[i]) +
                               " give " + shareText(closes, all[i].name) + " on " +
                               dayText(all[i].day) + " different closes (" +
                               penceText(all[kept - 1].quarters) + " and " +
                               penceText(all[i].quarters) + ")"};
            continue;
        }
        all[kept++] = all[i];
    }
    all.resize(kept);
    return {};
}

struct StrayDate {
    int day = 0;
    int closes = 0;
    int listed = 0;
};

struct MarketDays {
    std::vector<int> days;
    std::vector<StrayDate> strays;
};

// Tells the market days from the dates with too few closes (a stray weekend row): a date is
// a market day when at least a quarter of the shares listed then, from their first close to
// their last, have a close on it.
MarketDays tellMarketDays(const std::vector<Close>& closes) {
    // Each share adds its first day to firsts and the day after its last close to ends. Once both
    // are sorted, the shares listed on a date are those begun by then less those ended, with no
    // walk over each share's days. This needs the closes grouped by share and in day order.
    std::vector<int> firsts, ends;
    std::map<int, int> counts;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        if (i == 0 || closes[i].name != closes[i - 1].name) firsts.push_back(closes[i].day);
        if (i + 1 == closes.size() || closes[i].name != closes[i + 1].name)
            ends.push_back(closes[i].day + 1);
        ++counts[closes[i].day];
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(ends.begin(), ends.end());
    MarketDays result;
    for (const auto& [day, count] : counts) {
        // With firsts 10, 10, 12 and ends 12, 20, 20, day 12 has 3 shares begun and 1 ended, so 2
        // are listed.
        const auto listed = static_cast<int>(
            (std::upper_bound(firsts.begin(), firsts.end(), day) - firsts.begin()) -
            (std::upper_bound(ends.begin(), ends.end(), day) - ends.begin()));
        // Multiplying avoids the rounding of an integer division: of 10 listed shares, 3 closes
        // are enough (12 against 10) and 2 are not (8 against 10).
        if (4 * count >= listed)
            result.days.push_back(day);
        else
            result.strays.push_back({day, count, listed});
    }
    return result;
}

void keepMarketDays(std::vector<Close>& closes, const std::vector<int>& days) {
    // Erasing keeps the remaining closes in order, which the later steps need. The days came out
    // of a map, so they are sorted as the binary search requires.
    std::erase_if(closes, [&](const Close& close) {
        return !std::binary_search(days.begin(), days.end(), close.day);
    });
}

// The market's days as they will be: the stored ones, then the files' later ones.
struct Calendar {
    std::vector<int> days; // days since 1970, oldest first
    int firstNew = 0;      // index of the first day to add
    // This is -1 while the calendar is empty.
    int last() const { return static_cast<int>(days.size()) - 1; }
    // The index of the day, or of the last day before it.
    int indexOf(int day) const {
        // The search finds the first later day, and one step back is the day itself or the one
        // before it. With days 100, 101 and 104, day 103 gives index 1; a day before them all
        // gives -1.
        return static_cast<int>(std::upper_bound(days.begin(), days.end(), day) - days.begin()) - 1;
    }
};

// One share's part in the days to add: listed on the days start <= i < leave.
struct SharePlan {
    std::string slot;
    // INT_MAX stands for never: a share without a close to add does not start, and one still
    // listed at the calendar's end does not leave.
    int start = INT_MAX;
    int leave = INT_MAX;
    // True for a share listed in the stored state, which is therefore not counted as new.
    bool live = false;
    // Positions in the sorted closes, end excluded; listedOn moves next forward as it uses a
    // close.
    std::size_t next = 0, end = 0; // its closes on the days to add
};

// Where each name's row is in the stored state: a live row, else its last delisted row.
std::unordered_map<std::string, int> stateRows(const PriceStore& state) {
    // A later row overwrites an earlier one of the same name, and live rows come after the
    // delisted ones, which gives the preference for live rows.
    std::unordered_map<std::string, int> rows;
    for (int row = 0; row < state.shareCount(); ++row)
        rows[state.shareName(row)] = row;
    return rows;
}

// The market-day index of a row's last price in the stored state, or -1.
int storedLastClose(const PriceStore& state, int row, int lastStored) {
    // The last column is the last stored day, so a price two columns before it in a market whose
    // last index is 500 belongs to day 498. Only the days the state holds are searched: -1 does
    // not mean the share never had a price.
    const auto& cells = state.priceRows[static_cast<std::size_t>(row)];
    for (int p = DayCount - 1; p >= 0; --p)
        if (cells[static_cast<std::size_t>(p)] != 0) return lastStored - (DayCount - 1 - p);
    return -1;
}

// Works in two passes. The first makes a plan for each share in the files; the second goes through
// the live stored shares, adjusting the plan of those the files know and adding one for those they
// do not. A delisted share that comes back keeps its plan from the first pass, so it starts at its
// first new close like a new one.
std::vector<SharePlan> planShares(const ImportedCloses& closes, const Calendar& calendar,
                                  const PriceStore& state, int leaveAfter) {
    const int lastStored = calendar.firstNew - 1;
    std::vector<SharePlan> plans;
    std::unordered_map<std::string, std::size_t> planOf;
    // With the calendar ending at index 50 and leaveAfter 10, a last close at 39 lies 11 days back
    // and the share leaves at 40, while a last close at 40 lets it stay. Stored days are not
    // rewritten, so the leave is moved up to firstNew when it would fall earlier.
    auto leaveDay = [&](int lastClose) {
        return calendar.last() - lastClose > leaveAfter ? std::max(lastClose + 1, calendar.firstNew)
                                                        : INT_MAX;
    };
    const std::vector<Close>& all = closes.closes;
    for (std::size_t i = 0; i < all.size();) {
        // The closes are grouped by share, so i to j spans all those of one.
        std::size_t j = i;
        while (j < all.size() && all[j].name == all[i].name)
            ++j;
        SharePlan plan;
        plan.slot = nameSlot(closes.names[static_cast<std::size_t>(all[i].name)]);
        // Skips the closes on days already stored and lands on the first later one, or on j when
        // there is none. In an empty market INT_MIN comes before every day, so nothing is skipped.
        plan.next = static_cast<std::size_t>(
            std::upper_bound(all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(j),
                             lastStored >= 0 ? calendar.days[static_cast<std::size_t>(lastStored)]
                                             : INT_MIN,
                             [](int day, const Close& c) { return day < c.day; }) -
            all.begin());
        plan.end = j;
        // Without a later close, start remains INT_MAX unless the second pass finds the share
        // live.
        if (plan.next < j) plan.start = calendar.indexOf(all[plan.next].day);
        plan.leave = leaveDay(calendar.indexOf(all[j - 1].day));
        planOf.emplace(plan.slot, plans.size());
        plans.push_back(std::move(plan));
        i = j;
    }
    for (int row = state.delistedCount; row < state.shareCount(); ++row) {
        const std::string slot = state.shareName(row);
        const int storedLast = storedLastClose(state, row, lastStored);
        const auto found = planOf.find(slot);
        // A live share that the files do not mention goes on being listed without a price, until
        // leaveAfter has run out since its last stored one.
        if (found == planOf.end()) {
            SharePlan plan;
            plan.slot = slot;
            plan.live = true;
            plan.start = calendar.firstNew;
            plan.leave = leaveDay(storedLast);
            plans.push_back(std::move(plan));
            continue;
        }
        SharePlan& plan = plans[found->second];
        const int fileLast = plan.end > 0 ? calendar.indexOf(all[plan.end - 1].day) : -1;
        plan.live = true;
        // The share is listed already, so it continues from the first new day even when its next
        // close comes later; the days between have no price.
        plan.start = calendar.firstNew;
        // Either source may reach further: the files can stop before the store's last price, or go
        // beyond it.
        plan.leave = leaveDay(std::max(fileLast, storedLast));
    }
    // The sort comes last because planOf holds positions in plans, which it makes stale.
    std::sort(plans.begin(), plans.end(),
              [](const SharePlan& a, const SharePlan& b) { return a.slot < b.slot; });
    return plans;
}

// The stored days whose closes differ from the files': day index -> differing shares.
std::map<int, int> differingDays(MarketDb& db, const ImportedCloses& closes,
                                 const Calendar& calendar, const PriceStore& state) {
    // Only closes that the files hold are compared, so a stored price for which the files have no
    // close is not counted as a difference.
    std::map<int, int> differing;
    const int lastStored = calendar.firstNew - 1;
    if (lastStored < 0) return differing;
    // The state holds just the last DayCount days; closes before windowStart have to be looked up
    // in the closing_prices table.
    const int windowStart = std::max(0, lastStored - (DayCount - 1));
    const std::unordered_map<std::string, int> rows = stateRows(state);
    std::unordered_map<std::string, PackedPrice> older; // "day|name" before the window
    bool olderRead = false;
    for (const Close& close : closes.closes) {
        const int index = calendar.indexOf(close.day);
        // Passes over closes before the first stored day, closes on days still to be added, and
        // dates the stored market lacks, for which indexOf answers with an earlier day.
        if (index < 0 || index > lastStored ||
            calendar.days[static_cast<std::size_t>(index)] != close.day)
            continue;
        const std::string& name = closes.names[static_cast<std::size_t>(close.name)];
        // Zero means no stored price, so a share the store does not know on that day counts as
        // differing.
        PackedPrice stored = 0;
        if (index >= windowStart) {
            const auto row = rows.find(nameSlot(name));
            if (row != rows.end())
                stored =
                    state.priceRows[static_cast<std::size_t>(row->second)]
                                   [static_cast<std::size_t>(DayCount - 1 - (lastStored - index))];
        } else {
            // The table is read at most once, and only when some close falls before the window.
            if (!std::exchange(olderRead, true)) {
                Statement query = db.database().prepare(
                    "SELECT day, name, cell FROM closing_prices WHERE day < ?1");
                query.bind(1, windowStart);
                while (query.step())
                    older[std::to_string(query.integer(0)) + "|" + query.blobText(1)] =
                        static_cast<PackedPrice>(query.integer(2));
            }
            // The table is searched by the name as it is, unlike the state's rows, which are found
            // by the name's slot form.
            const auto found = older.find(std::to_string(index) + "|" + name);
            if (found != older.end()) stored = found->second;
        }
        if (stored != packQuarters(close.quarters)) ++differing[index];
    }
    return differing;
}

// Has to be called once for each new day, in order, because it moves each plan's next. If a day
// were left out, next would stay on that day's close, match no later day, and the share would have
// no price from then on.
std::vector<NamedCell> listedOn(int index, int day, const ImportedCloses& closes,
                                std::vector<SharePlan>& plans) {
    std::vector<NamedCell> listed;
    for (SharePlan& plan : plans) {
        if (index < plan.start || index >= plan.leave) continue;
        // A listed share without a close on the day is still passed on, with 0 for no price;
        // leaving it out would make it leave the market.
        PackedPrice cell = 0;
        if (plan.next < plan.end && closes.closes[plan.next].day == day)
            cell = packQuarters(closes.closes[plan.next++].quarters);
        listed.emplace_back(plan.slot, cell);
    }
    return listed;
}

// Needs a market with at least one day, because it reads the last date column. Shares without a
// price on that day are left out, and of an even number of prices the lower middle one is taken:
// four prices give index 1.
std::string lastDayMedian(const PriceStore& state) {
    std::vector<PackedPrice> cells;
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        if (PackedPrice cell = state.priceRows[static_cast<std::size_t>(row)][DayCount - 1]; cell)
            cells.push_back(cell);
    const std::string day = isoText(unpackMarketDate(state.marketDates[DayCount - 1]));
    if (cells.empty()) return "No share has a price on the last day, " + day + ".\n";
    std::sort(cells.begin(), cells.end(),
              [](PackedPrice a, PackedPrice b) { return cellQuarters(a) < cellQuarters(b); });
    return "Median price of the last day, " + day + ": " +
           penceText(cellQuarters(cells[(cells.size() - 1) / 2])) + " over " +
           std::to_string(cells.size()) + " shares.\n";
}

std::string readingReport(const ImportedCloses& closes) {
    std::ostringstream out;
    // The positions in filesOfFormat are the values of ImportFormat, so these words must stay in
    // step with that type.
    out << "Read " << closes.sources.size() << " files (" << closes.filesOfFormat[1] << " yahoo, "
        << closes.filesOfFormat[2] << " ascii, " << closes.filesOfFormat[3]
        << " closes): " << closes.closes.size() << " closes of " << closes.names.size()
        << " shares.";
    if (closes.skippedFiles > 0)
        out << " " << closes.skippedFiles << " other files left alone (not .csv, .txt or .zip).";
    out << "\n";
    // The skip counts are indexed by CloseFault, so the reasons must stand in the order of its
    // values.
    static const char* const reasons[CloseFaultCount] = {"zero",
                                                         "negative",
                                                         "unreadable",
                                                         "above 16383.75p",
                                                         "below an eighth of a penny",
                                                         "outside the years 2000 to 2099",
                                                         "not daily rows"};
    std::string skipped;
    for (std::size_t i = 0; i < CloseFaultCount; ++i)
        if (closes.skipped[i] > 0)
            skipped += (skipped.empty() ? "" : ", ") + std::to_string(closes.skipped[i]) + " " +
                       reasons[i];
    if (!skipped.empty()) out << "Skipped closes: " << skipped << ".\n";
    return out.str();
}

std::string strayReport(const std::vector<StrayDate>& strays) {
    if (strays.empty()) return {};
    std::string text = "Skipped " + std::to_string(strays.size()) +
                       " dates on which under a quarter of the listed shares have a close:";
    for (std::size_t i = 0; i < strays.size() && i < ListedAtMost; ++i)
        text += (i ? ", " : " ") + dayText(strays[i].day) + " (" +
                std::to_string(strays[i].closes) + " of " + std::to_string(strays[i].listed) + ")";
    return text + (strays.size() > ListedAtMost ? ", ...\n" : ".\n");
}

std::string differingReport(const std::map<int, int>& differing, const Calendar& calendar) {
    std::string text = "Stored days whose closes differ from the files (left as they are): " +
                       std::to_string(differing.size());
    std::size_t shown = 0;
    for (const auto& [index, count] : differing) {
        // Tested before a day is written, so the dots appear only when at least one more day
        // follows: exactly 20 days are all named without them.
        if (shown == ListedAtMost) {
            text += ", ...";
            break;
        }
        text += (shown++ ? ", " : ": ") + dayText(calendar.days[static_cast<std::size_t>(index)]) +
                " (" + std::to_string(count) + " shares)";
    }
    return text + ".\n";
}

} // namespace

void ImportedCloses::add(const FileCloses& file, const std::string& label) {
    // A file's number is its position in sources, so it is taken before the label is added.
    const int source = static_cast<int>(sources.size());
    sources.push_back(label);
    ++filesOfFormat[static_cast<std::size_t>(file.format)];
    for (std::size_t i = 0; i < CloseFaultCount; ++i)
        skipped[i] += file.skipped[i];
    // Turns the file's own name numbers into those of the whole import. If the file's name 0 is
    // already known here as 7, ids[0] becomes 7.
    std::vector<int> ids(file.names.size());
    for (std::size_t i = 0; i < file.names.size(); ++i) {
        // A known name keeps its number. A new one gets the current size of names and is added at
        // that position, which keeps number and position equal.
        auto [it, added] = index_.emplace(file.names[i], static_cast<int>(names.size()));
        if (added) names.push_back(file.names[i]);
        ids[i] = it->second;
    }
    for (const ImportClose& close : file.closes)
        closes.push_back({ids[static_cast<std::size_t>(close.name)], close.day, close.quarters,
                          source, close.line});
}

Result<std::string> importCloses(MarketDb& db, ImportedCloses& closes,
                                 const ImportSettings& settings) {
    // Written before repeats and stray dates are dropped, so it counts the closes as the files
    // gave them.
    std::string report = readingReport(closes);
    if (Result<void> merged = mergeRepeats(closes); !merged) return merged.failure();
    const MarketDays market = tellMarketDays(closes.closes);
    keepMarketDays(closes.closes, market.days);
    if (market.days.empty()) return Failure{"the files hold no close that can be imported"};
    report += strayReport(market.strays);

    Transaction transaction(db.database());
    Result<MarketBuilder> started = MarketBuilder::start(db);
    if (!started) return started.failure();
    MarketBuilder& builder = *started;
    Calendar calendar;
    for (const MarketDay& day : db.days())
        calendar.days.push_back(static_cast<int>(daysFromCivil(unpackMarketDate(day.date))));
    calendar.firstNew = static_cast<int>(calendar.days.size());
    // INT_MIN in an empty market makes every market day of the files a new one.
    const int lastStored = calendar.firstNew > 0 ? calendar.days.back() : INT_MIN;
    // Only days after the last stored one are added; a date the stored market passed over stays
    // out.
    for (const int day : market.days)
        if (day > lastStored) calendar.days.push_back(day);

    if (!market.days.empty())
        report += "Market days in the files: " + std::to_string(market.days.size()) + " from " +
                  dayText(market.days.front()) + " to " + dayText(market.days.back()) + ".\n";
    // The comparison and the plans below read the builder's state and take its last column for the
    // last stored day, so both must run before any day is added.
    if (calendar.firstNew > 0)
        report += differingReport(differingDays(db, closes, calendar, builder.state()), calendar);

    std::vector<SharePlan> plans =
        planShares(closes, calendar, builder.state(), settings.leaveAfter);
    int newShares = 0, leaving = 0;
    for (const SharePlan& plan : plans) {
        if (!plan.live && plan.start <= calendar.last()) ++newShares;
        // A share can have closes on stored days only and not be live. Its leave may then fall
        // inside the calendar although it is never listed, and the second test keeps it out of the
        // count.
        if (plan.leave <= calendar.last() && (plan.live || plan.start < plan.leave)) ++leaving;
    }
    // Oldest day first, as both the builder's growing market and the positions in the plans
    // require.
    for (int index = calendar.firstNew; index <= calendar.last(); ++index) {
        const int day = calendar.days[static_cast<std::size_t>(index)];
        const DayInput input{civilFromDays(day), listedOn(index, day, closes, plans), {}};
        if (Result<void> added = builder.addDay(input); !added)
            return Failure{dayText(day) + ": " + added.error()};
        const std::size_t blockSize = db.blocks(index, index).at(0).second.size();
        if (blockSize > MaxBlockSize)
            return Failure{dayText(day) + ": the day's compressed block takes " +
                           std::to_string(blockSize) + " bytes, more than an answer can carry"};
    }

    const int added = calendar.last() + 1 - calendar.firstNew;
    if (added == 0) {
        report += calendar.firstNew > 0
                      ? "The market is up to date: the files hold no day after its last day, " +
                            dayText(lastStored) + ".\n"
                      : "The files hold no market day; nothing was written.\n";
    } else {
        report += std::string(settings.dryRun ? "Would add " : "Added ") + std::to_string(added) +
                  " market days from " +
                  dayText(calendar.days[static_cast<std::size_t>(calendar.firstNew)]) + " to " +
                  dayText(calendar.days.back()) + ": " + std::to_string(newShares) +
                  " new shares, " + std::to_string(leaving) + " leaving; the market " +
                  (settings.dryRun ? "would have " : "has ") + std::to_string(calendar.last() + 1) +
                  " days." + (settings.dryRun ? " Nothing was written." : "") + "\n";
        // A dry run has met the same refusals by now; it ends without a commit, so the added days
        // are not kept.
        if (!settings.dryRun) {
            builder.saveState();
            transaction.commit();
        }
    }
    // Read from the builder rather than the database, so a dry run reports the market as the
    // builder left it.
    if (builder.latestDay() >= 0) report += lastDayMedian(builder.state());
    return report;
}

} // namespace sv::server
