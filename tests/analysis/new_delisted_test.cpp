/*
 * Checks the lists and edits that deal with new and delisted shares. A store keeps its delisted
 * shares in the first delistedCount rows and the live ones after them, so one name can be held
 * twice, once in each part. Deleting or merging an entry must therefore change the names, the
 * price rows and that count together, and the tests compare all three. Operations that are refused
 * must leave them untouched. The last test covers which commands are offered for a given
 * selection.
 */
#include "analysis/new_delisted.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::namesOf;
using testing::rowEndingWith;
using testing::storeOf;

using Names = std::vector<std::string>;
constexpr int L = DayCount - 1;

PriceRow pricedFrom(int first, double price = 20) {
    PriceRow row{};
    for (int d = first; d < DayCount; ++d)
        row[d] = cellOf(price);
    return row;
}

TEST(RecentIssues, ListLiveSharesFirstPricedWithinTheLastDays) {
    // This share has prices again from L - 3 but was already priced on day 0, so it is no recent
    // issue in the short windows.
    PriceRow returning = pricedFrom(L - 3);
    returning[0] = cellOf(20);
    const PriceStore store = storeOf(
        {
            {"OLDNEW", pricedFrom(L)}, // delisted
            {"TODAY", pricedFrom(L)},
            {"TENDAYS", pricedFrom(L - 9)},
            {"ELEVEN", pricedFrom(L - 10)},
            {"NEVER", PriceRow{}},
            {"RETURNED", returning},
            {"DEAR", pricedFrom(L, 500)},
        },
        1);
    // A live share is listed when it has no price up to and including the cutoff day. For 10 days
    // the cutoff is L - 10, so TENDAYS, first priced on L - 9, is in and ELEVEN, first priced on L
    // - 10, is out. NEVER passes for lack of any price, but the penny scope drops it along with
    // DEAR. The result keeps store order.
    const ScopeSettings all{ShareScope::AllShares, 50};
    EXPECT_EQ(namesOf(store, recentIssueRows(store, all, 1)), (Names{"TODAY", "NEVER", "DEAR"}));
    EXPECT_EQ(namesOf(store, recentIssueRows(store, all, 10)),
              (Names{"TODAY", "TENDAYS", "NEVER", "DEAR"}));
    EXPECT_EQ(namesOf(store, recentIssueRows(store, {ShareScope::NowPenny, 50}, 10)),
              (Names{"TODAY", "TENDAYS"}));
    EXPECT_EQ(recentIssueCutoff(1), L - 1);
    // Zero and negative lengths count as one day. A length of DayCount gives -1, so no day has to
    // be empty and all six live shares are listed, even RETURNED.
    EXPECT_EQ(recentIssueCutoff(0), DayCount - 2);
    EXPECT_EQ(recentIssueCutoff(-5), DayCount - 2);
    EXPECT_EQ(recentIssueCutoff(DayCount), -1);
    EXPECT_EQ(namesOf(store, recentIssueRows(store, all, DayCount)).size(), 6u);
}

TEST(NameOccursAgain, NeedsTheWholeSlotInALaterSlot) {
    // The argument must be a full slot as nameSlot makes it, and it must be held at least twice.
    // ACMEX merely begins like ACME, so it counts for neither name.
    const PriceStore store = storeOf({{"ACME", {}}, {"BETA", {}}, {"ACME", {}}, {"ACMEX", {}}});
    EXPECT_TRUE(nameOccursAgain(store, nameSlot("ACME")));
    EXPECT_FALSE(nameOccursAgain(store, nameSlot("BETA")));
    EXPECT_FALSE(nameOccursAgain(store, nameSlot("ACMEX")));
    EXPECT_FALSE(nameOccursAgain(store, nameSlot("GAMMA")));
    EXPECT_FALSE(nameOccursAgain(store, "ACME")) << "not a whole slot";
    EXPECT_FALSE(nameOccursAgain(store, "AllShareAvg"));
}

class RecordingPortfolio final : public PortfolioHook {
  public:
    // The slot arrives as a view, so it is copied into a string that stays valid after the store's
    // names change.
    void removeFromPortfolio(std::string_view slot) override { removed.emplace_back(slot); }
    Names removed;
};

TEST(DeleteDelisted, RemovesOnlyTheDelistedEntryOfTheName) {
    PriceStore store = storeOf({{"ACME", pricedFrom(0, 30)},
                                {"OLD", pricedFrom(0, 5)},
                                {"ACME", pricedFrom(700, 40)},
                                {"LIVE", pricedFrom(0, 9)}},
                               2);
    RecordingPortfolio portfolio;
    ASSERT_TRUE(deleteDelisted(store, nameSlot("ACME"), portfolio));
    EXPECT_EQ(portfolio.removed, Names{nameSlot("ACME")});
    EXPECT_EQ(store.delistedCount, 1);
    ASSERT_EQ(store.shareCount(), 3);
    // Row 0 is gone and the rest have moved up by one. The live ACME is now row 1, and its price
    // of 40 shows that the price rows moved along with the names.
    EXPECT_EQ(store.shareNames, nameSlot("OLD") + nameSlot("ACME") + nameSlot("LIVE"));
    EXPECT_EQ(store.priceRows[1][L], cellOf(40));

    // The name is now held only by a live share: nothing is deleted, not even by a stale list.
    const PriceStore before = store;
    for (const char* name : {"ACME", "LIVE", "NOSUCH"}) {
        EXPECT_FALSE(deleteDelisted(store, nameSlot(name), portfolio)) << name;
    }
    EXPECT_EQ(store.shareNames, before.shareNames);
    EXPECT_EQ(store.priceRows, before.priceRows);
    EXPECT_EQ(store.delistedCount, 1);
    EXPECT_EQ(portfolio.removed.size(), 1u);
}

