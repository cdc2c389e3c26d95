/*
 * Follows a client's date from the query text to the bytes sent back: parsing, building the answer
 * from the market database, decoding it as a client does and merging it into a price store. A
 * three-day market gives cases small enough to list by hand, and the demo market gives long gaps.
 * The cache tests ask for the same answers through AnswerCache; two of them pass in their own
 * maker to count calls, hold one up or make it fail.
 */
#include "http/answer_builder.h"
#include "http/answer_cache.h"
#include "market/market_builder.h"
#include "market/market_export.h"
#include "market_fixture.h"
#include "store/packed.h"
#include "support/temp_folder.h"
#include "update/day_merge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace sv::server {
namespace {

using sv::testing::TempFolder;

// The whole text must be digits and the number must fit 16 bits. Leading zeros are accepted, so
// "00042" is 42, but a sign, a blank or a trailing character refuses the text. No accepted number
// is negative, so -1 can stand for a refusal.
TEST(DateQuery, AcceptsOnlyDecimalNumbersUpTo65535) {
    const struct {
        const char* text;
        int expected; // -1: refused
    } cases[] = {
        {"3310", 3310}, {"0", 0},   {"65535", 65535}, {"00042", 42}, {"", -1},
        {"abc", -1},    {"-1", -1}, {"+1", -1},       {"65536", -1}, {"123456", -1},
        {" 1", -1},     {"1 ", -1}, {"1.0", -1},      {"0x10", -1},  {"12a", -1},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDateQuery(c.text);
        EXPECT_EQ(parsed ? static_cast<int>(*parsed) : -1, c.expected) << '"' << c.text << '"';
    }
}

// Three market days with a gap: Monday 2 March, Tuesday 3 March, Friday 6 March 2026.
class SmallMarket : public ::testing::Test {
  protected:
    // The folder is declared before the database because members are set up in this order and
    // destroyed in reverse: the file needs its folder first, and the connection goes before the
    // folder does.
    TempFolder folder;
    MarketDb db = MarketDb::open(folder / "market.db", true).value();

