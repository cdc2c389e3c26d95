#include "analysis/name_order.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

TEST(NameOrder, SortsWithoutRegardToCaseAndBlanksFirst) {
    // Expected list order of name slots (a hyphen is a character like any other, no word sort);
    // \xE9 is e-acute, \xC9 its capital, \x8A S-caron, \x9A its small letter.
    std::vector<std::string> ordered;
    for (const char* name : {"3I", "A_B", "AB", "ab-c", "abc", "ABD", "Zeta", "\x8AKODA",
                             "\x9Akoda", "\xC9TOILE", "\xE9toile"})
        ordered.push_back(nameSlot(name));
    std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
    std::swap(shuffled[1], shuffled[4]);
    std::sort(shuffled.begin(), shuffled.end(),
              [](const std::string& a, const std::string& b) { return nameLess(a, b); });
    EXPECT_EQ(shuffled, ordered);
}

TEST(NameOrder, CaseFoldingCoversWindows1252Letters) {
    EXPECT_TRUE(sameNameIgnoringCase("acme", "ACME"));
    EXPECT_TRUE(sameNameIgnoringCase("\xE9t\xE9", "\xC9T\xC9"));
    EXPECT_TRUE(sameNameIgnoringCase("\xFF", "\x9F"));
    EXPECT_FALSE(sameNameIgnoringCase("\xF7", "\xD7")) << "division and multiplication signs";
    EXPECT_FALSE(sameNameIgnoringCase("ACME", "ACME "));
    // Equal after folding, still a strict order.
    EXPECT_NE(nameLess("Acme", "ACME"), nameLess("ACME", "Acme"));
}

TEST(NameOrder, SortedNamesAndLabels) {
    const PriceStore store = testing::storeOf({{"beta", {}}, {"Alpha", {}}, {"gamma", {}}});
    EXPECT_EQ(sortedNames(store, {0, 1, 2}),
              (std::vector<std::string>{nameSlot("Alpha"), nameSlot("beta"), nameSlot("gamma")}));
    EXPECT_EQ(listLabel("Above", 12), "Above (12)");
    EXPECT_EQ(listLabel("Delisted?", 0), "Delisted? (0)");
}

} // namespace
} // namespace sv
