/*
 * Checks the byte form of one day's content and the refusal of faulty content. fullDay() supplies
 * a valid day, encodeDayContent() turns it into bytes, and the tests compare those bytes, decode
 * them again, or shorten and alter them before mergeDayBlock() sees them. The prices carry no
 * count of their own, so their number must agree with the live shares left after leavers and new
 * names. Each refused merge runs on a copy, which must still equal the original store.
 */
#include "update/day_content.h"

#include "support/update_fixture.h"
#include "update/day_merge.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using namespace testing;

// Four live shares: one correction, one leaver, one new share, so four prices.
DayContent fullDay() {
    DayContent day;
    day.corrections = {{3, 0xC005}};
    day.leavers = {1};
    day.newNames = {"NEWCO"};
    day.prices = {7, 0x8000, 65535, 9};
    return day;
}

// Low byte first: 0xC005 becomes 05, then C0. The value must lie in 0 to 65535, because the high
// part is not masked.
void putWord(Bytes& bytes, int value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

TEST(DayContent, EncodesLittleEndianFieldsAndNameSlots) {
    Bytes expected;
    // Each list follows its own count: one correction (share 3, price 0xC005), one leaver (share
    // 1), then one new name.
    for (int word : {1, 3, 0xC005, 1, 1, 1})
        putWord(expected, word);
    for (char c : std::string("NEWCO    "))
        expected.push_back(static_cast<unsigned char>(c));
    for (int word : {7, 0x8000, 65535, 9})
        putWord(expected, word);
    EXPECT_EQ(encodeDayContent(fullDay()), expected);

    const Result<DayContent> decoded = decodeDayContent(expected, 4);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->corrections, fullDay().corrections);
    EXPECT_EQ(decoded->leavers, fullDay().leavers);
    // The name comes back padded to its nine-character slot, not as fullDay() gave it.
    EXPECT_EQ(decoded->newNames, std::vector<std::string>{"NEWCO    "});
    EXPECT_EQ(decoded->prices, fullDay().prices);
}

TEST(DayContent, EveryShortenedContentEndsEarlyAndLeavesTheStoreAlone) {
    const PriceStore original = fixtureStore();
    const Bytes bytes = encodeDayContent(fullDay());
    // The full content has 12 + 9 + 8 = 29 bytes, so the last cut, at 28, splits the final price.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        PriceStore store = original;
        const std::string error =
            mergeDayBlock(store, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)),
                          DayCount - 1)
                .error();
        EXPECT_NE(error.find("ends early"), std::string::npos) << size << ": " << error;
        expectSameStore(store, original);
    }
}

TEST(DayContent, FaultyFieldsAreRejectedAndLeaveTheStoreAlone) {
    const auto changed = [](auto change) {
        DayContent day = fullDay();
        change(day);
        return encodeDayContent(day);
    };
    Bytes oddByte = encodeDayContent(fullDay());
    oddByte.push_back(0);
    const struct {
        const char* name;
        Bytes content;
        int day;
        const char* error;
    } cases[] = {
        {"one price too many", changed([](DayContent& d) { d.prices.push_back(5); }), DayCount - 1,
         "more prices than its 4 live shares"},
        {"a byte after the prices", oddByte, DayCount - 1, "more prices"},
        {"correction past the live shares",
         changed([](DayContent& d) { d.corrections[0].first = 4; }), DayCount - 1,
         "Correction 1 of the day refers to live share 4"},
        {"leaver past the live shares", changed([](DayContent& d) {
             // Two leavers and one new name call for three prices, yet four remain, so the leaver
             // check must come before the price count.
             d.leavers = {0, 4};
         }),
         DayCount - 1, "Leaver 2 of the day refers to live share 4"},
        {"leaver listed twice", changed([](DayContent& d) {
             // Share 2 is swapped to the front when it leaves, so position 0 then holds a share
             // that has already left.
             d.leavers = {2, 0};
         }),
         DayCount - 1, "Leaver 2 of the day is a share already listed"},
        {"no day before the first", encodeDayContent(fullDay()), 0, "outside the price window"},
    };
    const PriceStore original = fixtureStore();
    for (const auto& c : cases) {
        PriceStore store = original;
        const std::string error = mergeDayBlock(store, c.content, c.day).error();
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        expectSameStore(store, original);
    }
}

} // namespace
} // namespace sv
