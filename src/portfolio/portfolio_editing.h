#pragma once

#include "portfolio_field.h"
#include "portfolio_text.h"
#include "result/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// What a typed edit of a holding's cell comes to when it is committed: the text to store (a
// price rounded to a quarter, a tidy number), after which the row is valued and the
// portfolio marked changed; nothing when the edit is dropped quietly; or a failure saying
// why the typed text was refused.
using CellCommit = Result<std::optional<std::string>>;

// Commits the text typed into a cell of the field whose text was `previous`. Price Paid takes
// a number of pence (the locale's decimal point or '.'), shown rounded to a quarter penny
// ("12.3" gives "12\xBC"), or a price already written with a quarter character; a price that
// rounds to nothing or an emptied cell brings the previous text back quietly, and one below
// 0 or above 16383\xBE is refused. No. Held takes a signed 32-bit whole number; Date of
// Purchase a date of the short date form in 1950..2077 or "-". An unchanged text is not a
// change. Other fields never take typing.
CellCommit commitTypedCell(PortfolioField field, std::string_view typed, std::string_view previous,
                           ShortDateFormat format, char decimalPoint);

} // namespace sv
