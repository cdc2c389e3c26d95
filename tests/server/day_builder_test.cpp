/*
 * Checks how a day's quotes become rows of the price store. Days go in through the fixture's
 * helper, and the tests then read the builder's state, where delisted shares fill the first rows
 * and live ones follow. Row order matters as much as the prices, because a client repeats the same
 * swaps on its own copy.
 */
#include "market/day_builder.h"
#include "market/market_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace sv::server {
namespace {

// A market recorded day by day from hand-written quotes, read back as the client sees it.
class BuilderTest : public ::testing::Test {
  protected:
    sv::testing::TempFolder folder;
    MarketDb db = MarketDb::open(folder / "market.db", true).value();
    MarketBuilder builder = MarketBuilder::start(db).value();
    int nextDay = 1;

    // Records the next date in March 2026, so successive calls keep the rising order that addDay
    // insists on. The ASSERT leaves just this helper; the calling test carries on after a failure.
    void day(std::vector<NamedCell> listed, std::vector<NamedCell> corrections = {}) {
        const Result<void> added =
            builder.addDay({{2026, 3, nextDay++}, std::move(listed), std::move(corrections)});
        ASSERT_EQ(added.error(), "");
    }
    // Live names in row order, each followed by a blank, so a test can compare order and
    // membership in one string.
    std::string live() const {
        std::string names;
        const PriceStore& s = builder.state();
        for (int row = s.delistedCount; row < s.shareCount(); ++row)
            names += std::string(trimmedName(s.shareName(row))) + " ";
        return names;
    }
    // Names sit in one string at a fixed width, so the delisted ones are its first delistedCount
    // slots, padding included.
    std::string delisted() const {
        const PriceStore& s = builder.state();
        return s.shareNames.substr(0, static_cast<std::size_t>(s.delistedCount) * NameWidth);
    }
};

TEST_F(BuilderTest, LeaversAreNumberedAsTheClientsSwapsFindThem) {
    day({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    day({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
    // B and D leave: each is swapped to the front of the live rows, which moves A behind C.
    const Result<BuiltDay> built =
        buildDayContent(builder.state(), {{2026, 3, 3}, {{"A", 6}, {"C", 7}, {"E", 8}}, {}});
    ASSERT_EQ(built.error(), "");
    EXPECT_EQ(built->content.leavers, (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(built->content.prices, (std::vector<PackedPrice>{7, 6, 8}));
    day({{"A", 6}, {"C", 7}, {"E", 8}});
    EXPECT_EQ(delisted(), nameSlot("B") + nameSlot("D"));
    EXPECT_EQ(live(), "C A E ");
    const PriceStore& s = builder.state();
    EXPECT_EQ(s.priceRows[static_cast<std::size_t>(s.shareIndex(nameSlot("E")))][DayCount - 1], 8);
}

// The newest day is the last column. The correction on the second day turns B's 20 of the day
// before into 19 and leaves the new 21 alone.
TEST_F(BuilderTest, NewSharesComeLastAndCorrectionsFixTheDayBefore) {
    day({{"A", 10}, {"B", 20}});
    day({{"A", 11}, {"B", 21}, {"NEW", 5}}, {{"B", 19}});
    const PriceStore& s = builder.state();
    EXPECT_EQ(live(), "A B NEW ");
    EXPECT_EQ(s.priceRows[1][DayCount - 2], 19);
    EXPECT_EQ(s.priceRows[1][DayCount - 1], 21);
    EXPECT_EQ(s.priceRows[2][DayCount - 1], 5);
}

// B is absent on the third day only. On its return it leaves the delisted rows and keeps its old
// prices, and the gap is filled with 21, the last price before it left.
TEST_F(BuilderTest, ReturningNameTakesOverItsHistory) {
    day({{"A", 10}, {"B", 20}});
    day({{"A", 11}, {"B", 21}});
    day({{"A", 12}});
    day({{"A", 13}, {"B", 30}});
    const PriceStore& s = builder.state();
    EXPECT_EQ(s.delistedCount, 0);
    EXPECT_EQ(live(), "A B ");
    EXPECT_EQ(s.priceRows[1][DayCount - 4], 20);
    EXPECT_EQ(s.priceRows[1][DayCount - 2], 21) << "last known price carried forward";
    EXPECT_EQ(s.priceRows[1][DayCount - 1], 30);
}

// The first day is 1 March, so adding that date again is refused as not later. The other two use 9
// March, a valid date, so that the doubled name or the unknown correction is the sole reason to
// refuse. State and database must both stay as they were.
TEST_F(BuilderTest, RefusesBadDaysWithoutChangingTheMarket) {
    day({{"A", 10}});
    const PriceStore before = builder.state();
    EXPECT_NE(builder.addDay({{2026, 3, 1}, {{"A", 1}}, {}}).error(), "")
        << "date not after the last";
    EXPECT_NE(builder.addDay({{2026, 3, 9}, {{"A", 1}, {"A", 2}}, {}}).error(), "") << "name twice";
    EXPECT_NE(builder.addDay({{2026, 3, 9}, {{"A", 1}}, {{"ZZ", 3}}}).error(), "")
        << "unknown correction";
    EXPECT_EQ(builder.state().shareNames, before.shareNames);
    EXPECT_EQ(builder.state().priceRows, before.priceRows);
    EXPECT_EQ(db.days().size(), 1u);
}

} // namespace
} // namespace sv::server
