// The program document's signals. Every view refreshes only on the signals it follows, so
// each must fire when its part of the state changed, once, and never for a change that
// changes nothing (a view would throw away its scroll position and selection).
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/temp_folder.h"
#include "ui/program_document.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sv::testing {
namespace {

// How often each signal fired.
struct Fired {
    // Zero by default, so a case names only the signals it expects, and an empty {} stands for
    // silence.
    int store = 0;
    int scope = 0;
    int averages = 0;
    int selection = 0;
    int modified = 0;
    // Compares all five counts, so a signal that a case does not name fails it as surely as one
    // that stays out.
    bool operator==(const Fired&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fired;
// a failed comparison then prints the counts by name.
void PrintTo(const Fired& fired, std::ostream* out) {
    *out << "{store " << fired.store << ", scope " << fired.scope << ", averages " << fired.averages
         << ", selection " << fired.selection << ", modified " << fired.modified << "}";
}

// Records every signal of one document.
struct SignalSpies {
    // Counting starts here: what the document emitted before is not seen. Construct it after the
    // preparation and before the step under test.
    explicit SignalSpies(const ProgramDocument& document)
        : store(&document, &ProgramDocument::storeChanged),
          scope(&document, &ProgramDocument::scopeChanged),
          averages(&document, &ProgramDocument::averagesChanged),
          selection(&document, &ProgramDocument::selectionChanged),
          modified(&document, &ProgramDocument::modifiedChanged) {}

    // The values go in by position, so their order must follow the fields of Fired. The casts are
    // needed because braces allow no narrowing from the spies' wider count.
    Fired fired() const {
        return {static_cast<int>(store.count()), static_cast<int>(scope.count()),
                static_cast<int>(averages.count()), static_cast<int>(selection.count()),
                static_cast<int>(modified.count())};
    }
    // The argument of the last storeChanged: whether rows were replaced.
    std::optional<bool> rowsReplaced() const {
        // An empty value means the signal never fired, which a plain false could not tell from a
        // signal that carried false. It also keeps last() off an empty list.
        if (store.isEmpty()) return std::nullopt;
        return store.last().at(0).toBool();
    }
    // The argument of the last selectionChanged: whether the page follows the pick.
    std::optional<bool> followUp() const {
        if (selection.isEmpty()) return std::nullopt;
        return selection.last().at(0).toBool();
    }

    QSignalSpy store;
    QSignalSpy scope;
    QSignalSpy averages;
    QSignalSpy selection;
    QSignalSpy modified;
};

// No portfolio on show: a delete takes no holding out of one.
struct NoPortfolio final : PortfolioHook {
    void removeFromPortfolio(std::string_view) override {}
};

// A saved market: one delisted share and two live ones, one of them a penny share. ALPHA
// has no prices before the delisted share's last ones, so a combine has days to fill.
PriceStore savedMarket() {
    // Each call builds a new store from the same rows. The update case therefore hands over a
    // store built just like the one that was loaded, and still expects every row to count as
    // replaced.
    return storeOf({{"GONE", stepRow(80, 0, DayCount - 20)},
                    {"ALPHA", stepRow(0, 130, DayCount / 2)},
                    {"PENNY", stepRow(20, 30, DayCount / 2)}},
                   1);
}

// Alpha and Gone name rows of savedMarket(). Nobody names none of them and drives the cases in
// which the document turns a request down.
const std::string Alpha = nameSlot("ALPHA");
const std::string Gone = nameSlot("GONE");
const std::string Nobody = nameSlot("NOBODY");

using Action = std::function<void(ProgramDocument&)>;

// One row of the table. The expectations cover act alone, and the two optional values must be
// empty exactly where expected leaves store or selection at 0, because SignalSpies returns nothing
// for a silent signal.
struct SignalCase {
    const char* what;
    Action before; // done before the spies start; may be empty
    Action act;
    Fired expected;
    std::optional<bool> rowsReplaced; // the last storeChanged's argument, when it fires
    std::optional<bool> followUp;     // the last selectionChanged's argument, when it fires
    bool pricesModified;              // the flag afterwards
};

// Names the case in ctest's list instead of dumping its bytes.
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.what;
}

// Serves both as a case's act and as the preparation of others, hence the signature of an Action.
// ASSERT_TRUE needs a void function, and its failure leaves only this one: the calling test goes
// on.
void correctAlpha(ProgramDocument& document) {
    ASSERT_TRUE(document.correctPrice(Alpha, 10, cellOf(99)));
}

// Each case runs on a document freshly loaded by the fixture, so their order does not matter.
// Several rest on what such a document starts with: All shares, a penny threshold of 50 and
// averages of {28, 87, true}. If one of these defaults changes, the cases named "it has" must
// change with it, and so must their neighbours that count as new.
const SignalCase signalCases[] = {
    {"a corrected price",
     {},
     correctAlpha,
     {.store = 1, .selection = 1, .modified = 1},
     false,
     false,
     true},
    {"a correction of a share not in the store",
     {},
     [](ProgramDocument& d) { EXPECT_FALSE(d.correctPrice(Nobody, 10, cellOf(99))); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a correction of a day past the last",
     {},
     [](ProgramDocument& d) { EXPECT_FALSE(d.correctPrice(Alpha, DayCount, cellOf(99))); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a save of unsaved prices",
     correctAlpha,
     [](ProgramDocument& d) { EXPECT_TRUE(d.save()); },
     {.modified = 1},
     std::nullopt,
     std::nullopt,
     false},
    {"an undo of unsaved prices",
     correctAlpha,
     [](ProgramDocument& d) { EXPECT_TRUE(d.undo()); },
     {.store = 1, .selection = 1, .modified = 1},
     true,
     true,
     false},
    {"an undo of saved prices, back to the backup",
     [](ProgramDocument& d) {
         // A document just loaded from the first save has no backup. Correcting and saving here
         // makes one, which gives the undo an older state to return to. Those prices then differ
         // from the saved file, so the case ends with the flag set.
         correctAlpha(d);
         EXPECT_TRUE(d.save());
     },
     [](ProgramDocument& d) { EXPECT_TRUE(d.undo()); },
     {.store = 1, .selection = 1, .modified = 1},
     true,
     true,
     true},
    {"a new store from an update",
     {},
     [](ProgramDocument& d) { d.replaceStore(savedMarket()); },
     {.store = 1, .selection = 1, .modified = 1},
     true,
     true,
     true},
    {"a deleted delisted share",
     {},
     [](ProgramDocument& d) {
         // Taking a share out changes which rows there are, so both arguments are expected true.
         // The combine further down only fills days of the selected share and expects false for
         // both.
         NoPortfolio portfolio;
         d.deleteDelisted({Gone}, portfolio);
     },
     {.store = 1, .selection = 1, .modified = 1},
     true,
     true,
     true},
    {"a combine of a delisted share into the selected one",
     [](ProgramDocument& d) { d.selectShare(Alpha, false); },
     [](ProgramDocument& d) { EXPECT_EQ(d.combine(Gone), CombineOutcome::Filled); },
     {.store = 1, .selection = 1, .modified = 1},
     false,
     false,
     true},
    {"a combine the document refuses",
     {},
     [](ProgramDocument& d) { EXPECT_EQ(d.combine(Nobody), CombineOutcome::Refused); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a new scope",
     {},
     [](ProgramDocument& d) { d.setScope(ShareScope::NowPenny); },
     {.scope = 1, .selection = 1},
     std::nullopt,
     true,
     false},
    {"the scope it has",
     {},
     [](ProgramDocument& d) { d.setScope(ShareScope::AllShares); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a new threshold under All shares",
     {},
     [](ProgramDocument& d) { d.setPennyThreshold(25); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a new threshold under a penny scope",
     [](ProgramDocument& d) { d.setScope(ShareScope::AlwaysPenny); },
     [](ProgramDocument& d) { d.setPennyThreshold(25); },
     {.scope = 1, .selection = 1},
     std::nullopt,
     true,
     false},
    {"the threshold it has under a penny scope",
     [](ProgramDocument& d) { d.setScope(ShareScope::AlwaysPenny); },
     [](ProgramDocument& d) { d.setPennyThreshold(50); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"new average lengths",
     {},
     [](ProgramDocument& d) {
         // Both lengths differ from the starting 28 and 87, yet one signal is expected for the
         // whole change, not one for each value.
         d.setAverages({10, 20, true});
     },
     {.averages = 1},
     std::nullopt,
     std::nullopt,
     false},
    {"exponential averages of the same lengths",
     {},
     [](ProgramDocument& d) {
         // Only the last value differs from the starting averages, so a comparison of the lengths
         // alone would miss this change.
         d.setAverages({28, 87, false});
     },
     {.averages = 1},
     std::nullopt,
     std::nullopt,
     false},
    {"the averages it has",
     {},
     [](ProgramDocument& d) {
         d.setAverages({28, 87, true});
     },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a pick of a share in a page's list",
     {},
     [](ProgramDocument& d) { d.selectShare(Alpha, false); },
     {.selection = 1},
     std::nullopt,
     false,
     false},
    {"a pick of a share in the share list",
     {},
     [](ProgramDocument& d) { d.selectShare(Alpha, true); },
     {.selection = 1},
     std::nullopt,
     true,
     false},
    {"an edited portfolio",
     {},
     [](ProgramDocument& d) { d.setPortfolioModified(true); },
     {.modified = 1},
     std::nullopt,
     std::nullopt,
     false},
    {"a portfolio edited again",
     [](ProgramDocument& d) { d.setPortfolioModified(true); },
     [](ProgramDocument& d) { d.setPortfolioModified(true); },
     {},
     std::nullopt,
     std::nullopt,
     false},
    {"a saved portfolio",
     [](ProgramDocument& d) { d.setPortfolioModified(true); },
     [](ProgramDocument& d) { d.setPortfolioModified(false); },
     {.modified = 1},
     std::nullopt,
     std::nullopt,
     false},
    {"an unedited portfolio marked saved",
     {},
     [](ProgramDocument& d) { d.setPortfolioModified(false); },
     {},
     std::nullopt,
     std::nullopt,
     false},
};

class ProgramDocumentSignals : public ::testing::TestWithParam<SignalCase> {
  protected:
    // Must be declared before the document: the document's initialiser reads its path, and members
    // are destroyed in reverse, so the document goes before its folder.
    TempFolder folder;
    ProgramDocument document{folder.path()};

    // The load fires signals of its own, which is why the spies are not members of the fixture. If
    // the ASSERT fails, GoogleTest skips the test body.
    void SetUp() override {
        EXPECT_TRUE(savePricesFile(folder.path(), savedMarket()));
        ASSERT_TRUE(document.loadAtStart());
    }
};

TEST_P(ProgramDocumentSignals, FireOnceForWhatChangedAndNotAtAllForNoChange) {
    const SignalCase& c = GetParam();
    // Calling an empty std::function would throw, and many cases have nothing to prepare.
    if (c.before) c.before(document);
    // Has to stand between the two steps: earlier, it would count the signals of the preparation;
    // later, it would miss those of the act.
    const SignalSpies spies(document);
    c.act(document);
    EXPECT_EQ(spies.fired(), c.expected);
    EXPECT_EQ(spies.rowsReplaced(), c.rowsReplaced);
    EXPECT_EQ(spies.followUp(), c.followUp);
    // Read from the document because modifiedChanged does not tell whose flag moved: an edited
    // portfolio fires it too, while the prices stay unmodified.
    EXPECT_EQ(document.pricesModified(), c.pricesModified);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each to be
// unique, so two cases must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Changes, ProgramDocumentSignals, ::testing::ValuesIn(signalCases),
                         [](const auto& info) {
                             // "a new scope" -> "ANewScope"
                             std::string name;
                             bool wordStart = true;
                             for (const char* p = info.param.what; *p; ++p) {
                                 // isalnum and toupper are undefined for negative values, which a
                                 // plain char can hold.
                                 const auto c = static_cast<unsigned char>(*p);
                                 if (std::isalnum(c))
                                     name += wordStart ? static_cast<char>(std::toupper(c))
                                                       : static_cast<char>(c);
                                 // Only a blank starts a new word. In "prices, back" the comma is
                                 // dropped and the blank after it raises the B, giving
                                 // "PricesBack".
                                 wordStart = c == ' ';
                             }
                             return name;
                         });

// A view hears of modifiedChanged only after the flags it reads have their new values.
TEST(ProgramDocument, FlagsAreSetBeforeModifiedChangedFires) {
    TempFolder folder;
    EXPECT_TRUE(savePricesFile(folder.path(), savedMarket()));
    ProgramDocument document(folder.path());
    ASSERT_TRUE(document.loadAtStart());
    std::vector<bool> seen;
    // Connected after the load, so the load's own signal is not recorded. Sender and receiver are
    // the same object, so the lambda runs inside the emit and sees the flags as they are at that
    // moment.
    QObject::connect(&document, &ProgramDocument::modifiedChanged, &document,
                     [&] { seen.push_back(document.isModified()); });
    correctAlpha(document);
    EXPECT_TRUE(document.save());
    document.setPortfolioModified(true);
    document.setPortfolioModified(false);
    // Correction, save, portfolio edit and portfolio save, in that order. Had each flag been set
    // after its signal, the list would read false, true, false, true.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST(ProgramDocument, LoadAtStartFromTheSavedFileCountsAsSaved) {
    TempFolder folder;
    EXPECT_TRUE(savePricesFile(folder.path(), savedMarket()));
    ProgramDocument document(folder.path());
    // Unlike in the fixture, the spies start before the load, because the load itself is under
    // test.
    const SignalSpies spies(document);
    ASSERT_TRUE(document.loadAtStart());
    // modifiedChanged is expected once even though the document ends up unmodified.
    EXPECT_EQ(spies.fired(), (Fired{.store = 1, .selection = 1, .modified = 1}));
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.canUndo()); // no backup yet
}

TEST(ProgramDocument, LoadAtStartFromTheBackupCountsAsUnsaved) {
    TempFolder folder;
    EXPECT_TRUE(savePricesFile(folder.path(), savedMarket()));
    EXPECT_TRUE(savePricesFile(folder.path(), savedMarket())); // the first becomes stockvane.bak
    // With the current file gone, the backup is all that is left to load.
    std::filesystem::remove(folder / CurrentPricesFile);
    ProgramDocument document(folder.path());
    const SignalSpies spies(document);
    ASSERT_TRUE(document.loadAtStart());
    // The same signals as a load from the current file; only the flag checked next tells the two
    // apart.
    EXPECT_EQ(spies.fired(), (Fired{.store = 1, .selection = 1, .modified = 1}));
    EXPECT_TRUE(document.pricesModified());
    // All three rows of savedMarket() came back from the backup.
    EXPECT_EQ(document.store().shareCount(), 3);
}

TEST(ProgramDocument, LoadAtStartWithNoPricesFileFiresNothing) {
    TempFolder folder;
    ProgramDocument document(folder.path());
    const SignalSpies spies(document);
    EXPECT_FALSE(document.loadAtStart());
    EXPECT_EQ(spies.fired(), Fired{});
    EXPECT_FALSE(document.isModified());
}

// A save that cannot write keeps the prices unsaved and tells no view otherwise.
TEST(ProgramDocument, FailedSaveKeepsThePricesUnsavedAndFiresNothing) {
    TempFolder folder;
    // A folder inside the temporary one, so that it can be swapped for a file while TempFolder
    // keeps its own folder.
    const std::filesystem::path market = folder / "market";
    std::filesystem::create_directory(market);
    EXPECT_TRUE(savePricesFile(market, savedMarket()));
    ProgramDocument document(market);
    ASSERT_TRUE(document.loadAtStart());
    correctAlpha(document);
    // A plain file where the folder was: nothing can be written into it.
    std::filesystem::remove_all(market);
    writeBytes(market, {'x'});
    // Started after the correction, whose signals would otherwise be counted against the failed
    // save.
    const SignalSpies spies(document);
    const Result<void> saved = document.save();
    EXPECT_FALSE(saved);
    // The message has to name the file that could not be written.
    EXPECT_NE(saved.error().find(CurrentPricesFile), std::string::npos) << saved.error();
    EXPECT_EQ(spies.fired(), Fired{});
    EXPECT_TRUE(document.pricesModified());
}

} // namespace
} // namespace sv::testing
