#pragma once

#include <string>

namespace sv {

// Returns x rounded once, halves to even, at the coarser of its 7th significant digit and its
// 2nd decimal, written with two decimals and '.' ("12.50", "-3.00", "1234568.00"). A value
// that rounds to zero is written "0.00", never "-0.00". Locale separators are the UI's concern.
std::string moneyText(long double x);

// Returns moneyText of x * 100 (taken exactly) followed by "%" ("4.25%").
std::string percentText(long double x);

// Returns a report line with the '.' of each number moneyText or percentText wrote in it
// replaced by the locale's decimal separator, as the window shows reports ("Total profit:
// 12,50%"). A settings line ("Trading ...", "Spread betting, ...") has no such number but may
// name a file, and is returned as it is.
std::string withDecimalSeparator(const std::string& line, char separator);

} // namespace sv
