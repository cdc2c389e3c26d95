/*
 * Lays out the labels of both graph axes: month divisions along the time axis and value ticks at a
 * round spacing. Days and pence become pixels through the same GraphGeometry that places the
 * lines, so the scales agree with them. The caller's TextWidth measures the labels, which keeps
 * this code free of any font.
 */
#include "graph_scale.h"

#include "store/packed.h"
#include "text/whole_number.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace sv {

namespace {

constexpr std::string_view MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

constexpr std::array<float, 12> ValueSteps = {0.25f, 0.5f, 1,   2,   5,   10,
                                              20,    50,   100, 200, 500, 1000};

// The most steps the value scale may show.
constexpr float MostSteps = 13;

int monthOf(const GraphModel& model, int day) {
    return unpackDate(model.dates[day]).month;
}

} // namespace

std::string_view monthName(int month) {
    if (month < 1 || month > 12) return {};
    return MonthNames.substr(static_cast<std::size_t>(month - 1) * 3, 3);
}

int labelMonthsFromText(std::string_view text) {
    return parseWholeNumber(text, 1, INT_MAX).value_or(12);
}

std::vector<MonthDivision> monthDivisions(const GraphModel& model, const GraphGeometry& geometry,
                                          int labelMonths, const TextWidth& textWidth) {
    // Keeps the division below from meeting zero or a negative count.
    if (labelMonths < 1) labelMonths = 12;
    // A box 600 pixels wide gives 50 for 12 months, so whole names, but 25 for 24 months, so
    // single letters.
    const bool wholeNames = geometry.width() / labelMonths > 28;
    std::vector<MonthDivision> divisions;
    int i = model.windowStart;
    int x = GraphLeft;
    for (;;) {
        MonthDivision division;
        division.x = x;
        division.month = monthOf(model, i);
        int j = i + 1;
        // Leaves j on the first day of the next month, or on DayCount, which geometry.x accepts as
        // the right end of the window.
        while (j < DayCount && monthOf(model, j) == division.month)
            ++j;
        const int xn = geometry.x(j);
        division.label = std::string(monthName(division.month).substr(0, wholeNames ? 3 : 1));
        const int lx = (x + xn - textWidth(division.label)) / 2;
        // In a stretch from 48 to 60 a label 14 pixels wide would start at 47, left of the
        // division line, and is not shown.
        division.labelShown = lx > x && !division.label.empty();
        division.labelX = lx;
        division.labelY = geometry.baseLine() + 2;
        divisions.push_back(std::move(division));
        if (j >= DayCount) break;
        x = xn;
        i = j;
    }
    return divisions;
}

float valueStep(float graphLow, float graphHigh) {
    const float range = graphHigh - graphLow;
    // The steps ascend, so the first that fits is the finest: a range of 30 gives 30 steps of 1,
    // 15 of 2 and 6 of 5, so 5 is returned.
    for (float step : ValueSteps)
        if (range / step <= MostSteps) return step;
    return ValueSteps.back();
}

std::string valueText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

std::vector<ValueTick> valueTicks(const GraphModel& model, const GraphGeometry& geometry,
                                  const TextWidth& textWidth) {
    const float step = valueStep(model.graphLow, model.graphHigh);
    // Adding 0 turns a -0 (a range starting just below zero) into 0.
    float v = std::trunc(model.graphLow / step) * step + 0.0f;
    // Truncation lands below a positive graphLow that is no multiple: 99.75 with step 5 gives 95,
    // moved up to 100. A negative one is truncated upwards and needs no move.
    if (v < model.graphLow) v += step;
    std::vector<ValueTick> ticks;
    do {
        ValueTick tick;
        tick.value = v;
        tick.y = geometry.y(v);
        tick.label = valueText(v);
        tick.labelX = GraphLeft - textWidth(tick.label) - 8;
        tick.labelY = tick.y - 6;
        ticks.push_back(std::move(tick));
        const float next = v + step;
        if (!(next > v)) break; // the step no longer counts at this magnitude
        v = next;
    } while (v <= model.graphHigh);
    return ticks;
}

} // namespace sv
