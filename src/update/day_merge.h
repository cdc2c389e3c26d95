#pragma once

#include "day_content.h"
#include "price_answer.h"
#include "store/price_store.h"

#include <functional>
#include <string>

namespace sv {

// Merges one day's content into the store at day index `day` (1..DayCount-1): corrections
// of day-1, leavers gathered after the delisted rows, new shares appended (a name that is
// delisted takes over that share's history), the day's prices, then leavers with fewer than
// two prices are dropped and the rest become delisted. Fails saying what is wrong with the
// content (ends early, index out of range, more prices than live shares, a new share named
// like a live one, more shares than a prices file holds); the content is checked whole
// first, so after a failure the store is unchanged.
Result<void> mergeDayBlock(PriceStore& store, const Bytes& content, int day);

// What merged market days brought; applyPriceAnswer counts it, an update adds up its rounds.
struct UpdateSummary {
    int daysAdded = 0;         // market days merged
    PackedDate latestDate = 0; // date of the newest of them; 0 while none
    int newIssues = 0;         // new shares without a delisted history
    int returnedShares = 0;    // new names that took over the history of a delisted share
    int leftShares = 0;        // shares that left the market, kept as delisted or dropped

    UpdateSummary& operator+=(const UpdateSummary& later);
    friend bool operator==(const UpdateSummary&, const UpdateSummary&) = default;
};

// How a merge that went ahead ended; an answer that cannot be merged is a failure instead.
enum class MergeOutcome {
    Merged,    // every day is in the store
    Cancelled, // the progress callback stopped it; the store is part-merged
};

struct MergedAnswer {
    MergeOutcome outcome = MergeOutcome::Merged;
    UpdateSummary summary; // what the merged days brought, when Merged
};

// Called after each merged day with the number of days merged so far (1..n); returning
// false stops the merge before the next day.
using MergeProgress = std::function<bool(int mergedDays)>;

// Applies an answer of 1..252 days to the store in place: the one merge of the program,
// used by the update, the server's export and the server's day recording. Refuses, before
// changing anything, an answer whose days do not ascend or do not start after the latest
// day held, and one with any day that does not inflate or whose content does not fit the
// store as the days before it leave it (see LiveNames for the names and the share limit):
// the failure names the faulty day. Otherwise shifts
// the window by n days, writes the dates, and merges day k at DayCount - n + k, calling
// `progress` after each. A cancelled merge leaves the store part-merged: a caller that may
// cancel merges into a copy it can drop.
Result<MergedAnswer> applyPriceAnswer(PriceStore& store, const PriceAnswer& answer,
                                      const MergeProgress& progress = {});

} // namespace sv
