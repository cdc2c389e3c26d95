// The pages and the command-line tool show the same lists for the same settings.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "dates/calendar_date.h"
#include "store/prices_file.h"
#include "support/page_harness.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace sv {
namespace {

using testing::PageHarness;
using testing::setTicked;
using testing::typeOver;

// A label and its items, as the tool prints them and as a page shows them.
using ShownList = std::pair<QString, QStringList>;

// Returns a store of random walks: mixed-case and accented names, gaps, late listings, a few
// delisted shares, prices across the penny threshold; market days on weekdays.
PriceStore generatedMarket() {
    // The fixed seed gives the same market on every run. The numbers are cut down with % rather
    // than with a standard distribution, whose results differ between libraries, so a failing list
    // can be reproduced elsewhere.
    std::mt19937 random(2024);
    PriceStore store;
    const char* stems[] = {"acme", "Bolt", "CRANE", "d\xE9lta", "Echo", "fox-1", "GOLD", "hale"};
    for (int i = 0; i < 80; ++i) {
        // The stem goes round every eight shares and the number rises with each round, so no name
        // repeats: share 10 is stem 2 and round 1, "CRANE1".
        store.appendShare(std::string(stems[i % 8]) + std::to_string(i / 8));
        PriceRow& row = store.priceRows.back();
        // Every ninth share starts within the last 15 days, so that there are recent issues to
        // list; the rest start somewhere in the first 300 days.
        const int first = i % 9 == 0 ? DayCount - 1 - static_cast<int>(random() % 15)
                                     : static_cast<int>(random() % 300);
        // The walk counts in quarters so that it stays in whole numbers: it starts between 20 and
        // 616 quarters, a price of 5 to 154.
        int quarters = 4 * (5 + static_cast<int>(random() % 150));
        for (int d = first; d < DayCount; ++d) {
            // A step is -4 to +4 quarters, at most one whole unit a day. The floor of one quarter
            // keeps a real price from packing to 0, the value used for a gap.
            quarters = std::max(1, quarters + static_cast<int>(random() % 9) - 4);
            // About one day in 40 is a gap; the walk goes on beneath it. Otherwise the whole units
            // take the low 14 bits and the odd quarters the two above: 83 quarters is 20 and 3
            // over, stored as 20 + 3 * 16384 = 49172.
            row[d] = random() % 40 == 0
                         ? 0
                         : static_cast<PackedPrice>((quarters / 4) | ((quarters % 4) << 14));
        }
    }
    // Delisted shares are the first rows of the store, and they have no price on the last day.
    store.delistedCount = 6;
    for (int i = 0; i < store.delistedCount; ++i)
        store.priceRows[i][DayCount - 1] = 0;
    CalendarDate date{2024, 6, 14}; // a Friday
    // Dates are filled from the last day backwards, since only the last one is known at the start.
    for (int d = DayCount - 1; d >= 0; --d) {
        store.marketDates[d] = static_cast<PackedDate>(marketDateKey(date));
        // Counting back from a Friday, every fifth day is a Monday: 14 June is 0 and 10 June is 4.
        // From there the step is three days, to Friday 7 June, over the weekend.
        const bool monday = (DayCount - 1 - d) % 5 == 4;
        date = daysEarlier(date, monday ? 3 : 1);
    }
    return store;
}

// Runs the tool in the folder that holds the prices file and splits its output into lists: the
// first line after a blank one is a label, the lines up to the next blank one are its items.
std::vector<ShownList> cliLists(const std::filesystem::path& folder, const QStringList& arguments) {
    QProcess cli;
    cli.setWorkingDirectory(QString::fromStdString(folder.string()));
    cli.start(QStringLiteral(SV_BIN_DIR "/stockvane-cli"), arguments);
    // EXPECT, not ASSERT, because ASSERT can only be used in a function that returns nothing.
    // After a failure the caller's check on the number of lists stops the test.
    EXPECT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    std::vector<ShownList> lists;
    bool startList = true;
    for (const QString& line : QString::fromUtf8(cli.readAllStandardOutput()).split('\n')) {
        // The newline that ends the output leaves an empty last piece here, which only sets the
        // flag and adds no list.
        if (line.isEmpty()) {
            startList = true;
        } else if (startList) {
            lists.push_back({line, {}});
            startList = false;
        } else {
            lists.back().second << line;
        }
    }
    return lists;
}

ShownList shown(const QLabel* label, const ShareList* list) {
    return {label->text(), testing::shownItems(list)};
}

class PagesMatchCli : public ::testing::Test {
  protected:
    PagesMatchCli() { harness.setStore(generatedMarket()); } // also the file the tool reads

