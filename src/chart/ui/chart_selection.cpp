#include "chart_selection.h"

namespace sv {

ChartSubject chartSubjectOf(const ProgramState& state) {
    // Category-average names are eleven characters, share slots nine: they cannot collide.
    if (state.selectedShareName == allAvgStr(state.scope.scope))
        return categoryAverageSubject(state.store, state.categoryAverage, state.scope.scope);
    return shareSubject(state.store, state.selectedShare);
}

} // namespace sv
