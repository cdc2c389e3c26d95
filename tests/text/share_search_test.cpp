#include "text/cp1252.h"
#include "text/share_search.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(UpperCp1252, FollowsTheCodePagesOwnPairs) {
    // a-z, à..þ less ÷, and š œ ž ÿ have upper-case partners; ß and µ do not.
    EXPECT_EQ(upperCp1252("abz \xE0\xE9\xFE\xF7 \x9A\x9C\x9E\xFF \xDF\xB5"),
              "ABZ \xC0\xC9\xDE\xF7 \x8A\x8C\x8E\x9F \xDF\xB5");
}

TEST(FindShareItem, ScoresNamesWithoutTheirTrailingBlanks) {
    struct Case {
        const char* typed;
        std::vector<std::string> items;
        int found;
    };
    const Case cases[] = {
        {"AAC", {"AllShareAvg", "AAC      ", "TBASIACC "}, 1},
        {"bj", {"AllShareAvg", "BJ       ", "ZBXJ     "}, 1},
        {"stra\xDF"
         "e",
         {"AllShareAvg", "STRASSE  ",
          "STRA\xDF"
          "E   "},
         2},
        {"#", {"AllShareAvg", "ACME     "}, -1},
        {"", {"AllShareAvg", "ACME     "}, -1},
        // Equal scores: the item nearest the end of the list wins.
        {"AB", {"AllShareAvg", "AB1      ", "AB2      "}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findShareItem(c.typed, c.items), c.found) << c.typed;
}

} // namespace
} // namespace sv
