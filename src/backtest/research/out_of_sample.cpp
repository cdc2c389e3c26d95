#include "out_of_sample.h"

#include "backtest/backtest_report.h"
#include "backtest/search/profit_search.h"
#include "store/packed.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sv {

namespace {

// A graph window opening on windowStart, as setSeriesDays lays out one that the months open:
// simple averages are seeded on the window's first day from the prices just before it,
// exponential ones run from the first stored price; a share is drawn from its first price.
void setWindowDays(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                   int windowStart) {
    model.averages = averages;
    model.drawn = drawnAverages(averages);
    model.windowStart = windowStart;
    model.graphDays = DayCount - windowStart;
    model.graphStart = windowStart;
    model.empty = false;
    model.quarterPence = source.prices != nullptr;
    const int longest = std::max(averages.averageDays2, 1);
    model.firstSeriesDay =
        averages.simpleAverages && windowStart > longest ? windowStart - longest + 1 : 0;
    if (source.average) return;
    const PriceRow& prices = *source.prices;
    while (model.firstSeriesDay < DayCount - 1 && prices[std::size_t(model.firstSeriesDay)] == 0)
        ++model.firstSeriesDay;
    model.graphStart = std::max(model.graphStart, model.firstSeriesDay);
    model.empty = prices[std::size_t(model.firstSeriesDay)] == 0;
}

void fillWindowPrices(GraphModel& model, SeriesSource source) {
    float last = 0;
    for (int d = model.firstSeriesDay; d < DayCount; ++d) {
        const auto i = std::size_t(d);
        if (source.average) {
            model.graphSeries[i].price = (*source.average)[i];
        } else {
            if ((*source.prices)[i] != 0) last = unpackPrice((*source.prices)[i]);
            model.graphSeries[i].price = last;
        }
    }
}

std::string pairText(const BestPair& pair) {
    return std::to_string(pair.first) + ", " + std::to_string(pair.second);
}

// The side-by-side table: a caption column and two right-aligned columns, and the captions
// its rows can have.
constexpr std::size_t CaptionWidth = 18, InWidth = 10, OutWidth = 15;
constexpr std::array<const char*, 5> TableCaptions = {"", "Averages", "Profit per trade",
                                                      "Overall profit", "Trades"};

std::string tableRow(const std::string& caption, const std::string& in, const std::string& out) {
    const auto pad = [](const std::string& text, std::size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    std::string row =
        caption +
        std::string(caption.size() < CaptionWidth ? CaptionWidth - caption.size() : 0, ' ');
    return row + pad(in, InWidth) + pad(out, OutWidth);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string daysText(int days, const char* where) {
    return std::to_string(days) + (days == 1 ? " market day " : " market days ") + where;
}

} // namespace

Result<void> checkHoldout(double holdout) {
    if (holdout > 0 && holdout < 1) return {};
    return Failure{"The holdout must be a fraction between 0 and 1."};
}

SampleSplit splitWindow(int months, double holdout) {
    const int days = graphDaysFor(months);
    const int kept = std::clamp(static_cast<int>(std::lrint(days * holdout)), 1, days - 1);
    return {DayCount - days, DayCount - kept};
}

int fillOutOfSampleSeries(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                          int splitDay) {
    setWindowDays(model, source, averages, splitDay);
    if (model.empty) return DayCount;
    fillWindowPrices(model, source);
    if (model.drawn == DrawnAverages::Two) {
        calcAverage(model, averages.averageDays1, 1);
        calcAverage(model, averages.averageDays2, 2);
    } else if (model.drawn == DrawnAverages::One) {
        calcAverage(model, averages.averageDays2, 1);
    }
    return storedStartDay(model);
}

OutOfSampleCheck checkOutOfSample(SeriesSource source, const MarketDates& dates,
                                  const BacktestSettings& settings, double holdout,
                                  PairSearcher& searcher) {
    requireChecked(checkHoldout(holdout));
    requireChecked(checkSearchSettings(settings));
    OutOfSampleCheck check;
    check.split = splitWindow(settings.months, holdout);
    // The search sees the window up to the day before the split and nothing after it.
    check.inSample = searcher.search(source, settings, check.split.splitDay);
    if (!check.inSample.found()) return check;
    BacktestSettings pair = settings;
    pair.averages.averageDays1 = check.inSample.first;
    pair.averages.averageDays2 = check.inSample.second;
    // The days after the split are traded as a graph window of their own that opens on the
    // split day: its averages there are seeded from the prices before the split (the n days
    // up to the split for a simple average, every price from the first for an exponential
    // one), exactly as the graph seeds them at the start of its window, so the first
    // out-of-sample day already has both averages and no in-sample signal or position is
    // carried over.
    GraphModel model;
    const int start = fillOutOfSampleSeries(model, source, pair.averages, check.split.splitDay);
    if (!model.empty) check.outOfSample = getResults(model.graphSeries, dates, start, pair);
    const SimulationOutcome outcome{check.outOfSample.summary.percent,
                                    check.outOfSample.summary.trades};
    check.outOfSampleValue =
        searchValue(outcome, settings.type == BacktestType::OptimiseAverageProfit);
    return check;
}

std::vector<std::string> outOfSampleReport(const OutOfSampleCheck& check, const MarketDates& dates,
                                           const BacktestSettings& settings) {
    const SampleSplit& s = check.split;
    const auto dateOf = [&](int day) { return dateText(dates[std::size_t(day)]); };
    std::vector<std::string> lines = {
        "Out-of-sample check: optimised on the first " + daysText(s.inSampleDays(), "(") +
            dateOf(s.windowStart) + " - " + dateOf(s.splitDay - 1) + "), traded on the last " +
            daysText(s.outOfSampleDays(), "(") + dateOf(s.splitDay) + " - " + dateOf(DayCount - 1) +
            ").",
        ""};
    if (!check.inSample.found()) {
        lines.push_back("No pair of averages made a profit in sample.");
        lines.push_back(reportSeparator());
        return lines;
    }
    const bool perTrade = settings.type == BacktestType::OptimiseAverageProfit;
    const auto percent = [](int value) { return std::to_string(value) + "%"; };
    lines.push_back(tableRow("", "In sample", "Out of sample"));
    lines.push_back(tableRow("Averages", pairText(check.inSample), pairText(check.inSample)));
    lines.push_back(tableRow(perTrade ? "Profit per trade" : "Overall profit",
                             percent(check.inSample.value), percent(check.outOfSampleValue)));
    lines.push_back(tableRow("Trades", std::to_string(check.inSample.trades),
                             std::to_string(check.outOfSample.summary.trades)));
    lines.push_back("");
    BacktestSettings pair = settings;
    pair.averages.averageDays1 = check.inSample.first;
    pair.averages.averageDays2 = check.inSample.second;
    const std::vector<std::string> trades = tradeReport(check.outOfSample, pair);
    lines.insert(lines.end(), trades.begin(), trades.end());
    return lines;
}

std::optional<std::array<std::string, 3>> outOfSampleTableCells(const std::string& line) {
    if (line.size() != CaptionWidth + InWidth + OutWidth) return std::nullopt;
    const std::string caption = trimmed(line.substr(0, CaptionWidth));
    if (std::find(TableCaptions.begin(), TableCaptions.end(), caption) == TableCaptions.end())
        return std::nullopt;
    std::array<std::string, 3> cells = {caption, trimmed(line.substr(CaptionWidth, InWidth)),
                                        trimmed(line.substr(CaptionWidth + InWidth))};
    // Rebuilt from its cells, a row gives itself back: no other line passes.
    if (tableRow(cells[0], cells[1], cells[2]) != line || cells[1].empty() || cells[2].empty())
        return std::nullopt;
    return cells;
}

std::vector<std::string> checkOutOfSampleReport(SeriesSource source, const MarketDates& dates,
                                                const BacktestSettings& settings, double holdout) {
    PairSearcher searcher;
    return outOfSampleReport(checkOutOfSample(source, dates, settings, holdout, searcher), dates,
                             settings);
}

} // namespace sv
