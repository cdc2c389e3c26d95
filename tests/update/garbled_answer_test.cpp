#include "update/day_merge.h"
#include "update/price_answer.h"

#include "support/update_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace sv {
namespace {

using namespace testing;
using namespace std::string_literals;

// What an update does with a body: decode it, then merge it into a copy of the store.
struct Updated {
    std::optional<PriceStore> store; // the merged copy, when merged
    std::string error;
};
Updated update(const PriceStore& store, const std::string& body) {
    Result<PriceAnswer> decoded = decodePriceAnswer(body);
    if (!decoded) return {std::nullopt, decoded.error()};
    PriceStore copy = store;
    Result<MergedAnswer> merged = applyPriceAnswer(copy, *decoded);
    if (!merged) {
        expectSameStore(copy, store); // refused before anything changed
        return {std::nullopt, merged.error()};
    }
    return {std::move(copy), {}};
}

// Two days: BRAVO leaves on the first, so the second has three live shares.
std::vector<DayContent> goodDays() {
    DayContent first;
    first.leavers = {1};
    first.prices = {11, 13, 14};
    DayContent second;
    second.prices = {21, 23, 24};
    return {first, second};
}

std::string bodyOf(const std::vector<DayContent>& days,
                   const std::function<void(std::vector<AnswerDay>&)>& change = {}) {
    std::vector<AnswerDay> answerDays = answerOf(fixtureStore(), days).days;
    if (change) change(answerDays);
    return encodePriceAnswer(answerDays);
}

// Returns the good body with bytes replaced from position pos on.
std::string patched(std::size_t pos, const std::string& bytes) {
    return bodyOf(goodDays()).replace(pos, bytes.size(), bytes);
}

// Returns the good body whose day k content is changed before it is compressed.
std::string withDay(std::size_t k, const std::function<void(DayContent&)>& change) {
    std::vector<DayContent> days = goodDays();
    change(days[k]);
    return bodyOf(days);
}

std::string withContentBytes(std::size_t k, const std::function<void(Bytes&)>& change) {
    return bodyOf(goodDays(), [&](std::vector<AnswerDay>& days) {
        Bytes content = encodeDayContent(goodDays()[k]);
        change(content);
        days[k].block = compressDayBlock(content);
    });
}

TEST(GarbledAnswer, EveryFaultIsReportedAndNothingIsMerged) {
    const std::string good = bodyOf(goodDays());
    const PriceStore store = fixtureStore();
    ASSERT_EQ(update(store, good).error, "") << "the unchanged body is sound";

    const std::string day1 = "Day 1 of 2 (15/7/06) of the price server's answer cannot be merged. ";
    const std::string day2 = "Day 2 of 2 (16/7/06) of the price server's answer cannot be merged. ";
    const struct {
        const char* name;
        std::string body;
        std::string error;
    } cases[] = {
        {"empty body", "", "The price server's answer is empty."},
        {"count without headers", "\x02",
         "The price server's answer ends early (header of day 1 of 2)."},
        {"second header cut", good.substr(0, 12),
         "The price server's answer ends early (header of day 2 of 2)."},
        {"block length past the end", patched(7, "\x7F"),
         "The price server's answer ends early (day 1 of 2)."},
        {"last filler missing", good.substr(0, good.size() - 1),
         "The price server's answer ends early (day 2 of 2)."},
        {"letter in a date", patched(3, "O"),
         "The price server's answer has an invalid date for day 1 of 2."},
        {"month 13", patched(11, "13"),
         "The price server's answer has an invalid date for day 2 of 2."},
        {"day 00", patched(5, "00"),
         "The price server's answer has an invalid date for day 1 of 2."},
        {"day 32", patched(13, "32"),
         "The price server's answer has an invalid date for day 2 of 2."},
        {"a web page", "<!DOCTYPE html><html><body>Not here</body></html>",
         "The price server's answer is not a price answer."},
        {"a short message", "Error", "The price server's answer is not a price answer."},
        {"text that starts like a date", "h260714",
         "The price server's answer ends early (header of day 1 of 104)."},
        {"dates out of order", patched(9, "060715"),
         "The price server's answer has its days out of date order (day 2 of 2)."},
        {"block without size hint", patched(7, "\x00\x01"s),
         "The price server's answer has a block too short for its size hint (day 1 of 2)."},
        {"first day already held", patched(1, "060714"),
         "The price server's answer starts on 14/7/06, not after the latest day held (14/7/06)."},
        {"first day older than the latest held", patched(1, "060613"),
         "The price server's answer starts on 13/6/06, not after the latest day held (14/7/06)."},
        {"body above 64 MB", good + std::string(MaxAnswerBytes - good.size() + 1, '\n'),
         "The price server's answer is larger than 64 MB."},
        {"no days", encodeStatusAnswer(0), "The price server's answer holds no days."},
        {"corrupt stream",
         bodyOf(goodDays(), [](std::vector<AnswerDay>& days) { days[1].block[10] ^= 0x55; }),
         day2 + "The day's compressed prices are corrupt."},
        {"content ends early", withContentBytes(1, [](Bytes& b) { b.pop_back(); }),
         day2 + "The day's content ends early, in the prices."},
        {"more prices than live shares", withDay(0, [](DayContent& d) { d.prices.push_back(9); }),
         day1 + "The day's content holds more prices than its 3 live shares."},
        {"leaver out of range",
         withDay(1,
                 [](DayContent& d) {
                     d.leavers = {3};
                     d.prices.pop_back();
                 }),
         day2 + "Leaver 1 of the day refers to live share 3, but the store has 3 live shares."},
        {"new share named like a live one",
         withDay(1,
                 [](DayContent& d) {
                     d.newNames = {"NEW", "ALPHA"};
                     d.prices.insert(d.prices.end(), {5, 6});
                 }),
         day2 + "New share 2 of the day, \"ALPHA\", is already a live share."},
        {"new share twice in one day",
         withDay(0,
                 [](DayContent& d) {
                     d.newNames = {"TWIN", "TWIN"};
                     d.prices.insert(d.prices.end(), {5, 6});
                 }),
         day1 + "New share 2 of the day, \"TWIN\", is already a live share."},
        {"new share named like one that came the day before",
         [] {
             std::vector<DayContent> days = goodDays();
             for (DayContent& day : days) {
                 day.newNames = {"ECHO"};
                 day.prices.push_back(5);
             }
             days[1].prices.push_back(6);
             return bodyOf(days);
         }(),
         day2 + "New share 1 of the day, \"ECHO\", is already a live share."},
    };
    for (const auto& c : cases) {
        const Updated updated = update(store, c.body);
        EXPECT_EQ(updated.error, c.error) << c.name;
        EXPECT_FALSE(updated.store) << c.name;
    }
}

// Returns the good body whose day k block has bytes after the end of its zlib stream.
std::string withBytesAfterStream(std::size_t k, const std::string& bytes) {
    return bodyOf(goodDays(), [&](std::vector<AnswerDay>& days) {
        days[k].block.insert(days[k].block.end(), bytes.begin(), bytes.end());
    });
}

TEST(GarbledAnswer, WhatTheFormatAllowsIsMerged) {
    const std::string good = bodyOf(goodDays());
    const PriceStore store = fixtureStore();
    const Updated expected = update(store, good);
    ASSERT_TRUE(expected.store) << expected.error;

    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a newline after the last filler", good + "\n"},
        {"several bytes after the last filler", good + "xy\r\n"},
        {"a body of exactly 64 MB", good + std::string(MaxAnswerBytes - good.size(), ' ')},
        {"a newline after a block's stream", withBytesAfterStream(0, "\n")},
        {"bytes after the last block's stream", withBytesAfterStream(1, "garbage")},
        {"a size hint that is wrong",
         bodyOf(goodDays(), [](std::vector<AnswerDay>& days) { days[0].block[0] ^= 0x7F; })},
        {"a filler that is not spaces", patched(good.size() - 1, "\0"s)},
    };
    for (const auto& c : cases) {
        const Updated updated = update(store, c.body);
        ASSERT_TRUE(updated.store) << c.name << ": " << updated.error;
        expectSameStore(*updated.store, *expected.store);
    }
}

} // namespace
} // namespace sv
