#pragma once

namespace sv {

// Help topics of the chart's controls.
inline constexpr int PriceGridTopic = 150;
inline constexpr int GraphTopic = 160;
inline constexpr int GraphTitleTopic = GraphTopic; // the title is read as part of the graph
inline constexpr int MonthsTopic = 161;
inline constexpr int ShowGridTopic = 162;
inline constexpr int Average1Topic = 163;
inline constexpr int Average2Topic = 164;

} // namespace sv
