#include "day_merge.h"

#include "live_names.h"
#include "store/packed.h"

#include <algorithm>
#include <string_view>

namespace sv {

namespace {

std::string_view slotOf(const PriceStore& store, int row) {
    return std::string_view(store.shareNames)
        .substr(static_cast<std::size_t>(row) * NameWidth, NameWidth);
}

PriceRow& rowOf(PriceStore& store, int row) {
    return store.priceRows[static_cast<std::size_t>(row)];
}

// Returns the delisted row (below delistedCount) whose slot equals the row's slot, or -1.
int findDelisted(const PriceStore& store, int row) {
    const std::string_view name = slotOf(store, row);
    for (int i = 0; i < store.delistedCount; ++i)
        if (slotOf(store, i) == name) return i;
    return -1;
}

// Gives a returning share the history of its delisted row, the last known price carried
// forward to the end of the window; a delisted row without prices gives nothing.
void takeOverHistory(PriceStore& store, int from, int to) {
    const PriceRow& old = rowOf(store, from);
    const auto last = std::find_if(old.rbegin(), old.rend(), [](PackedPrice p) { return p != 0; });
    if (last == old.rend()) return;
    const auto e = old.rend() - last - 1; // latest day with a price
    PriceRow& row = rowOf(store, to);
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
int addNewShares(PriceStore& store, const std::vector<std::string>& names) {
    int r = store.shareCount();
    int returned = 0;
    for (const std::string& name : names)
        store.appendShare(name);
    while (r < store.shareCount()) {
        const int i = findDelisted(store, r);
        if (i < 0) {
            ++r;
            continue;
        }
        takeOverHistory(store, i, r);
        store.deleteShare(i);
        --store.delistedCount;
        ++returned;
        // The returned share moved up to r - 1; position r now holds the next new row.
    }
    return returned;
}

// Applies a content already checked against the store and counts what it brought.
void mergeDay(PriceStore& store, const DayContent& content, int day, UpdateSummary& summary) {
    const auto dayIndex = static_cast<std::size_t>(day);
    for (const auto& [index, price] : content.corrections)
        rowOf(store, store.delistedCount + index)[dayIndex - 1] = price;

    const int first = store.delistedCount;
    for (std::size_t t = 0; t < content.leavers.size(); ++t)
        store.swapRows(first + content.leavers[t], first + static_cast<int>(t));

    const int returned = addNewShares(store, content.newNames);

    // The leavers sit right after the delisted rows, which returning shares may have shortened.
    int m = static_cast<int>(content.leavers.size());
    auto price = content.prices.begin();
    for (int row = store.delistedCount + m; row < store.shareCount(); ++row)
        rowOf(store, row)[dayIndex] = *price++;

    for (int row = store.delistedCount + m - 1; row >= store.delistedCount; --row) {
        if (hasTwoPrices(rowOf(store, row))) continue;
        store.deleteShare(row);
        --m;
    }
    store.delistedCount += m;

    summary.daysAdded += 1;
    summary.latestDate = store.marketDates[dayIndex];
    summary.newIssues += static_cast<int>(content.newNames.size()) - returned;
    summary.returnedShares += returned;
    summary.leftShares += static_cast<int>(content.leavers.size());
}

std::string dayLabel(std::size_t k, std::size_t n, PackedDate date) {
    return "Day " + std::to_string(k + 1) + " of " + std::to_string(n) + " (" + dateText(date) +
           ") of the price server's answer cannot be merged. ";
}

// Returns why the answer's days cannot follow the store's window, or an empty string.
std::string checkAnswerDays(const PriceStore& store, const PriceAnswer& answer) {
    const std::size_t n = answer.days.size();
    if (n == 0) return "The price server's answer holds no days.";
    if (n > MaxAnswerDays) return "The price server's answer holds more than 252 days.";
    const PackedDate latest = store.marketDates[DayCount - 1];
    if (answer.days[0].date <= latest)
        return "The price server's answer starts on " + dateText(answer.days[0].date) +
               ", not after the latest day held (" + dateText(latest) + ").";
    for (std::size_t k = 1; k < n; ++k)
        if (answer.days[k].date <= answer.days[k - 1].date)
            return "The price server's answer has its days out of date order (day " +
                   std::to_string(k + 1) + " of " + std::to_string(n) + ").";
    return {};
}

// Inflates and reads every day of the answer against the live count the days before it
// leave, so that a faulty day is found before the store changes. Returns the error.
std::string readAnswerDays(const PriceStore& store, const PriceAnswer& answer,
                           std::vector<DayContent>& contents) {
    const std::size_t n = answer.days.size();
    int liveCount = store.liveCount();
    LiveNames live(store);
    // The tracker views the names of the contents: they must not move while it lives.
    contents.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const AnswerDay& day = answer.days[k];
        const InflatedBlock inflated = inflateDayBlock(day.block);
        if (!inflated.content) return dayLabel(k, n, day.date) + inflated.error;
        DecodedDay decoded = decodeDayContent(*inflated.content, liveCount);
        if (!decoded.content) return dayLabel(k, n, day.date) + decoded.error;
        contents.push_back(std::move(*decoded.content));
        if (std::string error = live.takeDay(contents.back()); !error.empty())
            return dayLabel(k, n, day.date) + error;
        // Leavers go (delisted or dropped), new shares join; returns keep the count.
        liveCount += static_cast<int>(contents.back().newNames.size()) -
                     static_cast<int>(contents.back().leavers.size());
    }
    return {};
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

std::string mergeDayBlock(PriceStore& store, const Bytes& content, int day) {
    if (day < 1 || day >= DayCount)
        return "Day index " + std::to_string(day) + " is outside the price window.";
    DecodedDay decoded = decodeDayContent(content, store.liveCount());
    if (!decoded.content) return decoded.error;
    if (std::string error = LiveNames(store).takeDay(*decoded.content); !error.empty())
        return error;
    UpdateSummary ignored;
    mergeDay(store, *decoded.content, day, ignored);
    return {};
}

MergeResult applyPriceAnswer(PriceStore& store, const PriceAnswer& answer,
                             const MergeProgress& progress) {
    std::vector<DayContent> contents;
    std::string error = checkAnswerDays(store, answer);
    if (error.empty()) error = readAnswerDays(store, answer, contents);
    if (!error.empty()) return {MergeOutcome::Refused, std::move(error), {}};

    const int n = static_cast<int>(contents.size());
    store.shiftWindow(n);
    for (int k = 0; k < n; ++k)
        store.marketDates[static_cast<std::size_t>(DayCount - n + k)] =
            answer.days[static_cast<std::size_t>(k)].date;

    MergeResult result;
    for (int k = 0; k < n; ++k) {
        mergeDay(store, contents[static_cast<std::size_t>(k)], DayCount - n + k, result.summary);
        if (progress && !progress(k + 1)) return {MergeOutcome::Cancelled, {}, {}};
    }
    return result;
}

} // namespace sv