    void SetUp() override {
        MarketBuilder builder = MarketBuilder::start(db).value();
        for (const int day : {2, 3, 6})
            ASSERT_EQ(builder.addDay({{2026, 3, day}, {{"A", 10}, {"B", 20}}, {}}).error(), "");
        builder.saveState();
    }
    static PackedDate march(int day) { return packMarketDate({2026, 3, day}); }
};

// The first byte is the number of days that follow, or UnknownDateStatus. A real date after the
// latest day counts as up to date and gives 0, but a date in a gap, before the first day or not in
// the calendar is unknown, since no stored day can serve as the starting point.
TEST_F(SmallMarket, AnswersFollowTheRequestDate) {
    const struct {
        const char* what;
        PackedDate date;
        int status;                       // byte 0
        std::vector<PackedDate> dayDates; // when days follow
    } cases[] = {
        {"first day", march(2), 2, {march(3), march(6)}},
        {"middle day", march(3), 1, {march(6)}},
        {"latest day", march(6), 0, {}},
        {"calendar date after the latest", march(9), 0, {}},
        {"a year later", packMarketDate({2027, 1, 4}), 0, {}},
        {"not a date: month 13", packDate(1, 13, 26), UnknownDateStatus, {}},
        {"not a date: 31 April", packDate(31, 4, 26), UnknownDateStatus, {}},
        {"between market days", march(4), UnknownDateStatus, {}},
        {"before the first day", march(1), UnknownDateStatus, {}},
        {"zero", 0, UnknownDateStatus, {}},
    };
    const std::vector<MarketDay> days = db.days();
    for (const auto& c : cases) {
        const ServerAnswer answer = buildAnswer(db, days, c.date).value();
        // Reading the body back with the client's own decoder checks that both ends agree on the
        // format.
        const Result<PriceAnswer> decoded = decodePriceAnswer(answer.body);
        ASSERT_TRUE(decoded) << c.what << ": " << decoded.error();
        EXPECT_EQ(decoded->newDayCount, c.status) << c.what;
        EXPECT_EQ(answer.dayCount, static_cast<int>(c.dayDates.size())) << c.what;
        std::vector<PackedDate> dates;
        for (const AnswerDay& day : decoded->days)
            dates.push_back(day.date);
        EXPECT_EQ(dates, c.dayDates) << c.what;
        // With no days to send, the status byte is the whole body.
        if (c.dayDates.empty()) {
            EXPECT_EQ(answer.body.size(), 1u) << c.what;
        }
    }
}

// Without any day on record even a real date is unknown, so both requests get the lone status
// byte.
TEST(EmptyMarket, KnowsNoDate) {
    TempFolder folder;
    MarketDb db = MarketDb::open(folder / "market.db", true).value();
    for (const PackedDate date : {PackedDate{0}, packMarketDate({2026, 3, 2})})
        EXPECT_EQ(buildAnswer(db, db.days(), date).value().body, std::string(1, '\xFE'));
}

TEST(EntityTag, IsQuotedAndFollowsTheBody) {
    const std::string tag = entityTag("abc");
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');
    EXPECT_EQ(tag, entityTag("abc"));
    EXPECT_NE(tag, entityTag("abd"));
    // Zero bytes count towards the tag: one and two of them must differ. The bodies are built with
    // a length because a plain literal would end at the first zero.
    EXPECT_NE(entityTag(std::string(1, '\0')), entityTag(std::string(2, '\0')));
}

// A client that asks again while days follow ends with the store a daily client holds.
TEST(LongGap, ClientCatchesUpInAnswersOf252Days) {
    TempFolder folder;
    testing::writeDemoMarket(folder / "market.db");
    MarketDb db = MarketDb::open(folder / "market.db", false).value();
    const std::vector<MarketDay> days = db.days();
    ASSERT_GT(days.size(), 600u);

    // The client starts at index 100, so it lacks the days from index 101 on.
    Result<PriceStore> client = replayToDate(db, days[100].date);
    ASSERT_TRUE(client);
    std::vector<int> answerSizes;
    // Each turn asks with the client's newest date and merges what comes back, which moves that
    // date forward. Ten turns are a ceiling, so a client that stops advancing fails the size check
    // below instead of looping for ever.
    for (int request = 0; request < 10; ++request) {
        const ServerAnswer answer =
            buildAnswer(db, days, client->marketDates[DayCount - 1]).value();
        const Result<PriceAnswer> decoded = decodePriceAnswer(answer.body);
        ASSERT_TRUE(decoded) << decoded.error();
        if (decoded->newDayCount == 0) break;
        answerSizes.push_back(decoded->newDayCount);
        const Result<MergedAnswer> merged = applyPriceAnswer(*client, *decoded);
        ASSERT_TRUE(merged) << merged.error();
        EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
    }
    // For 880 days the gap is 779, which is three full answers of 252 and a last one of 23.
    const int gap = static_cast<int>(days.size()) - 101;
    std::vector<int> expected(static_cast<std::size_t>(gap / MaxAnswerDays), MaxAnswerDays);
    expected.push_back(gap % MaxAnswerDays);
    EXPECT_EQ(answerSizes, expected);
    const Result<PriceStore> daily = replayToDate(db, days.back().date);
    ASSERT_TRUE(daily);
    testing::expectSameStore(*client, *daily);
}

// Answers kept in the cache depend on which days exist, so a new day must replace them even when
// it is written through another connection. The request for 6 March goes from 0 following days to
// 1, the one for 3 March from 1 to 2.
TEST_F(SmallMarket, CacheSeesADayAddedByAnotherConnection) {
    AnswerCache cache(db);
    const auto before = cache.answer(march(6)).value();
    EXPECT_EQ(before->body, std::string(1, '\0'));
    EXPECT_EQ(cache.answer(march(3)).value()->dayCount, 1);
    {
        // The writer lives in its own block, so its day is committed and its connection gone
        // before the cache is asked again.
        MarketDb writer = MarketDb::open(folder / "market.db", false).value();
        MarketBuilder builder = MarketBuilder::start(writer).value();
        Transaction transaction(writer.database());
        ASSERT_EQ(builder.addDay({{2026, 3, 9}, {{"A", 11}, {"B", 21}}, {}}).error(), "");
        builder.saveState();
        transaction.commit();
    }
    const auto after = cache.answer(march(6)).value();
    EXPECT_EQ(after->dayCount, 1);
    // The earlier answer is still held here and can be compared; the new body must carry a new
    // tag.
    EXPECT_NE(after->etag, before->etag);
    EXPECT_EQ(cache.answer(march(3)).value()->dayCount, 2) << "a cached day answer was kept";
}

TEST(AnswerCacheBudget, HoldsNoMoreThanItsBudget) {
    TempFolder folder;
    testing::writeDemoMarket(folder / "market.db");
    MarketDb db = MarketDb::open(folder / "market.db", false).value();
    const std::vector<MarketDay> days = db.days();
    // The yardstick is the answer with ten days following, and the budget is three times its size.
    // The loop asks for answers with 1 to 28 days, so the cache has to stay within its budget
    // while they keep coming.
    const std::size_t oneAnswer =
        buildAnswer(db, days, days[days.size() - 11].date).value().body.size();
    AnswerCache cache(db, oneAnswer * 3);
    for (std::size_t back = 2; back < 30; ++back) {
        const PackedDate date = days[days.size() - back].date;
        const auto first = cache.answer(date).value();
        EXPECT_EQ(first->dayCount, static_cast<int>(back) - 1);
        // Whether or not the first answer was kept, asking again must give the same body.
        EXPECT_EQ(cache.answer(date).value()->body, first->body);
        EXPECT_LE(cache.heldBytes(), oneAnswer * 3);
    }
    EXPECT_GT(cache.heldBytes(), 0u);
}

// Shows that making one answer does not hold up another that is already cached, and that two
// requests for one date share a single making. The maker for 2 March blocks on a future until the
// test releases it.
TEST_F(SmallMarket, CachedAnswersGoOutWhileALongOneIsMade) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> made = 0;
    AnswerCache cache(db, AnswerCache::DefaultBudget,
                      [&](const std::vector<MarketDay>& days, PackedDate date) {
                          ++made;
                          if (date == march(2)) released.wait(); // the long one
                          return buildAnswer(db, days, date);
                      });
    // Puts 3 March in the cache first, which brings the count to 1.
    ASSERT_EQ(cache.answer(march(3)).value()->dayCount, 1);

