// Answers of many days, where the days are inflated on two threads and the rows are placed
// once at the end: the same store and the same first error as one day at a time.
#include "support/update_fixture.h"
#include "update/inflate_ahead.h"

#include <gtest/gtest.h>

#include <random>

namespace sv {
namespace {

using namespace testing;

// 300 shares, 40 of them delisted (some without prices), and `days` days of trading: each
// day corrects, loses and lists shares, and some of the new names are delisted ones coming
// back or shares that left earlier in the answer.
struct Market {
    PriceStore store;
    std::vector<DayContent> days;
};

Market busyMarket(int dayCount) {
    std::mt19937 random(5);
    Market m;
    for (int i = 0; i < 300; ++i) {
        m.store.appendShare((i < 40 ? "OLD" : "SH") + std::to_string(i));
        PriceRow& row = m.store.priceRows.back();
        const int last = i < 40 ? static_cast<int>(random() % DayCount) : DayCount - 1;
        for (int d = i % 9 == 0 ? last : 0; d <= last && i % 13 != 0; ++d)
            row[d] = static_cast<PackedPrice>(1 + random() % 3000);
    }
    m.store.delistedCount = 40;
    for (int d = 0; d < DayCount; ++d)
        m.store.marketDates[d] = daysAfter(latestHeld(), d - (DayCount - 1));

    std::vector<std::string> live;
    for (int i = 40; i < 300; ++i)
        live.push_back("SH" + std::to_string(i));
    std::vector<std::string> gone;
    for (int i = 0; i < 40; ++i)
        gone.push_back("OLD" + std::to_string(i));
    for (int k = 0; k < dayCount; ++k) {
        DayContent day;
        const auto count = static_cast<int>(live.size());
        for (int c = 0; c < 3; ++c)
            day.corrections.emplace_back(static_cast<std::uint16_t>(random() % count),
                                         static_cast<PackedPrice>(1 + random() % 3000));
        for (int t = 0; t < 2; ++t) {
            const int index = t + static_cast<int>(random() % (count - 2 - t));
            day.leavers.push_back(static_cast<std::uint16_t>(index));
        }
        // The merge's own order of the live names after the leavers go.
        std::vector<std::string> order = live;
        for (std::size_t t = 0; t < day.leavers.size(); ++t)
            std::swap(order[day.leavers[t]], order[t]);
        for (std::size_t t = 0; t < day.leavers.size(); ++t)
            gone.push_back(order[t]);
        order.erase(order.begin(), order.begin() + static_cast<long>(day.leavers.size()));
        day.newNames.push_back("NEW" + std::to_string(k));
        if (k % 2 == 0) {
            // A returning name: one that left, or one delisted before the answer.
            const std::size_t pick = random() % gone.size();
            day.newNames.push_back(gone[pick]);
            gone.erase(gone.begin() + static_cast<long>(pick));
        }
        for (const std::string& name : day.newNames)
            order.push_back(name);
        for (std::size_t p = 0; p < order.size(); ++p)
            day.prices.push_back(static_cast<PackedPrice>(1 + random() % 3000));
        live = order;
        m.days.push_back(day);
    }
    return m;
}

TEST(ManyDays, AnswerMergedWholeEqualsItsDaysMergedOneByOne) {
    for (int dayCount : {9, 40, 252}) {
        const Market m = busyMarket(dayCount);
        const PriceAnswer answer = answerOf(m.store, m.days);
        PriceStore whole = m.store;
        const Result<MergedAnswer> merged = applyPriceAnswer(whole, answer);
        ASSERT_TRUE(merged) << merged.error();
        EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
        EXPECT_GT(merged->summary.returnedShares, 0);

        PriceStore byDay = m.store;
        byDay.shiftWindow(dayCount);
        for (int k = 0; k < dayCount; ++k) {
            const int day = DayCount - dayCount + k;
            byDay.marketDates[day] = answer.days[k].date;
            ASSERT_EQ(mergeDayBlock(byDay, encodeDayContent(m.days[k]), day).error(), "") << k;
        }
        expectSameStore(whole, byDay);
        EXPECT_GT(whole.shareCount(), m.store.shareCount()) << dayCount;
    }
}

TEST(ManyDays, TheFirstFaultyDayIsNamedWhereverItsBlockIsInflated) {
    const Market m = busyMarket(30);
    const PriceAnswer good = answerOf(m.store, m.days);
    Bytes corrupt = good.days[20].block;
    corrupt[corrupt.size() / 2] ^= 0x55;
    Bytes truncated = good.days[20].block;
    truncated.resize(truncated.size() - 8);
    DayContent tooManyPrices = m.days[5];
    tooManyPrices.prices.push_back(7);
    const struct {
        const char* name;
        std::vector<std::pair<int, Bytes>> blocks; // day, replacement block
        std::string error;
    } cases[] = {
        {"corrupt", {{20, corrupt}}, "Day 21 of 30"},
        {"ends early", {{20, truncated}}, "Day 21 of 30 "},
        {"an earlier day that does not read",
         {{5, compressDayBlock(encodeDayContent(tooManyPrices))}, {20, corrupt}},
         "Day 6 of 30"},
    };
    for (const auto& c : cases) {
        PriceAnswer answer = good;
        for (const auto& [day, block] : c.blocks)
            answer.days[static_cast<std::size_t>(day)].block = block;
        PriceStore store = m.store;
        const Result<MergedAnswer> merged = applyPriceAnswer(store, answer);
        EXPECT_FALSE(merged) << c.name;
        EXPECT_EQ(merged.error().rfind(c.error, 0), 0u) << c.name << ": " << merged.error();
        expectSameStore(store, m.store);
    }
}

TEST(InflateAhead, GivesEachDayAsInflatingItAloneDoes) {
    const Market m = busyMarket(60);
    PriceAnswer answer = answerOf(m.store, m.days);
    answer.days[17].block.resize(answer.days[17].block.size() - 8);
    answer.days[18].block[10] ^= 0x55;
    // Taking every day, and taking a few and dropping the rest, which must stop the helper.
    for (std::size_t taken : {answer.days.size(), std::size_t{3}}) {
        InflateAhead blocks(answer);
        for (std::size_t k = 0; k < taken; ++k) {
            const Result<Bytes> alone = inflateDayBlock(answer.days[k].block);
            const Result<Bytes> ahead = blocks.take(k);
            ASSERT_EQ(ahead.has_value(), alone.has_value()) << k;
            if (ahead) {
                EXPECT_EQ(*ahead, *alone) << k;
            }
            EXPECT_EQ(ahead.error(), alone.error()) << k;
        }
    }
}

} // namespace
} // namespace sv
