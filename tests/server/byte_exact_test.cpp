// The server's answers and exports are what every client holds: a change of the merge code
// must not change a single byte of them. The pins were taken from the code before the merge
// became one core step.
#include "http/answer_builder.h"
#include "market/market_export.h"
#include "market_fixture.h"
#include "store/prices_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace sv::server {
namespace {

using sv::testing::TempFolder;

// Gives exported bytes the same kind of tag as an answer, so both tests can pin a short string
// instead of a whole file. The length is passed along, so zero bytes are part of the hash.
std::string tagOf(const std::vector<unsigned char>& bytes) {
    return entityTag(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The demo market is written once for the suite and each test opens its own connection to it. The
// folder is a pointer because it must live from suite set-up to suite tear-down, not for a single
// test.
class ByteExact : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        testing::writeDemoMarket(*folder / "market.db");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static inline TempFolder* folder = nullptr;
};

TEST_F(ByteExact, ExportsKeepTheirBytes) {
    MarketDb db = MarketDb::open(*folder / "market.db", false).value();
    const std::vector<MarketDay> days = db.days();
    // The pins below go by position, so a market of another length would make them meaningless;
    // stop before comparing.
    ASSERT_EQ(days.size(), 880u);
    const struct {
        std::size_t day;
        const char* tag;
    } cases[] = {
        {0, R"("da14-21b59f04778ff017")"},
        {300, R"("da14-83f3f8a1e026bdbb")"},
        {627, R"("da14-4fe11a2e7ed3c217")"},
        {879, R"("1327f-26151c4d5465a5eb")"},
    };
    for (const auto& c : cases) {
        const Result<PriceStore> store = replayToDate(db, days[c.day].date);
        ASSERT_TRUE(store) << c.day;
        EXPECT_EQ(tagOf(serialisePrices(*store)), c.tag) << "export as of day " << c.day;
    }
}

// The days are picked by how much follows them. After day 627 come exactly 252 days, the most one
// answer holds; days 0 and 500 have more, so their answers are cut at that limit. Day 874 has five
// and day 879, the latest, has none.
TEST_F(ByteExact, AnswersKeepTheirBytes) {
    MarketDb db = MarketDb::open(*folder / "market.db", false).value();
    const std::vector<MarketDay> days = db.days();
    const struct {
        std::size_t day;
        const char* tag;
    } cases[] = {
        {0, R"("5ef3-42e73f4521fb73e0")"},   {500, R"("5f07-1793fb64744058ca")"},
        {627, R"("5fab-ae13d82b5e8d6518")"}, {874, R"("278-37c6f45fc9cf99d2")"},
        {879, R"("1-af63bd4c8601b7df")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildAnswer(db, days, days[c.day].date).value().etag, c.tag)
            << "answer to day " << c.day;
}

} // namespace
} // namespace sv::server