    auto longOne = std::async(std::launch::async, [&] { return cache.answer(march(2)).value(); });
    // A count of 2 means the maker for 2 March has been entered, so the next request really does
    // arrive while it is under way.
    while (made < 2)
        std::this_thread::yield();
    auto cached = std::async(std::launch::async, [&] { return cache.answer(march(3)).value(); });
    // This must not be an ASSERT: leaving the test here would destroy the futures, which wait for
    // their threads, while the long one still waits for a release that never comes.
    EXPECT_EQ(cached.wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "a cached answer waited for another to be made";
    auto sameDate = std::async(std::launch::async, [&] { return cache.answer(march(2)).value(); });
    release.set_value();

    const auto answer = longOne.get();
    EXPECT_EQ(answer->dayCount, 2);
    // The same pointer is expected whether this request joined the making or came after it; a
    // count of 2 rules out a second run.
    EXPECT_EQ(sameDate.get(), answer) << "a date asked for while it is made is made once";
    EXPECT_EQ(made, 2);
}

// The maker's exception passes through the cache to the caller and leaves nothing behind, so the
// second request runs the maker again and succeeds.
TEST_F(SmallMarket, AnswerThatFailsToBeMadeIsNotKept) {
    int made = 0;
    AnswerCache cache(db, AnswerCache::DefaultBudget,
                      [&](const std::vector<MarketDay>& days, PackedDate date) {
                          if (++made == 1) throw DatabaseError("disk I/O error");
                          return buildAnswer(db, days, date);
                      });
    EXPECT_THROW(static_cast<void>(cache.answer(march(2))), DatabaseError);
    EXPECT_EQ(cache.answer(march(2)).value()->dayCount, 2);
    EXPECT_EQ(made, 2);
}

// A market whose block of a day is gone: the answers that need it are refused, not made
// short, and the refusal is not kept.
TEST_F(SmallMarket, AnswerNeedingAMissingBlockIsRefusedAndNotKept) {
    AnswerCache cache(db);
    // Days are numbered from 0, so this removes the block of 6 March. A client at 2 March needs
    // blocks 1 to 2, one at 3 March needs block 2, and one at 6 March needs none.
    db.database().execute("DELETE FROM day_blocks WHERE day = 2");
    const auto days = db.days();
    EXPECT_EQ(buildAnswer(db, days, march(2)).error(),
              "The market lacks the blocks of days 1 to 2");
    EXPECT_EQ(cache.answer(march(3)).error(), "The market lacks the blocks of days 2 to 2");
    EXPECT_EQ(cache.answer(march(3)).error(), "The market lacks the blocks of days 2 to 2");
    EXPECT_EQ(cache.answer(march(6)).value()->dayCount, 0) << "the latest day needs no block";
    // Neither the refusals nor the single-byte answer for the latest day count as held bytes.
    EXPECT_EQ(cache.heldBytes(), 0u);
}

} // namespace
} // namespace sv::server
