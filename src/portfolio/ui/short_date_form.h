#pragma once

#include "portfolio/portfolio_text.h"

#include <QDate>
#include <QLocale>

#include <string>

namespace sv {

// Returns the order of day, month and year and the separator of the locale's short date
// form ("dd/MM/yyyy" gives day-month-year and '/').
ShortDateFormat shortDateFormat(const QLocale& locale = QLocale());

// Returns the date as a Date of Purchase text in that form, with a four-digit year.
std::string purchaseDateText(const QDate& date, ShortDateFormat format);

} // namespace sv
