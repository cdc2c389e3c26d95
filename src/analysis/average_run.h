#pragma once

// The arithmetic of one moving average of a price series, shared by the graph model, the Yahoo
// series of the backtester and the optimisation, which computes many averages of one series
// into buffers of its own. The lists' scans take the same steps from average_steps.h.

namespace sv {

// Returns the day the graph seeds an n-day average on: the window's first day when a simple
// average finds its n seed days inside the series, else the n-th day of the series.
inline int averageSeedDay(int n, bool simple, int graphStart, int firstSeriesDay) {
    return simple && graphStart - n + 1 >= firstSeriesDay ? graphStart : firstSeriesDay + n - 1;
}

// Computes the n-day average of price(d) into out(d) for the days e .. end - 1, seeded on
// day e with the mean of days e - n + 1 .. e: simple averages slide a sum held as a float,
// exponential ones run E <- E + (price - E) * alpha with alpha = 2 / (n + 1) as a float. Each
// step is evaluated in long double and rounded to float once.
//
// Two shortcuts give the same floats faster. A quotient of two floats rounded to 64 bits and
// then to 24 is the correctly rounded float quotient (64 >= 2 * 24 + 2), which is what float
// division gives. When quarterPence says that every price is a whole number of quarter pence
// below 16384 (a share's prices), every sum and difference is a multiple of a quarter far
// below 2^62, so the long double steps are exact and only the rounding to float acts: float
// arithmetic on sum + (price(d) - price(d - n)), whose difference is exact in a float too,
// rounds the same exact value once.
template <class Price, class Out>
void runAverage(const Price& price, const Out& out, int n, int e, int end, bool simple,
                bool quarterPence) {
    using Extended = long double;
    if (n < 1 || e >= end) return;
    const float length = static_cast<float>(n);
    float sum = 0;
    for (int d = e - n + 1; d <= e; ++d)
        sum = static_cast<float>(Extended(sum) + Extended(price(d)));
    out(e) = sum / length;
    if (simple && quarterPence) {
        for (int d = e + 1; d < end; ++d) {
            sum += price(d) - price(d - n);
            out(d) = sum / length;
        }
    } else if (simple) {
        for (int d = e + 1; d < end; ++d) {
            sum = static_cast<float>(Extended(sum) + price(d) - price(d - n));
            out(d) = sum / length;
        }
    } else {
        const float alpha = static_cast<float>(2.0L / (n + 1));
        Extended previous = out(e);
        for (int d = e + 1; d < end; ++d) {
            const float value = static_cast<float>(previous + (price(d) - previous) * alpha);
            out(d) = value;
            previous = value;
        }
    }
}

} // namespace sv
