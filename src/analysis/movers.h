#pragma once

#include "dates/calendar_date.h"
#include "store/scope.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// The fixed periods of the Risers & Fallers page, in the order of its period list.
enum class MoverPeriod : int {
    AsAbove = 0, // the pickers as they stand
    Day,
    Week,
    Month,
    Quarter,
    OneYear,
    TwoYears,
    ThreeYears,
};
inline constexpr int MoverPeriodCount = 8;

// Returns the item texts of the period list, in order ("As above", "Day", ...).
const std::array<const char*, MoverPeriodCount>& moverPeriodTexts();

// Returns the starting date of a fixed period ending on `finish`, or nothing for AsAbove.
std::optional<CalendarDate> periodStart(CalendarDate finish, MoverPeriod period);

// The two market days whose prices are compared.
struct MoverDays {
    int start = 0;  // s, always before finish
    int finish = 0; // t, at least day 1
};

// Returns the finishing day, the latest stored day whose key is not above toKey, and the
// starting day, the latest earlier day whose key is not above fromKey (day 0 when none).
// Nothing when the finishing day would be day 0: no earlier day could serve as the start.
std::optional<MoverDays> moverDays(const std::array<PackedDate, DayCount>& marketDates, int fromKey,
                                   int toKey);

// A share that moved between the two days, by its whole per cent (without sign).
struct Mover {
    int row = 0;
    int percent = 0;
};

struct MoversLists {
    std::vector<Mover> risers; // in list order: largest first
    std::vector<Mover> fallers;
};

// Returns the whole-per-cent change of a price from `from` to `to`: 100 * to / from rounded
// to the nearest whole number (halves to even) less 100, formed in long double.
int percentChange(float from, float to);

// Returns the risers and fallers in scope (delisted shares included) that have a price on
// both days, each largest change first and, among equal changes, in reverse name order.
MoversLists moversScan(const PriceStore& store, const ScopeSettings& scope, MoverDays days);

// Returns the list item of a mover: its name slot, a blank, the per cent and "%".
std::string moverItemText(const PriceStore& store, const Mover& mover);

} // namespace sv
