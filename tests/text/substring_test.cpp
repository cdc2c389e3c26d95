/*
 * Checks a substring search that counts positions from 1 and returns 0 when it finds nothing. Each
 * table row gives a text, a pattern, a start position and the expected result, and one
 * parameterised test runs them. The last rows search a run of fixed-width name slots.
 */
#include "text/substring.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sv {
namespace {

// Names each parameterised case after its row.
constexpr auto caseName = [](const auto& row) { return std::string(row.param.name); };

// Both start and position count from 1, so 0 is free to mean "not found" as a result and is out of
// range as a start.
struct FindCase {
    const char* name;
    std::string text;
    std::string pattern;
    std::size_t start;
    std::size_t position;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class FindFrom : public testing::TestWithParam<FindCase> {};

TEST_P(FindFrom, ReturnsOneBasedPositionOrZero) {
    const FindCase& c = GetParam();
    EXPECT_EQ(findFrom(c.text, c.pattern, c.start), c.position);
}

// Nine-character name slots with ACME in slots 0 and 2.
const std::string names = "ACME     BETA     ACME     ";

// Slots of nine characters begin at 1, 10 and 19, so a search for ACME from 2 passes the first
// slot and finds 19. BETA begins at 10, so a start of 11 misses it. The rows copy the slot text,
// which must therefore be defined above this array.
const FindCase findCases[] = {{"AtStart", "ABCABC", "ABC", 1, 1},
                              {"SkipsOccurrenceBeforeStart", "ABCABC", "ABC", 2, 4},
                              {"OccurrenceAtStart", "ABCABC", "ABC", 4, 4},
                              {"NoneAfterStart", "ABCABC", "ABC", 5, 0},
                              {"Overlapping", "AAAA", "AA", 2, 2},
                              {"LastCharacter", "ABC", "C", 3, 3},
                              {"PatternRunsPastEnd", "ABC", "CD", 3, 0},
                              {"PatternLongerThanText", "AB", "ABC", 1, 0},
                              {"EmptyPattern", "ABC", "", 1, 0},
                              {"StartZero", "ABC", "A", 0, 0},
                              {"StartBeyondEnd", "ABC", "C", 4, 0},
                              {"EmptyText", "", "A", 1, 0},
                              {"FirstSlot", names, "ACME     ", 1, 1},
                              {"RepeatInLaterSlot", names, "ACME     ", 2, 19},
                              {"NoRepeat", names, "BETA     ", 11, 0}};

INSTANTIATE_TEST_SUITE_P(Cases, FindFrom, testing::ValuesIn(findCases), caseName);

} // namespace
} // namespace sv
