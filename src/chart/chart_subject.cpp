/*
 * Builds the two kinds of chart subject by copying: one takes a share's row from the store, the
 * other an average the caller has already computed.
 */
#include "chart_subject.h"

namespace sv {

ChartSubject shareSubject(const PriceStore& store, int row) {
    ChartSubject subject;
    subject.dates = store.marketDates;
    // The dates are already set, so a row outside the store still has a time axis.
    if (row < 0 || row >= store.shareCount()) return subject;
    subject.name = store.shareName(row);
    subject.delisted = row < store.delistedCount;
    subject.prices = store.priceRows[static_cast<std::size_t>(row)];
    return subject;
}

ChartSubject categoryAverageSubject(const PriceStore& store, const DailyAverage& average,
                                    ShareScope scope) {
    ChartSubject subject;
    subject.name = allAvgStr(scope);
    subject.categoryAverage = true;
    subject.average = average;
    subject.dates = store.marketDates;
    return subject;
}

} // namespace sv
