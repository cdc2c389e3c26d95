#pragma once

#include "store/constants.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Purchase dates are packed with this year base, so years 1950..2077 fit the 7-bit field.
inline constexpr int PortfolioYearBase = 1950;
inline constexpr int PortfolioLastYear = PortfolioYearBase + 127;

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of the parts and their separator in the user's short date form; the UI takes
// them from the system's locale.
struct ShortDateFormat {
    DateOrder order = DateOrder::DayMonthYear;
    char separator = '/';
};

// Returns the packed price of a Price Paid or Price Now text: the leading whole pence
// (blanks skipped, optional sign) plus the quarters of a "\xBC", "\xBD" or "\xBE" right after
// them, in 16 bits. Anything else after the pence is ignored: "12.5" gives 12, "-" and ""
// give 0. Never fails.
PackedPrice parsePriceText(std::string_view text);

// Returns the packed purchase date (year base 1950) of a Date of Purchase text in the given
// short date form: 0 for "-", nothing for a text that is not a real calendar date in
// 1950..2077. A year of one or two digits means 1950..2049 (50..99 the 1900s).
std::optional<PackedDate> parseDateText(std::string_view text, ShortDateFormat format);

// Returns the signed whole number before the first "%" of a Change on Day text ("+5% (+3\xBDp)"
// gives 5), or nothing when that part is not one (a blank cell, no "%").
std::optional<int> parsePercentText(std::string_view text);

// Returns the Date of Purchase text of a packed date: day, month and four-digit year without
// leading zeros in the order and with the separator of the format ("29/2/2004"), "-" for 0.
std::string purchaseDateText(PackedDate date, ShortDateFormat format);

// Returns a calendar date as a Date of Purchase text, as purchaseDateText writes it.
std::string dateText(int day, int month, int year, ShortDateFormat format);

} // namespace sv
