#include "text/similarity.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sv {
namespace {

// Names each parameterised case after its row.
constexpr auto caseName = [](const auto& row) { return std::string(row.param.name); };

struct SimilarityCase {
    const char* name;
    std::string a;
    std::string b;
    int percent;
};

void PrintTo(const SimilarityCase& c, std::ostream* os) {
    *os << c.name;
}

class Similarity : public testing::TestWithParam<SimilarityCase> {};

TEST_P(Similarity, ScoresAsWorkedByHand) {
    const SimilarityCase& c = GetParam();
    EXPECT_EQ(similarityPercent(c.a, c.b), c.percent) << '"' << c.a << "\" vs \"" << c.b << '"';
}

// Each percent is (matched x 1000 / total length + 5) / 10, matched counting the noted
// blocks in both texts.
const SimilarityCase similarityCases[] = {
    // A typed name against a nine-character name slot: ABCD, 8 of 13.
    {"AgainstPaddedSlot", "ABCD", "ABCDEF   ", 62},
    {"Identical", "ABC", "ABC", 100},
    {"NothingShared", "ABC", "XYZ", 0},
    {"CaseMatters", "abc", "ABC", 0},
    // WIKIM, then IA right of it: 14 of 18 = 77.8.
    {"RightRangeSearched", "WIKIMEDIA", "WIKIMANIA", 78},
    // AB, then X left of it: 6 of 8.
    {"LeftRangeSearched", "XYAB", "XZAB", 75},
    // BAA, then A in "A" vs "AB": the AB run at the start must stop at the range end.
    {"BlockCutAtRangeEnd", "ABAA", "ABBAA", 89},
    // 2 of 16 = 12.5 rounds up.
    {"HalfRoundsUp", "A", "AXXXXXXXXXXXXXX", 13},
    // AB at b 0 (not b 4) leaves Z to match: 6 of 9, not 4 of 9.
    {"TieGoesToFirstStartInB", "ABZ", "ABYZAB", 67},
    // AB at a 0 (not a 4) leaves Z to match.
    {"TieGoesToFirstStartInA", "ABYZAB", "ABZ", 67},
    // AB (a 0) and CD (b 0) tie; AB leaves C to match: 6 of 11, CD would give 4 of 11.
    {"StartInAOutranksStartInB", "ABCDQ", "CDABXC", 55},
    {"EmptyFirst", "", "ABC", 0},
    {"EmptySecond", "ABC", "", 0},
    {"LongestAllowed", std::string(255, 'A'), std::string(255, 'A'), 100},
    {"FirstTooLong", std::string(256, 'A'), "A", 0},
    {"SecondTooLong", "A", std::string(256, 'A'), 0}};

INSTANTIATE_TEST_SUITE_P(Cases, Similarity, testing::ValuesIn(similarityCases), caseName);

} // namespace
} // namespace sv
