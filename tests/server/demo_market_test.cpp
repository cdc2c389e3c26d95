/*
 * Generates a demo market once, records it in a database and checks it from three sides. The first
 * tests look at the generated days themselves: dates, price spread and corrections. Others query
 * the recorded market and replay it to a date. The last updates an older store through an encoded
 * answer and expects the same store as a direct replay.
 */
#include "market/demo_market.h"
#include "market/market_builder.h"
#include "market/market_export.h"
#include "store/packed.h"
#include "support/temp_folder.h"
#include "update/day_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace sv::server {
namespace {

// One small demo market shared by the tests of this file; it takes a second to build.
class DemoMarketTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<sv::testing::TempFolder>();
        DemoOptions options;
        options.shares = 600;
        // A fixed seed and end date give the same market on each run, which the counts checked
        // below depend on.
        options.seed = 7;
        options.endDate = CalendarDate{2026, 12, 14};
        days = generateDemoMarket(options).value();
        db = std::make_unique<MarketDb>(MarketDb::open(*folder / "demo.db", true).value());
        MarketBuilder builder = MarketBuilder::start(*db).value();
        // One transaction spans the days and the saved state: they become visible together, and
        // SQLite is spared a commit for each day.
        Transaction transaction(db->database());
        for (const DayInput& day : days)
            ASSERT_EQ(builder.addDay(day).error(), "");
        builder.saveState();
        transaction.commit();
    }
    // The connection must close before the folder holding its file goes.
    static void TearDownTestSuite() {
        db.reset();
        folder.reset();
    }

    static inline std::unique_ptr<sv::testing::TempFolder> folder;
    static inline std::unique_ptr<MarketDb> db;
    static inline std::vector<DayInput> days;
};

TEST_F(DemoMarketTest, CalendarEndsOnTheGivenDayAndCoversTheWindow) {
    // The market must be longer than the window a store holds, with more than 60 days to spare, so
    // that replays can also start from older dates.
    ASSERT_GT(days.size(), static_cast<std::size_t>(DayCount) + 60);
    EXPECT_EQ(days.back().date, (CalendarDate{2026, 12, 14}));
    for (std::size_t i = 1; i < days.size(); ++i) {
        EXPECT_LT(days[i - 1].date, days[i].date);
        EXPECT_TRUE(isMarketDay(days[i].date));
    }
}

TEST_F(DemoMarketTest, PricesLookLikeAPenceMarket) {
    int under50 = 0, quarterCells = 0, unpriced = 0, above2000 = 0;
    // The chain puts a quote in one class at most, and a cell of 0 counts as unpriced rather than
    // as under 50p.
    for (const auto& [name, cell] : days.back().listed) {
        if (cell == 0)
            ++unpriced;
        else if (unpackPrice(cell) < 50)
            ++under50;
        else if (unpackPrice(cell) > 2000)
            ++above2000;
        // Tested apart from the chain, since a quarter-penny price is also one under 50p.
        if (cell > 0x3FFF) {
            ++quarterCells;
            EXPECT_LT(unpackPrice(cell), 10.0f) << "quarter pennies only below 10p";
        }
    }
    const auto quoted = static_cast<int>(days.back().listed.size());
    // Multiplying avoids integer division: of 600 quotes, at least 201 must be under 50p and at
    // most 119 above 2000p.
    EXPECT_GT(under50 * 3, quoted) << "a good third under 50p";
    EXPECT_LT(above2000 * 5, quoted);
    EXPECT_GT(quarterCells, 0);
    EXPECT_GT(unpriced, 0);
}

TEST_F(DemoMarketTest, HasIssuesLeaversReturnsAndCorrections) {
    int corrections = 0;
    for (const DayInput& day : days)
        corrections += static_cast<int>(day.corrections.size());
    EXPECT_GT(corrections, 20);

    // A name with more than one listing has left and come back; the outer query counts such names.
    Statement returns = db->database().prepare(
        "SELECT COUNT(*) FROM (SELECT name FROM listings GROUP BY name HAVING COUNT(*) > 1)");
    ASSERT_TRUE(returns.step());
    EXPECT_GT(returns.integer(0), 3);

    // value() takes away the Result; what remains may still be empty, so it is checked before use.
    const auto state = db->latestState().value();
    ASSERT_TRUE(state);
    EXPECT_GT(state->second.delistedCount, 5);
    EXPECT_EQ(state->second.liveCount(), static_cast<int>(days.back().listed.size()));
}

TEST_F(DemoMarketTest, ReplayMatchesTheQuotesOfEachShare) {
    const auto store = replayToDate(*db, packMarketDate(days.back().date));
    ASSERT_TRUE(store);
    // Keyed by name because the store's row order differs from the listing. A live row without a
    // quote makes at() throw and so fails the test.
    std::map<std::string, PackedPrice> lastQuotes(days.back().listed.begin(),
                                                  days.back().listed.end());
    for (int row = store->delistedCount; row < store->shareCount(); ++row)
        EXPECT_EQ(store->priceRows[static_cast<std::size_t>(row)][DayCount - 1],
                  lastQuotes.at(store->shareName(row)));
    // The day before the last one lies inside the recorded range but is no market day, so replay
    // refuses it.
    EXPECT_FALSE(replayToDate(*db, packMarketDate({2026, 12, 13}))) << "a Sunday";
}

TEST_F(DemoMarketTest, ClientUpdatingFiveDaysAtOnceEqualsTheExport) {
    const int last = static_cast<int>(days.size()) - 1;
    // The older store stands five days back, and the blocks from last - 4 to last are exactly the
    // five it lacks: with last at 300, it stands at 295 and receives 296 to 300.
    auto older = replayToDate(*db, packMarketDate(days[static_cast<std::size_t>(last - 5)].date));
    const auto newest = replayToDate(*db, packMarketDate(days.back().date));
    ASSERT_TRUE(older && newest);

    std::vector<AnswerDay> answerDays;
    for (auto& [day, block] : db->blocks(last - 4, last))
        answerDays.push_back({day.date, block});
    // Going through encoding and decoding makes the merge work on what a client would really
    // receive.
    const Result<PriceAnswer> decoded = decodePriceAnswer(encodePriceAnswer(answerDays));
    ASSERT_TRUE(decoded) << decoded.error();
    const Result<MergedAnswer> merged = applyPriceAnswer(*older, *decoded);
    ASSERT_TRUE(merged) << merged.error();
    EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
    EXPECT_EQ(older->shareNames, newest->shareNames);
    EXPECT_EQ(older->delistedCount, newest->delistedCount);
    EXPECT_EQ(older->marketDates, newest->marketDates);
    // A plain truth check, because EXPECT_EQ would try to print both price tables on a mismatch.
    EXPECT_TRUE(older->priceRows == newest->priceRows);
}

} // namespace
} // namespace sv::server
