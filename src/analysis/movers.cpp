/*
 * Ranks shares by their whole per-cent price change between two market days. A fixed period yields
 * a starting date, moverDays turns two date keys into a pair of stored days, and moversScan
 * compares every share in scope on those days and sorts the two lists. moverItemText then renders
 * a single entry.
 */
#include "movers.h"

#include "name_order.h"
#include "store/packed.h"

#include <algorithm>
#include <limits>

namespace sv {

const std::array<const char*, MoverPeriodCount>& moverPeriodTexts() {
    static const std::array<const char*, MoverPeriodCount> texts = {
        "As above", "Day", "Week", "Month", "Quarter", "One year", "Two years", "Three years"};
    return texts;
}

// Steps are calendar days and months, so the date returned need not be a market day.
std::optional<CalendarDate> periodStart(CalendarDate finish, MoverPeriod period) {
    switch (period) {
    case MoverPeriod::AsAbove:
        return std::nullopt;
    case MoverPeriod::Day:
        return daysEarlier(finish, 1);
    case MoverPeriod::Week:
        return daysEarlier(finish, 7);
    case MoverPeriod::Month:
        return monthsEarlier(finish, 1);
    case MoverPeriod::Quarter:
        return monthsEarlier(finish, 3);
    case MoverPeriod::OneYear:
        return monthsEarlier(finish, 12);
    case MoverPeriod::TwoYears:
        return monthsEarlier(finish, 24);
    case MoverPeriod::ThreeYears:
        return monthsEarlier(finish, 36);
    }
    return std::nullopt;
}

std::optional<MoverDays> moverDays(const std::array<PackedDate, DayCount>& marketDates, int fromKey,
                                   int toKey) {
    const auto key = [&](int day) {
        return static_cast<int>(marketDates[static_cast<size_t>(day)]);
    };
    // Both scans run backwards and rely on ascending keys. If the newest keys are 10, 20 and 30,
    // toKey 25 and fromKey 15 select the days of 20 and 10.
    int finish = DayCount - 1;
    while (finish > 0 && key(finish) > toKey)
        --finish;
    if (finish == 0) return std::nullopt;
    // Beginning one day below finish keeps the two days distinct even when fromKey is not below
    // toKey.
    int start = finish - 1;
    while (start > 0 && key(start) > fromKey)
        --start;
    return MoverDays{start, finish};
}

int percentChange(float from, float to) {
    const long double ratio =
        100.0L * static_cast<long double>(to) / static_cast<long double>(from);
    // Rounded to the nearest whole number, halves to even, as nearbyint does in the default
    // rounding mode but without its library call: 1.5 x 2^(digits - 1) has no bits below the
    // units, so the sum keeps none (the ratio is far below 2^50).
    constexpr long double units =
        3 * static_cast<long double>(1ULL << (std::numeric_limits<long double>::digits - 2));
    // A move from 80 to 90 gives 112.5, which rounds to 112 and returns 12; 200 to 203 gives
    // 101.5, which rounds to 102 and returns 2.
    return static_cast<int>((ratio + units) - units) - 100;
}

namespace {

void order(const PriceStore& store, std::vector<Mover>& movers) {
    std::stable_sort(movers.begin(), movers.end(), [&](const Mover& a, const Mover& b) {
        if (a.percent != b.percent) return a.percent > b.percent;
        // The swapped arguments put later names first.
        return nameLess(slotOf(store, b.row), slotOf(store, a.row));
    });
}

} // namespace

MoversLists moversScan(const PriceStore& store, const ScopeSettings& scope, MoverDays days) {
    MoversLists lists;
    for (int i = 0; i < store.shareCount(); ++i) {
        const PriceRow& row = store.priceRows[static_cast<size_t>(i)];
        if (!inScope(row, scope)) continue;
        const PackedPrice from = row[static_cast<size_t>(days.start)];
        const PackedPrice to = row[static_cast<size_t>(days.finish)];
        // An empty cell is 0: there is nothing to compare, and as the starting price it would be a
        // zero divisor.
        if (from == 0 || to == 0) continue;
        const int change = percentChange(unpackPrice(from), unpackPrice(to));
        // A change that rounds to 0 enters neither list. Falls are stored without their sign, so
        // one descending sort serves both lists.
        if (change > 0) lists.risers.push_back({i, change});
        if (change < 0) lists.fallers.push_back({i, -change});
    }
    order(store, lists.risers);
    order(store, lists.fallers);
    return lists;
}

std::string moverItemText(const PriceStore& store, const Mover& mover) {
    return store.shareName(mover.row) + " " + std::to_string(mover.percent) + "%";
}

} // namespace sv
