/*
 * Derives a date format from a locale's short date pattern and writes dates through dateText in
 * whatever format the caller passes.
 */
#include "short_date_form.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sv {

ShortDateFormat shortDateFormat(const QLocale& locale) {
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, DateOrder>, 3> firsts{{
        {pattern.indexOf('d'), DateOrder::DayMonthYear},
        {pattern.indexOf('M'), DateOrder::MonthDayYear},
        {pattern.indexOf('y'), DateOrder::YearMonthDay},
    }};
    ShortDateFormat format;
    // indexOf gives -1 for a letter the pattern lacks, and -1 would win the minimum below, so such
    // a pattern keeps the default format.
    if (std::any_of(firsts.begin(), firsts.end(), [](const auto& f) { return f.first < 0; }))
        return format;
    // The part that comes first decides the order; the three orders differ there.
    format.order = std::min_element(firsts.begin(), firsts.end())->second;
    // Takes the first ASCII character that is neither letter nor space: "d. M. yyyy" gives '.'.
    for (const QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c.unicode() < 0x80) {
            format.separator = static_cast<char>(c.unicode());
            break;
        }
    return format;
}

std::string purchaseDateText(const QDate& date, ShortDateFormat format) {
    return dateText(date.day(), date.month(), date.year(), format);
}

} // namespace sv
