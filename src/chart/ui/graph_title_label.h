#pragma once

#include "chart/chart_subject.h"

class QLabel;
class QWidget;

namespace sv {

// Returns the title over the price strip (`graphTitleLabel`): bold 16-pixel type, centred.
QLabel* makeGraphTitleLabel(QWidget* parent);

// Shows the subject's name, change on the day and latest price in the title.
void showGraphTitle(QLabel* label, const ChartSubject& subject);

} // namespace sv
