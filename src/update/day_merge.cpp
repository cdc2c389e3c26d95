#include "day_merge.h"

#include "inflate_ahead.h"
#include "live_names.h"
#include "merge_rows.h"
#include "store/packed.h"

#include <algorithm>
#include <string_view>

namespace sv {

namespace {

// Returns the delisted row (below delistedCount) whose slot equals the row's slot, or -1.
int findDelisted(const MergeRows& rows, int row) {
    const std::string_view name = rows.slot(row);
    for (int i = 0; i < rows.store().delistedCount; ++i)
        if (rows.slot(i) == name) return i;
    return -1;
}

// Gives a returning share the history of its delisted row, the last known price carried
// forward to the end of the window; a delisted row without prices gives nothing.
void takeOverHistory(MergeRows& rows, int from, int to) {
    const PriceRow& old = rows.row(from);
    const auto last = std::find_if(old.rbegin(), old.rend(), [](PackedPrice p) { return p != 0; });
    if (last == old.rend()) return;
    const auto e = old.rend() - last - 1; // latest day with a price
    PriceRow& row = rows.row(to);
    std::copy(old.begin(), old.begin() + e, row.begin());
    std::fill(row.begin() + e, row.end(), old[static_cast<std::size_t>(e)]);
}

bool hasTwoPrices(const PriceRow& row) {
    int count = 0;
    for (PackedPrice p : row)
        if (p != 0 && ++count == 2) return true;
    return false;
}

// Appends the new shares; each one named like a delisted share takes that row's place.
// Returns how many did.
int addNewShares(MergeRows& rows, const std::vector<std::string>& names) {
    int& delistedCount = rows.store().delistedCount;
    int r = rows.shareCount();
    int returned = 0;
    for (const std::string& name : names)
        rows.appendShare(name);
    while (r < rows.shareCount()) {
        const int i = findDelisted(rows, r);
        if (i < 0) {
            ++r;
            continue;
        }
        takeOverHistory(rows, i, r);
        rows.deleteShare(i);
        --delistedCount;
        ++returned;
        // The returned share moved up to r - 1; position r now holds the next new row.
    }
    return returned;
}

// Applies a content already checked against the store and counts what it brought.
void mergeDay(MergeRows& rows, const DayContent& content, int day, UpdateSummary& summary) {
    int& delistedCount = rows.store().delistedCount;
    const auto dayIndex = static_cast<std::size_t>(day);
    for (const auto& [index, price] : content.corrections)
        rows.row(delistedCount + index)[dayIndex - 1] = price;

    const int first = delistedCount;
    for (std::size_t t = 0; t < content.leavers.size(); ++t)
        rows.swapRows(first + content.leavers[t], first + static_cast<int>(t));

    const int returned = addNewShares(rows, content.newNames);

    // The leavers sit right after the delisted rows, which returning shares may have shortened.
    int m = static_cast<int>(content.leavers.size());
    auto price = content.prices.begin();
    for (int row = delistedCount + m; row < rows.shareCount(); ++row)
        rows.row(row)[dayIndex] = *price++;

    for (int row = delistedCount + m - 1; row >= delistedCount; --row) {
        if (hasTwoPrices(rows.row(row))) continue;
        rows.deleteShare(row);
        --m;
    }
    delistedCount += m;

    summary.daysAdded += 1;
    summary.latestDate = rows.store().marketDates[dayIndex];
    summary.newIssues += static_cast<int>(content.newNames.size()) - returned;
    summary.returnedShares += returned;
    summary.leftShares += static_cast<int>(content.leavers.size());
}

std::string dayLabel(std::size_t k, std::size_t n, PackedDate date) {
    return "Day " + std::to_string(k + 1) + " of " + std::to_string(n) + " (" + dateText(date) +
           ") of the price server's answer cannot be merged. ";
}

// Fails saying why the answer's days cannot follow the store's window.
Result<void> checkAnswerDays(const PriceStore& store, const PriceAnswer& answer) {
    const std::size_t n = answer.days.size();
    if (n == 0) return Failure{"The price server's answer holds no days."};
    if (n > MaxAnswerDays) return Failure{"The price server's answer holds more than 252 days."};
    const PackedDate latest = store.marketDates[DayCount - 1];
    if (answer.days[0].date <= latest)
        return Failure{"The price server's answer starts on " + dateText(answer.days[0].date) +
                       ", not after the latest day held (" + dateText(latest) + ")."};
    for (std::size_t k = 1; k < n; ++k)
        if (answer.days[k].date <= answer.days[k - 1].date)
            return Failure{"The price server's answer has its days out of date order (day " +
                           std::to_string(k + 1) + " of " + std::to_string(n) + ")."};
    return {};
}

// Inflates and reads every day of the answer against the live count the days before it
// leave, so that a faulty day is found before the store changes. Returns the days' contents
// in order, or the failure of the first faulty day.
Result<std::vector<DayContent>> readAnswerDays(const PriceStore& store, const PriceAnswer& answer) {
    std::vector<DayContent> contents;
    const std::size_t n = answer.days.size();
    int liveCount = store.liveCount();
    LiveNames live(store);
    // The tracker views the names of the contents: they must not move while it lives.
    contents.reserve(n);
    InflateAhead blocks(answer);
    for (std::size_t k = 0; k < n; ++k) {
        const AnswerDay& day = answer.days[k];
        const Result<Bytes> inflated = blocks.take(k);
        if (!inflated) return Failure{dayLabel(k, n, day.date) + inflated.error()};
        Result<DayContent> decoded = decodeDayContent(*inflated, liveCount);
        if (!decoded) return Failure{dayLabel(k, n, day.date) + decoded.error()};
        contents.push_back(std::move(*decoded));
        if (const Result<void> taken = live.takeDay(contents.back()); !taken)
            return Failure{dayLabel(k, n, day.date) + taken.error()};
        // Leavers go (delisted or dropped), new shares join; returns keep the count.
        liveCount += static_cast<int>(contents.back().newNames.size()) -
                     static_cast<int>(contents.back().leavers.size());
    }
    return contents;
}

} // namespace

UpdateSummary& UpdateSummary::operator+=(const UpdateSummary& later) {
    if (later.daysAdded > 0) latestDate = later.latestDate;
    daysAdded += later.daysAdded;
    newIssues += later.newIssues;
    returnedShares += later.returnedShares;
    leftShares += later.leftShares;
    return *this;
}

Result<void> mergeDayBlock(PriceStore& store, const Bytes& content, int day) {
    if (day < 1 || day >= DayCount)
        return Failure{"Day index " + std::to_string(day) + " is outside the price window."};
    const Result<DayContent> decoded = decodeDayContent(content, store.liveCount());
    if (!decoded) return decoded.failure();
    if (Result<void> taken = LiveNames(store).takeDay(*decoded); !taken) return taken;
    UpdateSummary ignored;
    MergeRows rows(store, static_cast<int>(decoded->newNames.size()));
    mergeDay(rows, *decoded, day, ignored);
    rows.finish();
    return {};
}

Result<MergedAnswer> applyPriceAnswer(PriceStore& store, const PriceAnswer& answer,
                                      const MergeProgress& progress) {
    if (const Result<void> fits = checkAnswerDays(store, answer); !fits) return fits.failure();
    Result<std::vector<DayContent>> read = readAnswerDays(store, answer);
    if (!read) return read.failure();
    const std::vector<DayContent>& contents = *read;

    const int n = static_cast<int>(contents.size());
    store.shiftWindow(n);
    for (int k = 0; k < n; ++k)
        store.marketDates[static_cast<std::size_t>(DayCount - n + k)] =
            answer.days[static_cast<std::size_t>(k)].date;

    int newShares = 0;
    for (const DayContent& content : contents)
        newShares += static_cast<int>(content.newNames.size());
    MergeRows rows(store, newShares);
    MergedAnswer result;
    for (int k = 0; k < n; ++k) {
        mergeDay(rows, contents[static_cast<std::size_t>(k)], DayCount - n + k, result.summary);
        if (progress && !progress(k + 1)) {
            rows.finish();
            return MergedAnswer{MergeOutcome::Cancelled, {}};
        }
    }
    rows.finish();
    return result;
}

} // namespace sv