    void setScope(int scope, int threshold) {
        // The threshold first: with "All shares" it rebuilds nothing; the scope then does.
        harness.document.setPennyThreshold(threshold);
        harness.document.setScope(static_cast<ShareScope>(scope));
    }
    // Reads the scope back from the document, so the tool is given what the page is using. Call
    // setScope first.
    QStringList scopeArguments() const {
        const ScopeSettings& scope = harness.document.state().scope;
        return {"--scope", QString::number(static_cast<int>(scope.scope)), "--threshold",
                QString::number(scope.pennyThreshold)};
    }
    std::vector<ShownList> cli(const QStringList& arguments) const {
        return cliLists(harness.folder.path(), arguments + scopeArguments());
    }

    PageHarness harness;
};

TEST_F(PagesMatchCli, Averages) {
    AveragesPage page(harness.document);
    page.show();
    const struct {
        const char* avg1;
        const char* avg2;
        bool exponential;
        const char* crossing; // nullptr: filter off
        bool rising, falling;
        int scope;
    } cases[] = {
        {"28", "87", false, "1", false, false, 0},     {"5", "20", false, "99", false, false, 2},
        {"5", "20", true, "99", false, false, 0},      {"3", "30", true, "5", true, true, 0},
        {"10", "50", false, nullptr, true, false, 1},  {"1", "12", true, nullptr, true, true, 0},
        {"40", "40", false, nullptr, false, false, 0},
    };
    for (const auto& c : cases) {
        setScope(c.scope, 50);
        QTest::mouseClick(c.exponential ? page.exponentialRadio() : page.simpleRadio(),
                          Qt::LeftButton);
        setTicked(page.recentCrossingCheck(), c.crossing != nullptr);
        // The spin box is left alone when the filter is off, as there is no text to type.
        if (c.crossing) typeOver(page.crossingSpin(), c.crossing);
        setTicked(page.risingCheck(), c.rising);
        setTicked(page.fallingCheck(), c.falling);
        typeOver(page.average1Spin(), c.avg1);
        typeOver(page.average2Spin(), c.avg2);

        QStringList arguments = {"averages", "--avg1", c.avg1, "--avg2", c.avg2};
        if (c.exponential) arguments << "--exp";
        // The tool is told outright when there is no crossing filter, so the case does not lean on
        // its default.
        arguments << (c.crossing ? QStringList{"--crossing", c.crossing}
                                 : QStringList{"--no-crossing"});
        if (c.rising) arguments << "--rising";
        if (c.falling) arguments << "--falling";
        const auto expected = cli(arguments);
        // Fatal, because the lines below index both lists.
        ASSERT_EQ(expected.size(), 2u);
        const std::string label = std::string(c.avg1) + "/" + c.avg2;
        EXPECT_EQ(shown(page.movingUpLabel(), page.movingUpList()), expected[0]) << label;
        EXPECT_EQ(shown(page.movingDownLabel(), page.movingDownList()), expected[1]) << label;
        // Two averages of the same length never cross, so 40/40 must list nothing. Every other
        // case must list something, or two empty answers would pass as agreement.
        const bool equalLengths = std::string(c.avg1) == c.avg2;
        EXPECT_EQ(expected[0].second.size() + expected[1].second.size() == 0, equalLengths)
            << label;
    }
}

TEST_F(PagesMatchCli, RisersAndFallers) {
    MoversPage page(harness.document);
    page.show();
    // The last case ends on Sunday 16 June, after the last market day, so both sides must settle
    // on the same earlier day.
    const struct {
        QDate from, to;
        int scope;
    } cases[] = {
        {{2024, 6, 13}, {2024, 6, 14}, 0},
        {{2024, 3, 1}, {2024, 6, 10}, 0},
        {{2022, 6, 1}, {2023, 6, 30}, 2},
        {{2024, 6, 12}, {2024, 6, 16}, 5},
    };
    for (const auto& c : cases) {
        setScope(c.scope, 50);
        // A fixed period first, so that choosing "As above" after the days rebuilds.
        QTest::keyClick(page.periodBox(), Qt::Key_End);
        page.fromPicker()->setDate(c.from);
        page.toPicker()->setDate(c.to);
        QTest::keyClick(page.periodBox(), Qt::Key_Home);
        ASSERT_EQ(page.periodBox()->currentText(), "As above");
        const auto expected = cli(
            {"movers", "--from", c.from.toString(Qt::ISODate), "--to", c.to.toString(Qt::ISODate)});
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_EQ(shown(page.risersLabel(), page.risersList()), expected[0])
            << c.from.toString().toStdString();
        EXPECT_EQ(shown(page.fallersLabel(), page.fallersList()), expected[1]);
        EXPECT_GT(expected[0].second.size() + expected[1].second.size(), 0)
            << c.from.toString().toStdString();
    }
}

TEST_F(PagesMatchCli, HighsAndLows) {
    HighsLowsPage page(harness.document);
    page.show();
    // The first entry fixes the type and the braces after it convert to it. Lengths are text
    // because they are both typed into the page and passed to the tool.
    for (const auto& [within, months, scope] :
         {std::tuple{"0", "12", 0}, {"5", "6", 0}, {"20", "36", 1}, {"60", "1", 3}}) {
        typeOver(page.highLowMonthsSpin(), months);
        typeOver(page.highLowSpin(), within);
        setScope(scope, 40);
        const auto expected =
            cli(QStringList{"highs-lows", "--within", within, "--months", months});
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_EQ(shown(page.highsLabel(), page.nearHighList()), expected[0])
            << within << "% " << months;
        EXPECT_EQ(shown(page.lowsLabel(), page.nearLowList()), expected[1])
            << within << "% " << months;
        EXPECT_GT(expected[0].second.size() + expected[1].second.size(), 0);
    }
}

TEST_F(PagesMatchCli, NewAndDelisted) {
    DelistedPage page(harness.document);
    page.show();
    harness.document.refresh(); // as after the page joined a window already loaded
    // Calls cliLists directly, as this command is given no scope. Comparing whole vectors also
    // checks that the tool prints exactly one list.
    EXPECT_EQ(std::vector<ShownList>{shown(page.delistedLabel(), page.delistedList())},
              cliLists(harness.folder.path(), {"delisted"}));
    // A single case may rightly be empty, so only the sum over all of them has to be above zero.
    qsizetype recentShown = 0;
    for (const auto& [days, scope] : {std::pair{"1", 0}, {"10", 0}, {"15", 1}, {"498", 4}}) {
        setScope(scope, 50);
        typeOver(page.recentDaysSpin(), days);
        const auto expected = cli(QStringList{"recent", "--days", days});
        EXPECT_EQ(std::vector<ShownList>{shown(page.recentListLabel(), page.recentIssuesList())},
                  expected)
            << days;
        recentShown += page.recentIssuesList()->count();
    }
    EXPECT_GT(recentShown, 0);
    EXPECT_GT(page.delistedList()->count(), 0);
}

} // namespace
} // namespace sv
