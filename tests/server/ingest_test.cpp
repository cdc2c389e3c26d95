#include "cli_commands.h"
#include "intake/ingest.h"
#include "market/market_export.h"
#include "support/temp_folder.h"
#include "update/day_content.h"

#include <sstream>

#include <gtest/gtest.h>

namespace sv::server {
namespace {

// A market of two days, 2 and 3 March 2026, made by ingest itself.
class IngestTest : public ::testing::Test {
  protected:
    sv::testing::TempFolder folder;
    MarketDb db = MarketDb::open(folder / "market.db", true).value();

    void SetUp() override {
        for (const int day : {2, 3}) {
            const IngestResult result =
                ingestDay(db, {2026, 3, day}, {"prices.csv", "A,10\nB,20\nC,30\n"}, std::nullopt);
            ASSERT_TRUE(result.summary) << result.summary.error();
        }
    }
    PriceStore storeOn(int day) {
        Result<PriceStore> store = replayToDate(db, packMarketDate({2026, 3, day}));
        EXPECT_TRUE(store) << store.error();
        return store ? std::move(*store) : PriceStore{};
    }
};

TEST_F(IngestTest, AddsADayWithNewSharesLeaversAndCorrections) {
    const IngestResult result =
        ingestDay(db, {2026, 3, 4}, {"prices.csv", "name,price\nA,11\nC,31\nNEW,5.25\n"},
                  QuotesFile{"corr.csv", "B,19\n"});
    ASSERT_TRUE(result.summary) << result.summary.error();
    EXPECT_EQ(*result.summary,
              "Added 2026-03-04: 3 shares quoted, 1 new, 1 leaving, 1 corrections; "
              "the market has 3 days.");

    const PriceStore store = storeOn(4);
    EXPECT_EQ(store.delistedCount, 1);
    EXPECT_EQ(store.shareNames, nameSlot("B") + nameSlot("A") + nameSlot("C") + nameSlot("NEW"));
    constexpr int today = DayCount - 1;
    EXPECT_EQ(store.priceRows[0][today - 1], 19) << "the correction fixes the day before";
    EXPECT_EQ(store.priceRows[0][today], 0);
    EXPECT_EQ(store.priceRows[1][today], 11);
    EXPECT_EQ(store.priceRows[2][today], 31);
    EXPECT_EQ(store.priceRows[3][today], 5 | 1u << 14);
    EXPECT_EQ(store.marketDates[today], packMarketDate({2026, 3, 4}));
}

TEST_F(IngestTest, RefusalsChangeNothing) {
    const struct {
        CalendarDate date;
        const char* prices;
        const char* corrections; // nullptr: none
        const char* message;
    } cases[] = {
        {{2026, 3, 3},
         "A,1\n",
         nullptr,
         "the date 2026-03-03 is not after the last market day 2026-03-03"},
        {{2026, 2, 27}, "A,1\n", nullptr, "is not after the last market day"},
        {{2100, 1, 4}, "A,1\n", nullptr, "outside the years 2000 to 2099"},
        {{2026, 3, 4}, "A,1\nB;2\n", nullptr, "prices.csv:2: expected name,price"},
        {{2026, 3, 4}, "A,1\nB,0\n", nullptr, "prices.csv:2: the price \"0\" must be above 0"},
        {{2026, 3, 4}, "name,price\n\n", nullptr, "prices.csv: no share prices"},
        {{2026, 3, 4}, "A,1\n", "A,abc\n", "corr.csv:1: the price \"abc\" is not a number"},
        {{2026, 3, 4},
         "A,1\nNEW,2\n",
         "A,9\nNEW,3\n",
         "corr.csv:2: \"NEW\" was not quoted on the day before"},
    };
    const auto daysBefore = db.days();
    const auto stateBefore = db.latestState().value();
    ASSERT_TRUE(stateBefore);
    for (const auto& c : cases) {
        std::optional<QuotesFile> corrections;
        if (c.corrections) corrections = QuotesFile{"corr.csv", c.corrections};
        const IngestResult result = ingestDay(db, c.date, {"prices.csv", c.prices}, corrections);
        EXPECT_FALSE(result.summary) << c.message;
        EXPECT_NE(result.summary.error().find(c.message), std::string::npos)
            << result.summary.error();

        const auto days = db.days();
        ASSERT_EQ(days.size(), daysBefore.size()) << c.message;
        EXPECT_EQ(days.back().date, daysBefore.back().date) << c.message;
        const auto state = db.latestState().value();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->first, stateBefore->first) << c.message;
        EXPECT_EQ(state->second.shareNames, stateBefore->second.shareNames) << c.message;
        EXPECT_TRUE(state->second.priceRows == stateBefore->second.priceRows) << c.message;
    }
    EXPECT_TRUE(ingestDay(db, {2026, 3, 4}, {"prices.csv", "A,1\n"}, std::nullopt).summary)
        << "the refusals left the market open to the next day";
}

TEST_F(IngestTest, RefusesADayTooBigForAnAnswer) {
    // 20,000 new shares with random names and prices: far more than 64 KiB compressed.
    std::string csv;
    std::uint32_t seed = 1;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        std::string name = "N";
        for (int letter = 0; letter < 7; ++letter)
            name += static_cast<char>('A' + next() % 26);
        csv += name + std::to_string(i % 10) + "," + std::to_string(1 + next() % 16000) + "\n";
    }
    const IngestResult result = ingestDay(db, {2026, 3, 4}, {"prices.csv", csv}, std::nullopt);
    EXPECT_FALSE(result.summary);
    EXPECT_NE(result.summary.error().find("more than an answer can carry (65535)"),
              std::string::npos)
        << result.summary.error();
    EXPECT_EQ(db.days().size(), 2u);
}

