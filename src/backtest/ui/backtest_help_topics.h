#pragma once

namespace sv {

// Help topics of the Backtest page: the page's own, which its controls share, and the map's.
inline constexpr int BacktestTopic = 520;
inline constexpr int ProfitMapTopic = 620;

} // namespace sv
