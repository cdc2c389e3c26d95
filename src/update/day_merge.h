#pragma once

#include "day_content.h"
#include "price_answer.h"
#include "store/price_store.h"

#include <optional>
#include <string>

namespace sv {

// Merges one day's content into the store at day index `day` (1..DayCount-1): corrections
// of day-1, leavers gathered after the delisted rows, new shares appended (a name that is
// delisted takes over that share's history), the day's prices, then leavers with fewer than
// two prices are dropped and the rest become delisted. Returns an empty string on success,
// else what is wrong with the content (ends early, index out of range, more prices than
// live shares); the content is checked whole first, so after an error the store is unchanged.
std::string mergeDayBlock(PriceStore& store, const Bytes& content, int day);

// Shifts the store's window by the answer's day count (1..252; none does nothing) and writes
// the new days' dates at the end, ready for the days to be merged one by one at
// DayCount - n + k.
void shiftForAnswer(PriceStore& store, const PriceAnswer& answer);

// Result of applying an answer: the updated store, or an error text naming the faulty day.
struct MergedAnswer {
    std::optional<PriceStore> store;
    std::string error;
};

// Applies a whole answer of 1..252 days to a copy of the store (window shift, dates, each
// day's merge) and returns it, so that a bad answer leaves the
// caller's store untouched. The days must ascend and start after the latest day held; the
// first faulty day ends the merge with an error naming it.
MergedAnswer applyPriceAnswer(const PriceStore& store, const PriceAnswer& answer);

} // namespace sv
