#pragma once

#include "chart_subject.h"

#include <string>

namespace sv {

// Returns the title over the graph (Windows-1252): "AllShareAvg (+2%)" for the category
// average, "ACME (-3% @ 41\xBDp)" for a share priced on the latest day, and
// "ACME (Delisted?)" for a delisted share or one without a latest price. Changes are whole
// percents against the day before, rounded half to even; a day before without a value counts
// as no change.
std::string graphTitle(const ChartSubject& subject);

} // namespace sv