TEST_F(IngestTest, RefusesADayThatWouldPassTheShareLimit) {
    std::string csv = "A,1\nB,1\nC,1\n";
    for (int i = 0; i < MaxShareCount - 2; ++i)
        csv += "X" + std::to_string(i) + ",1\n";
    const IngestResult result = ingestDay(db, {2026, 3, 4}, {"prices.csv", csv}, std::nullopt);
    EXPECT_FALSE(result.summary);
    EXPECT_EQ(result.summary.error(),
              "The day's 65533 new names would bring the market to 65536 shares, "
              "more than the 65535 a prices file can hold.");
    EXPECT_EQ(db.days().size(), 2u);
    const auto state = db.latestState().value();
    ASSERT_TRUE(state) << "the stored state still loads";
    EXPECT_EQ(state->second.shareCount(), 3);
    EXPECT_TRUE(ingestDay(db, {2026, 3, 4}, {"prices.csv", "A,1\n"}, std::nullopt).summary);
}

// Records three days of 22,000 new names each straight into the database, as a release that
// did not count its shares did, so that the third day takes the market past 65535 shares.
void recordOverfullMarket(MarketDb& db) {
    constexpr int NewPerDay = 22000;
    Transaction transaction(db.database());
    for (int day = 0; day < 3; ++day) {
        DayContent content;
        for (int k = 0; k < NewPerDay; ++k)
            content.newNames.push_back("D" + std::to_string(day) + "N" + std::to_string(k));
        content.prices.assign(static_cast<std::size_t>((day + 1) * NewPerDay), 1);
        db.appendDay(day, {{2026, 3, 2 + day}, {}, {}}, {}, {},
                     compressDayBlock(encodeDayContent(content)));
    }
    transaction.commit();
}

TEST(MarketExport, MarketBeyondTheShareLimitIsRefusedAndNothingWritten) {
    sv::testing::TempFolder folder;
    {
        MarketDb db = MarketDb::open(folder / "market.db", true).value();
        recordOverfullMarket(db);
        EXPECT_TRUE(replayToDate(db, packMarketDate({2026, 3, 3}))) << "two days still fit";
    }
    std::ostringstream out, err;
    const int status = runCommand({"export", "--db", (folder / "market.db").string(), "--date",
                                   "2026-03-04", "--out", (folder / "x.dat").string()},
                                  out, err);
    EXPECT_EQ(status, 1) << "exported: " << out.str();
    EXPECT_NE(err.str().find("66000 shares, more than the 65535"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "x.dat"));
}

} // namespace
} // namespace sv::server
