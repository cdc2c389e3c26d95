#pragma once

#include "chart/chart_subject.h"
#include "ui/program_state.h"

namespace sv {

// Returns what the chart shows for the selection: the category average when its name is
// selected, otherwise the share in the selected row.
ChartSubject chartSubjectOf(const ProgramState& state);

} // namespace sv
