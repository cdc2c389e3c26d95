/*
 * Checks the in-memory store, where names sit in one string of nine-byte slots and prices in one
 * row per share. Slot and row share an index, so deleting or swapping must change both together.
 * As the expected values show, makeStore fills row i with the price i + 1, which reveals where a
 * row came from.
 */
#include "store/price_store.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::makeStore;

TEST(PriceStore, ShareIndexFindsSlotsAndFallsBackToRowZero) {
    const PriceStore store = makeStore({"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH"});
    EXPECT_EQ(store.shareIndex(nameSlot("HHH")), 7);
    EXPECT_EQ(store.shareIndex(nameSlot("CCC")), 2);
    // An unknown name gives 0, just like the share in row 0, so the index alone does not tell them
    // apart.
    EXPECT_EQ(store.shareIndex(nameSlot("ZZZ")), 0);
    EXPECT_EQ(store.shareName(7), "HHH      ");
}

TEST(PriceStore, DeleteShareMovesLaterRowsAndNamesTogether) {
    PriceStore store = makeStore({"AAA", "BBB", "CCC"}, 1);
    store.deleteShare(1);
    ASSERT_EQ(store.shareCount(), 2);
    EXPECT_EQ(store.shareNames, "AAA      CCC      ");
    // 3 is CCC's price, so its row moved up along with its name.
    EXPECT_EQ(store.priceRows[1][0], 3);
    EXPECT_EQ(store.delistedCount, 1) << "the caller adjusts the delisted count";

    // Now CCC is the last row, so nothing has to move into its place.
    store.deleteShare(1);
    EXPECT_EQ(store.shareNames, "AAA      ");
    EXPECT_EQ(store.priceRows[0][DayCount - 1], 1);
}

TEST(PriceStore, ShiftWindowDropsOldestDaysAndClearsNewest) {
    PriceStore store = makeStore({"AAA"});
    for (int d = 0; d < DayCount; ++d)
        store.priceRows[0][d] = static_cast<PackedPrice>(d + 1);
    const PackedDate latest = store.marketDates[DayCount - 1];
    // Day 252 becomes day 0 with its price 253, the latest day lands at DayCount - 253, and the
    // 252 days after it are cleared to 0.
    store.shiftWindow(252);
    EXPECT_EQ(store.priceRows[0][0], 253);
    EXPECT_EQ(store.priceRows[0][DayCount - 253], DayCount);
    EXPECT_EQ(store.priceRows[0][DayCount - 252], 0);
    EXPECT_EQ(store.priceRows[0][DayCount - 1], 0);
    EXPECT_EQ(store.marketDates[DayCount - 253], latest);
    EXPECT_EQ(store.marketDates[DayCount - 1], 0);
}

TEST(PriceStore, SwapRowsSwapsNamesAndPrices) {
    PriceStore store = makeStore({"AAA", "BBB", "CCC"});
    store.swapRows(0, 2);
    EXPECT_EQ(store.shareNames, "CCC      BBB      AAA      ");
    EXPECT_EQ(store.priceRows[0][5], 3);
    EXPECT_EQ(store.priceRows[2][5], 1);
}

TEST(NameSlot, PadsCutsAndTrims) {
    // A slot is nine bytes: shorter names get trailing spaces and longer ones are cut.
    EXPECT_EQ(nameSlot("AB"), "AB       ");
    EXPECT_EQ(nameSlot("ABCDEFGHIJK"), "ABCDEFGHI");
    EXPECT_EQ(trimmedName("AB C     "), "AB C");
    EXPECT_EQ(trimmedName("         "), "");
}

} // namespace
} // namespace sv
