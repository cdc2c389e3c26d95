/*
 * Checks that number parsing takes the whole text or nothing, and respects the limits it is given.
 */
#include "text/whole_number.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// An empty optional in a row means that the text must be refused.
struct NumberCase {
    const char* text;
    std::optional<int> expected;
};

TEST(ParseWholeNumber, AcceptsOnlyWholeNumbersWithinLimits) {
    const NumberCase cases[] = {
        {"1", 1},   {"01", 1},    {"999", 999},        {"+5", 5},  {"", {}},
        {"0", {}},  {"1000", {}}, {"12a", {}},         {" 5", {}}, {"5 ", {}},
        {"-3", {}}, {"3.0", {}},  {"99999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWholeNumber(c.text, 1, 999), c.expected) << c.text;
    // The minus sign itself is allowed; "-3" fails above because it lies below the lower limit of
    // 1.
    EXPECT_EQ(parseWholeNumber("-3", -5, 5), -3);
}

} // namespace
} // namespace sv
