/*
 * Pins the figures and captions a portfolio view shows: a holding's worth in whole pounds, the
 * change since purchase, the change on the day and the total line. The tests share one shape: a
 * table of inputs with the expected result, run in a loop that prints the inputs on failure. Most
 * rows sit where rounding, a sign or a zero could go either way.
 */
#include "portfolio/portfolio_total.h"
#include "portfolio/valuation_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sv {
namespace {

// Shares times pence, divided by 100, with exact halves going to the even pound. 125 at 10p is
// 12.5 and gives 12, while 135 at 10p is 13.5 and gives 14, so rounding halves up would fail the
// first. A negative holding follows the same rule: -4.5 gives -4.
TEST(WholePounds, RoundsHalvesToTheEvenPound) {
    const struct {
        std::int32_t held;
        float pence;
        std::int64_t pounds;
    } cases[] = {
        {1000, 100.0f, 1000}, {1000, 110.0f, 1100}, {250, 12.5f, 31}, // 31.25
        {125, 10.0f, 12},                                             // 12.5
        {135, 10.0f, 14},                                             // 13.5
        {1000, 0.0f, 0},      {-30, 15.0f, -4},                       // -4.5
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholePounds(c.held, c.pence), c.pounds) << c.held << " at " << c.pence;
}

// The percentage is the last price as a share of the paid one, rounded, less 100: 8 to 8.5 is
// 106.25, so "+6". A gain that rounds away loses its sign too.
TEST(TotalChangeText, SignsOnlyGainsAndReadsNothingPaidAsNoChange) {
    const struct {
        float paid;
        float last;
        const char* text;
    } cases[] = {
        {100.0f, 110.0f, "+10"}, {100.0f, 100.0f, "0"}, {100.0f, 88.0f, "-12"},
        {100.0f, 0.0f, "-100"},  {0.0f, 110.0f, "0"},   {8.0f, 8.5f, "+6"}, // 106.25
        {8.0f, 8.75f, "+9"},     {200.0f, 201.0f, "0"}, // 100.5 goes to the even 100
    };
    for (const auto& c : cases)
        EXPECT_EQ(totalChangeText(c.paid, c.last), c.text) << c.paid << " to " << c.last;
}

// Percent and pence are worked out apart, so 100 to 99.5 reads 0% yet still shows the lost half
// penny. A zero percent has no sign, but zero pence carries a plus.
TEST(ChangeOnDayText, GivesWholePercentAndSignedQuarterPence) {
    const struct {
        float prev;
        float last;
        const char* text;
    } cases[] = {
        {100.0f, 105.0f, "+5% (+5p)"},
        {100.0f, 97.0f, "-3% (-3p)"},
        {100.0f, 100.25f, "0% (+\xBCp)"},
        {100.0f, 99.5f, "0% (-\xBDp)"}, // 99.5 rounds to the even 100
        {10.0f, 10.0f, "0% (+0p)"},
        {100.0f, 98.75f, "-1% (-1\xBCp)"},
        {20.0f, 21.5f, "+8% (+1\xBDp)"}, // 107.5 rounds to the even 108
        {10.0f, 0.0f, "-100% (-10p)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changeOnDayText(c.prev, c.last), std::optional<std::string>(c.text))
            << c.prev << " to " << c.last;
}

// A zero price the day before leaves nothing to divide by, so there is no text at all, where
// totalChangeText gives "0" for nothing paid.
TEST(ChangeOnDayText, NothingWithoutAPriceTheDayBefore) {
    EXPECT_EQ(changeOnDayText(0.0f, 105.0f), std::nullopt);
}

// The word carries the sign and the number stays positive: 450 for 500 paid is 90%, hence "10%
// loss". The literals are split after \xA3 because a hex escape would swallow the digits that
// follow it.
TEST(PortfolioTotalText, ShowsValueNowAndTheWholeProfitOrLoss) {
    const struct {
        std::int64_t nowSum;
        std::int64_t paidSum;
        const char* caption;
    } cases[] = {
        {0, 0,
         "Total value: \xA3"
         "0 (0% profit)"},
        {1100, 1000,
         "Total value: \xA3"
         "1100 (10% profit)"},
        {450, 500,
         "Total value: \xA3"
         "450 (10% loss)"},
        {900, 1000,
         "Total value: \xA3"
         "900 (10% loss)"},
        {500, 0,
         "Total value: \xA3"
         "500 (0% profit)"},
        {1005, 1000,
         "Total value: \xA3"
         "1005 (0% profit)"}, // 100.5 goes to the even 100
        {1015, 1000,
         "Total value: \xA3"
         "1015 (2% profit)"}, // 101.5 goes to the even 102
        // nowSum * 100 is past 32 bits.
        {30000000, 20000000,
         "Total value: \xA3"
         "30000000 (50% profit)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portfolioTotalText(c.nowSum, c.paidSum), c.caption) << c.nowSum;
}

} // namespace
} // namespace sv
