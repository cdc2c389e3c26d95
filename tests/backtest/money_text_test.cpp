// Money and percent texts: one rounding of the exact value, halves to even.
#include "backtest/money_text.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(MoneyText, RoundsOnceAtTheCoarserOfSevenDigitsAndTwoDecimals) {
    const struct {
        long double x;
        const char* text;
    } cases[] = {
        {12.5, "12.50"},
        {-3, "-3.00"},
        {0, "0.00"},
        {0.125, "0.12"}, // an exact half goes to the even digit
        {0.375, "0.38"},
        {0.999, "1.00"},
        {-0.004, "0.00"},  // never "-0.00"
        {-0.005, "-0.01"}, // the double nearest -0.005 lies just beyond it
        {1.16f, "1.16"},
        {123456.785, "123456.80"}, // the 7th digit is coarser than the 2nd decimal
        {1234567.5, "1234568.00"},
        {1234568.5, "1234568.00"},
        {123456789, "123456800.00"},
        {-98765432.1, "-98765430.00"},
        {9999999.6, "10000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moneyText(c.x), c.text) << static_cast<double>(c.x);
}

TEST(PercentText, IsTheMoneyTextOfTheExactHundredfold) {
    const struct {
        long double x;
        const char* text;
    } cases[] = {
        {0.2, "20.00%"},
        {0.0425, "4.25%"},
        {-0.1, "-10.00%"},
        {1.0L / 3, "33.33%"},
        // 0.00125 as a double is a little above it; multiplying in double would give 0.125
        // exactly, which would round down to 0.12.
        {0.00125, "0.13%"},
        {-0.00001, "0.00%"},
        {12345.678, "1234568.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.x), c.text) << static_cast<double>(c.x);
}

// The window writes the report's figures with the locale's decimal separator; nothing else
// in a line changes, and a settings line (which may name a file) is left as it is.
TEST(MoneyText, WindowReportTakesTheLocalesSeparatorForItsFiguresOnly) {
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Total profit: 12.50%", "Total profit: 12,50%"},
        {"Total winnings: \xA3-1234568.00", "Total winnings: \xA3-1234568,00"},
        {"7/3/05 - 9/3/05: 1.00 (\xA3"
         "2.50/pt)",
         "7/3/05 - 9/3/05: 1,00 (\xA3"
         "2,50/pt)"},
        {"Biggest win: 0.12.", "Biggest win: 0,12."},
        {"Number of trades: 3", "Number of trades: 3"},
        {"best 12.345 v1.50 1.50x 1.2.50", "best 12.345 v1.50 1.50x 1.2.50"},
        {"Trading 3 market days with yahoo data from file 1.50 prices.csv, using single 5-day "
         "simple moving average.",
         "Trading 3 market days with yahoo data from file 1.50 prices.csv, using single 5-day "
         "simple moving average."},
        {"Spread betting, long & short, 3 market days with yahoo data from file a 2.25.csv",
         "Spread betting, long & short, 3 market days with yahoo data from file a 2.25.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withDecimalSeparator(c.line, ','), c.shown) << c.line;
        EXPECT_EQ(withDecimalSeparator(c.line, '.'), c.line);
    }
}

} // namespace
} // namespace sv