TEST(CombineShares, FillsTheNewShareFromTheOldOneOfTheSameName) {
    // Old share priced 0..690 (day d at 100 + d / 10), new share of the same name from day 700.
    PriceRow old{};
    for (int d = 0; d <= 690; ++d)
        old[d] = cellOf(100 + d / 10);
    PriceRow fresh{};
    for (int d = 700; d < DayCount; ++d)
        fresh[d] = cellOf(50 + d - 700);
    PriceStore store = storeOf({{"ACME", old}, {"LIVE", pricedFrom(0)}, {"ACME", fresh}}, 1);

    // ACME is held twice, so the live share of that name is the target whatever is selected. Its
    // old entry is then removed, which leaves LIVE in row 0 and the merged share in row 1.
    EXPECT_EQ(combineShares(store, nameSlot("ACME"), nameSlot("LIVE")),
              CombineOutcome::FilledAndMerged);
    EXPECT_EQ(store.delistedCount, 0);
    ASSERT_EQ(store.shareCount(), 2);
    EXPECT_EQ(store.shareNames, nameSlot("LIVE") + nameSlot("ACME"));
    const PriceRow& merged = store.priceRows[1];
    for (int d = 0; d < DayCount; ++d) {
        // Days 691 to 699 are empty in both rows and take the next later price, 50 from day 700,
        // not the last old one, 169 from day 690.
        const PackedPrice expected = d <= 690 ? old[d] : d < 700 ? fresh[700] : fresh[d];
        ASSERT_EQ(merged[d], expected) << "day " << d;
    }
    EXPECT_EQ(store.priceRows[0], pricedFrom(0)) << "the selected share is not the target";
}

TEST(CombineShares, DifferentNamesFillTheSelectedShareAndKeepTheOldEntry) {
    // The old row is 30 on all days but the last two, so it offers nothing for the days the new
    // share has to cover itself.
    PriceRow old = rowEndingWith({}, 30);
    old[L] = 0;
    old[L - 1] = 0;
    PriceRow renamed{};
    renamed[L - 1] = cellOf(31);
    renamed[L] = 0; // no price on the last day: stays empty, there is no later day
    PriceStore store = storeOf({{"OLDCO", old}, {"NEWCO", renamed}}, 1);

    // OLDCO is held only once, so the selected share is filled and the delisted entry stays in the
    // store unchanged.
    EXPECT_EQ(combineShares(store, nameSlot("OLDCO"), nameSlot("NEWCO")), CombineOutcome::Filled);
    EXPECT_EQ(store.delistedCount, 1);
    EXPECT_EQ(store.priceRows[0], old);
    const PriceRow& target = store.priceRows[1];
    EXPECT_EQ(target[L], 0);
    EXPECT_EQ(target[L - 1], cellOf(31));
    EXPECT_EQ(target[0], cellOf(30));
}

TEST(CombineShares, RefusesAnythingButADelistedSourceAndARealDistinctTarget) {
    const PriceStore original = storeOf(
        {{"OLDCO", pricedFrom(0)}, {"LIVE", pricedFrom(700)}, {"OTHER", pricedFrom(650)}}, 1);
    const struct {
        const char* label;
        std::string delisted, selected;
    } cases[] = {
        {"category average selected", nameSlot("OLDCO"), "AllShareAvg"},
        {"nothing selected", nameSlot("OLDCO"), ""},
        {"source is live", nameSlot("LIVE"), nameSlot("OTHER")},
        {"source unknown", nameSlot("NOSUCH"), nameSlot("LIVE")},
        {"source is the target", nameSlot("OLDCO"), nameSlot("OLDCO")},
        {"target unknown", nameSlot("OLDCO"), nameSlot("NOSUCH")},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, so a change made by one cannot hide or cause a failure
        // in the next.
        PriceStore store = original;
        EXPECT_EQ(combineShares(store, c.delisted, c.selected), CombineOutcome::Refused) << c.label;
        EXPECT_EQ(store.priceRows, original.priceRows) << c.label;
        EXPECT_EQ(store.shareNames, original.shareNames) << c.label;
        EXPECT_EQ(store.delistedCount, 1) << c.label;
    }
}

} // namespace
} // namespace sv

namespace sv {
namespace {

TEST(DelistedCommands, FollowTheSelectedDelistedSharesAndTheSelectedShare) {
    // ACME is delisted and live again; OLDCO only delisted; LIVE only live.
    PriceStore store;
    // The order of appending matters: with a count of 2 the first ACME and OLDCO are the delisted
    // rows, and the second ACME is live.
    for (const char* name : {"ACME", "OLDCO", "LIVE", "ACME"})
        store.appendShare(name);
    store.delistedCount = 2;
    const std::string acme = nameSlot("ACME"), oldco = nameSlot("OLDCO"), live = nameSlot("LIVE");
    struct Case {
        const char* label;
        std::vector<std::string> selected;
        std::optional<std::string> shareListItem;
        DelistedCommands expected;
    };
    // In these cases the first flag is set when something is selected and the third while a
    // delisted share is still unselected. The second needs exactly one selected name and a share
    // as target: either one of another name, or the same name if it is held twice. OLDCO onto
    // itself therefore fails, while ACME onto ACME passes.
    const Case cases[] = {
        {"nothing selected", {}, live, {false, false, true}},
        {"other name picked", {oldco}, live, {true, true, true}},
        {"same name, held once", {oldco}, oldco, {true, false, true}},
        {"same name, held twice", {acme}, acme, {true, true, true}},
        {"category average picked", {oldco}, std::nullopt, {true, false, true}},
        {"all selected", {acme, oldco}, live, {true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(delistedCommands(store, c.selected, c.shareListItem), c.expected) << c.label;
}

} // namespace
} // namespace sv
