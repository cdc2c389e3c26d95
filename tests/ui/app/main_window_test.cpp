#include "analysis/ui/averages_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "app/main_window.h"
#include "chart/graph_model.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "portfolio/ui/portfolio_chooser.h"
#include "portfolio/ui/portfolio_page.h"
#include "store/prices_file.h"
#include "support/main_window_fixture.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"
#include "ui/page_control.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFileDialog>
#include <QSettings>
#include <QTest>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include <memory>

namespace sv {
namespace {

using testing::FakePrompts;
using testing::MainWindowTest;
using testing::storedSettings;
using testing::storeSettings;

TEST_F(MainWindowTest, FirstStartUsesDefaultsAndClosingWritesThem) {
    writePrices({"ALPHA", "BETA"});
    MainWindow& form = open();
    ASSERT_TRUE(form.startedOk());
    EXPECT_EQ(form.scopeBox()->currentIndex(), 0);
    EXPECT_EQ(form.thresholdSpin()->value(), 50);
    EXPECT_EQ(form.size(), QSize(843, 518));
    // Moved off the default size, so the size stored below can only have come from the window as
    // it was when it closed.
    form.resize(900, 600);
    closeWindow();

    QSettings settings = storedSettings();
    // Read as a 64-bit number because the value is above 2147483647, the most a signed 32-bit
    // integer holds.
    EXPECT_EQ(settings.value("defaults").toULongLong(), 2416532536ull);
    EXPECT_EQ(settings.value("flags").toULongLong(), 224ull);
    EXPECT_EQ(settings.value("colours").toULongLong(), 13156592ull);
    // One number holds the size: the width in the low 16 bits and the height above them, here 900
    // + 600 * 65536 = 39322500.
    EXPECT_EQ(settings.value("xy").toULongLong(), 900ull + 600ull * 65536ull);
}

// Start-up makes only what is on screen: the pop-up calendars and the Yahoo file dialog are
// slow to make and come when first opened (the pages' tests open them).
TEST_F(MainWindowTest, ThePopUpCalendarsAndTheFileDialogWaitUntilFirstOpened) {
    writePrices({"ACME"});
    MainWindow& form = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.findChildren<QCalendarWidget*>().isEmpty());
    EXPECT_TRUE(form.findChildren<QFileDialog*>().isEmpty());
    // This call is what makes the calendar: the count is none before it and one after it, so it
    // has to come after the two checks for emptiness.
    EXPECT_NE(form.portfolioPage()->datePicker(), nullptr);
    EXPECT_EQ(form.findChildren<QCalendarWidget*>().size(), 1);
}

TEST_F(MainWindowTest, StoredSettingsAreRestoredIntoTheControls) {
    writePrices({"ALPHA", "BETA"});
    DefaultsSetting defaults;
    defaults.average1 = 10;
    defaults.average2 = 40;
    defaults.crossing = 5;
    defaults.months = 12;
    FlagsSetting flags;
    flags.scope = 2;
    flags.rising = true;
    flags.recentCrossing = false;
    flags.showGrid = false;
    flags.simpleAverages = false;
    flags.highLow = 7;
    // The third and fourth values are not colours: 24 comes back as the months of the highs and
    // lows page and 20 as the penny threshold. Both therefore travel in the "colours" setting.
    ColoursSetting colours{12, 60, 24, 20};
    storeSettings({{"defaults", encodeDefaults(defaults)},
                   {"flags", encodeFlags(flags)},
                   {"xy", 800u + 450u * 65536u},
                   {"colours", encodeColours(colours)}});
    MainWindow& form = open();
    EXPECT_EQ(form.size(), QSize(800, 450));
    EXPECT_EQ(form.averagesPage()->average1Spin()->value(), 10);
    EXPECT_EQ(form.averagesPage()->average2Spin()->value(), 40);
    // The document is checked as well as the spin box, since a control could show the saved value
    // without having passed it on.
    EXPECT_EQ(form.state().averages.averageDays2, 40);
    EXPECT_FALSE(form.state().averages.simpleAverages);
    EXPECT_TRUE(form.averagesPage()->exponentialRadio()->isChecked());
    EXPECT_FALSE(form.averagesPage()->recentCrossingCheck()->isChecked());
    EXPECT_TRUE(form.averagesPage()->risingCheck()->isChecked());
    EXPECT_EQ(form.averagesPage()->crossingSpin()->value(), 5);
    EXPECT_EQ(form.highsLowsPage()->highLowSpin()->value(), 7);
    // 24, from the colours value, and not the 12 in the defaults value, which is the graph's
    // months checked below. The different numbers would show a mix-up.
    EXPECT_EQ(form.highsLowsPage()->highLowMonthsSpin()->value(), 24);
    EXPECT_EQ(form.legend()->monthsSpin->value(), 12);
    EXPECT_FALSE(form.legend()->showGridCheck->isChecked());
    EXPECT_EQ(form.scopeBox()->currentIndex(), 2);
    EXPECT_EQ(form.thresholdSpin()->value(), 20);
    EXPECT_EQ(form.state().scope.pennyThreshold, 20);
    closeWindow();

    QSettings settings = storedSettings();
    // Decoded before comparing, so a failure points to a setting and not just to a different
    // packed number. Nothing was changed in between, so a start and a close must lose nothing.
    EXPECT_EQ(decodeDefaults(settings.value("defaults").toUInt()), defaults)
        << "written back unchanged";
    EXPECT_EQ(decodeFlags(settings.value("flags").toUInt()), flags);
    EXPECT_EQ(decodeColours(settings.value("colours").toUInt()), colours);
}

// Start-up sets the saved values while the document is quiet: every view must still show
// them, the legend and graph included, not the defaults they were built with.
TEST_F(MainWindowTest, EveryViewShowsTheRestoredSettingsAfterARestart) {
    writePrices({"ALPHA", "BETA"});
    // Values that differ from the defaults, so a view left as it was built cannot pass by luck.
    DefaultsSetting defaults;
    defaults.average1 = 10;
    defaults.average2 = 155;
    defaults.months = 6;
    FlagsSetting flags;
    flags.simpleAverages = false;
    flags.showGrid = false;
    const ColoursSetting colours{12, 51, 12, 50}; // green (0, 255, 0) and (255, 0, 255)
    storeSettings({{"defaults", encodeDefaults(defaults)},
                   {"flags", encodeFlags(flags)},
                   {"xy", 843u + 518u * 65536u},
                   {"colours", encodeColours(colours)}});
    MainWindow& form = open();
    EXPECT_EQ(form.legend()->average1Label->text(), "10-day");
    EXPECT_EQ(form.legend()->average2Label->text(), "155-day");
    // Asks whether the label would show if the window did, so the answer does not depend on the
    // window being on the screen.
    EXPECT_TRUE(form.legend()->average2Label->isVisibleTo(&form));
    EXPECT_EQ(form.legend()->averageColour1(), QColor(0, 255, 0));
    EXPECT_EQ(form.legend()->averageColour2(), QColor(255, 0, 255));
    // Fatal, because the next line takes a reference to the model.
    ASSERT_TRUE(form.graph()->hasModel());
    const GraphModel& graph = form.graph()->model();
    EXPECT_EQ(graph.averages.averageDays1, 10);
    EXPECT_EQ(graph.averages.averageDays2, 155);
    EXPECT_FALSE(graph.averages.simpleAverages);
    EXPECT_EQ(graph.graphDays, graphDaysFor(6));
    EXPECT_FALSE(form.graph()->style().showGrid);
    EXPECT_EQ(form.graph()->style().labelMonths, 6);
    EXPECT_EQ(form.graph()->style().average1, QColor(0, 255, 0));
    EXPECT_EQ(form.graph()->style().average2, QColor(255, 0, 255));
    EXPECT_TRUE(form.averagesPage()->exponentialRadio()->isChecked());

    // The same views after the user changes a length: they follow the document as before.
    QSpinBox* first = form.averagesPage()->average1Spin();
    // A spin box can take the focus only on the page that is showing and in the active window, so
    // both are arranged before the keys are sent.
    form.pageTabs()->setCurrentIndex(0);
    QApplication::setActiveWindow(&form);
    first->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // With the old text selected, the digits replace it; otherwise they would be added to the 10.
    first->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(form.legend()->average1Label->text(), "12-day");
    // The model is fetched again here rather than through the reference above, so that it is the
    // one now on show.
    EXPECT_EQ(form.graph()->model().averages.averageDays1, 12);
}

TEST_F(MainWindowTest, MissingColoursKeepTheirDefaults) {
    writePrices({"ALPHA"});
    // The three main values are there and only "colours" is missing. The months and the threshold
    // are kept in it, so they fall back to 12 and 50 together with red and blue.
    storeSettings({{"defaults", 2416532536u}, {"flags", 224u}, {"xy", 800u + 450u * 65536u}});
    MainWindow& form = open();
    EXPECT_EQ(form.legend()->averageColour1(), QColor(255, 0, 0));
    EXPECT_EQ(form.legend()->averageColour2(), QColor(0, 0, 255));
    EXPECT_EQ(form.highsLowsPage()->highLowMonthsSpin()->value(), 12);
    EXPECT_EQ(form.thresholdSpin()->value(), 50);
}

TEST_F(MainWindowTest, OneDamagedMainValueDiscardsAllThree) {
    writePrices({"ALPHA"});
    // The size given here is valid, yet the window opens at 843 by 518: the three values count
    // only as a set, and one that cannot be read drops the other two.
    storeSettings(
        {{"defaults", 2416532536u}, {"flags", "not a number"}, {"xy", 800u + 450u * 65536u}});
    MainWindow& form = open();
    EXPECT_EQ(form.size(), QSize(843, 518));
    EXPECT_EQ(form.thresholdSpin()->value(), 50) << "no colours value: the threshold stays 50";
}

TEST_F(MainWindowTest, WithoutAPricesFileTheProgramEndsAndWritesNoSettings) {
    MainWindow& form = open();
    EXPECT_FALSE(form.startedOk());
    // Fatal, because the message is indexed below.
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(
        "The Stockvane prices file is damaged or cannot be found. If you do not have a copy "
        "of the file, please reinstall the Stockvane software.\n\n"));
    // The middle of the message holds a folder that changes with every run, so the fixed start,
    // the folder and the fixed end are checked apart.
    EXPECT_TRUE(prompts.errors[0].contains(QString::fromStdString(folder.path().string())))
        << "the message names the folder it looked in";
    EXPECT_TRUE(prompts.errors[0].endsWith(
        "\nstockvane.dat: it does not exist\nstockvane.bak: it does not exist"))
        << "and why each file could not be read: " << prompts.errors[0].toStdString();
    EXPECT_EQ(prompts.choices.size(), 3);
    EXPECT_EQ(form.startChoice(), MainWindow::StartChoice::Quit);
    closeWindow();
    // A window that never started has only default values in its controls; writing them would
    // replace the user's own settings.
    EXPECT_TRUE(storedSettings().allKeys().isEmpty());
}

TEST_F(MainWindowTest, StartsFromTheBackupWhenTheCurrentFileIsDamaged) {
    writePrices({"OLDER"});
    // The second save turns the first file into the backup, so stockvane.dat holds NEWER and
    // stockvane.bak holds OLDER.
    writePrices({"NEWER"});
    // Three bytes are fewer than the file's 4-byte header, so the file cannot be read.
    testing::writeBytes(folder / "stockvane.dat", {1, 2, 3});
    MainWindow& form = open();
    ASSERT_TRUE(form.startedOk());
    EXPECT_EQ(form.shareList()->text(1), "OLDER    ");
    EXPECT_TRUE(form.saveButton()->isEnabled())
        << "a store loaded from the backup counts as modified";
}

TEST_F(MainWindowTest, SaveAndUndoSwitchBetweenTheTwoSavedVersions) {
    writePrices({"OLDER"});
    writePrices({"NEWER"});
    MainWindow& form = open();
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // Undo needs a second version to go to. Here it is the backup, as nothing has been modified.
    EXPECT_TRUE(form.undoButton()->isEnabled());

    // Undo goes to and fro. The first click loads OLDER, which differs from stockvane.dat, so Save
    // is enabled; the second returns to NEWER, which is what the file holds, so Save is disabled
    // again.
    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    EXPECT_EQ(form.shareList()->text(1), "OLDER    ");
    EXPECT_TRUE(form.saveButton()->isEnabled());
    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    EXPECT_EQ(form.shareList()->text(1), "NEWER    ");
    EXPECT_FALSE(form.saveButton()->isEnabled());

    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    // Read before saving, because the save moves these bytes to the backup. Loading by Undo has
    // not touched the files: NEWER is still the current one.
    const auto newerBytes = testing::readBytes(folder / "stockvane.dat");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // The saved version is now the current file and the one it replaced is the backup, so Undo
    // could still go back.
    EXPECT_EQ(readPricesFile(folder / "stockvane.dat")->shareName(0), "OLDER    ");
    EXPECT_EQ(testing::readBytes(folder / "stockvane.bak"), newerBytes);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(MainWindowTest, UndoOfADamagedVersionLoadsTheOtherAndSaysSo) {
    writePrices({"ONLY"});
    // A single save leaves no backup, so there is nothing to return to.
    EXPECT_FALSE(open().undoButton()->isEnabled()) << "no backup and nothing modified";
    closeWindow();

    writePrices({"NEWER"});
    // Replaces the backup, which held ONLY after the second save, with one byte.
    testing::writeBytes(folder / "stockvane.bak", {9});
    MainWindow& form = open();
    // The button is enabled because the backup exists; that it cannot be read comes out only when
    // it is loaded.
    ASSERT_TRUE(form.undoButton()->isEnabled());
    QTest::mouseClick(form.undoButton(), Qt::LeftButton); // wants the backup, which is damaged
    ASSERT_EQ(prompts.errors.size(), 1);
    // The fixed text, then why the wanted version could not be read.
    EXPECT_EQ(prompts.errors[0], "The required stockvane prices file is damaged or cannot be found."
                                 "\n\nstockvane.bak: it is damaged: 1 byte long, shorter than "
                                 "the 4-byte header");
    // The window must not be left without prices: it falls back to the current file, which then
    // counts as unmodified.
    EXPECT_EQ(form.shareList()->text(1), "NEWER    ");
    EXPECT_FALSE(form.state().pricesModified);
}

TEST_F(MainWindowTest, FailedSaveKeepsSaveEnabledAndBothFiles) {
    writePrices({"OLDER"});
    writePrices({"NEWER"});
    MainWindow& form = open();
    // A change to the prices, so that Save is enabled and closing asks its question.
    form.document().correctPrice("NEWER    ", 5, 40);
    // The folder turns into a file for the save: no one, the superuser included, can write
    // the prices into it.
    const std::filesystem::path moved = folder.path().string() + ".away";
    // Taking away write permission would not stop a superuser; a path that leads through a plain
    // file fails for everyone.
    std::filesystem::rename(folder.path(), moved);
    testing::writeBytes(folder.path(), {0});
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(form.saveButton()->isEnabled());
    // Answers the question about saving that close() asks; the save then fails as the click did.
    prompts.answer = UserPrompts::Answer::Yes;
    EXPECT_FALSE(form.close()) << "a failed save on closing keeps the window open";
    // The file has to go first, since a folder cannot be renamed onto a file. Putting the folder
    // back also lets the backup be read below.
    std::filesystem::remove(folder.path());
    std::filesystem::rename(moved, folder.path());
    EXPECT_EQ(readPricesFile(folder / "stockvane.bak")->shareName(0), "OLDER    ");
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsks) {
    writePrices({"A"});
    MainWindow& form = open();
    // nameSlot pads the name to the form in which the store keeps it; a bare "A" is not that form.
    form.document().correctPrice(nameSlot("A"), 5, 40);
    prompts.answer = UserPrompts::Answer::Cancel;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(prompts.questions, QStringList{"Save changes?"});
    // Settings are written only once the close is certain. Written before the question, they would
    // be stored even though the window stays open.
    EXPECT_TRUE(storedSettings().allKeys().isEmpty()) << "a vetoed close writes nothing";

    // In hint mode a click on a button shows help instead of acting, as the Undo test shows.
    // Saving on close must not be caught by that.
    form.hintButton()->setChecked(true);
    prompts.answer = UserPrompts::Answer::Yes;
    EXPECT_TRUE(form.close()) << "Yes saves even in hint mode";
    EXPECT_FALSE(form.state().pricesModified);
    EXPECT_FALSE(storedSettings().allKeys().isEmpty());
    form.hintButton()->setChecked(false);
}

TEST_F(MainWindowTest, SmallestWindowAndWidePortfolioLayout) {
    writePrices({"A"});
    MainWindow& form = open();
    // At this width the graph runs from 376 to 710, which leaves 16 pixels on its right.
    form.resize(726, 400);
    EXPECT_EQ(form.graph()->width(), 334);
    EXPECT_EQ(form.pageTabs()->height(), 310);
    EXPECT_EQ(form.priceGrid()->width(), 334);
    EXPECT_EQ(form.shareList()->height(), 310 - 127);

    // The portfolio page takes 108 pixels from the graph: its left edge moves from 376 to 484 and
    // its width drops from 334 to 226, so the right edge stays at 710.
    form.setPortfolioWide(true);
    EXPECT_EQ(form.graph()->x(), 484);
    EXPECT_EQ(form.graph()->width(), 334 - 108);
    // Changing the page alone must undo the wide layout; setPortfolioWide(false) is not called.
    form.pageTabs()->setCurrentIndex(0);
    EXPECT_EQ(form.graph()->x(), 376) << "another page returns the normal width";
    EXPECT_EQ(form.pageTabs()->width(), 249);
}

TEST_F(MainWindowTest, ScopeListsOnlySharesInScopeUnderTheCategoryAverage) {
    PriceStore store = testing::makeStore({"PENNY", "DEAR"});
    // A price with no quarters packs to its whole number, so these are 10 and 200, on either side
    // of the default threshold of 50.
    store.priceRows[0].fill(10);
    store.priceRows[1].fill(200);
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    MainWindow& form = open();
    // The count includes the average: two shares and one average make 3.
    EXPECT_EQ(form.shareListLabel()->text(), "Shares (3)");
    EXPECT_EQ(form.shareList()->text(0), "AllShareAvg");
    // The list is in order of name and the store is not: DEAR comes first here although it is the
    // store's second row.
    EXPECT_EQ(form.shareList()->text(1), "DEAR     ");
    EXPECT_EQ(form.shareList()->currentRow(), 0);

    form.scopeBox()->setCurrentIndex(2);
    EXPECT_EQ(form.shareList()->text(0), "NowPennyAvg");
    EXPECT_EQ(form.shareListLabel()->text(), "Shares (2)");
    // PENNY stands at 10, which is below 50 but not below 5, so lowering the threshold leaves the
    // scope empty.
    form.thresholdSpin()->setValue(5);
    EXPECT_EQ(form.shareListLabel()->text(), "Shares (1)")
        << "an empty scope keeps only the average";
    form.thresholdSpin()->setFocus();
    // Select all and Backspace leave the box empty for a moment, as happens whenever someone
    // retypes a number.
    QTest::keyClick(form.thresholdSpin(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.thresholdSpin(), Qt::Key_Backspace);
    ASSERT_TRUE(form.thresholdSpin()->text().isEmpty());
    EXPECT_EQ(form.state().scope.pennyThreshold, 5) << "text that is no number changes nothing";
}

TEST_F(MainWindowTest, ChoosingAShareOutsideTheScopeStillShowsIt) {
    // The 1 makes the first share, GONE, a delisted one; it still takes up store row 0.
    PriceStore store = testing::makeStore({"GONE", "PENNY", "DEAR"}, 1);
    store.priceRows[1].fill(10);
    store.priceRows[2].fill(200);
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    MainWindow& form = open();
    form.scopeBox()->setCurrentIndex(2); // "Now a penny": DEAR is out of scope
    EXPECT_EQ(form.findChild<QLabel*>("delistedLabel")->text(), "Delisted? (1)");

    form.document().selectShare("DEAR     ", false);
    // DEAR has no row in the list, so nothing may stay marked; a leftover mark would name a
    // different share from the one on the graph.
    EXPECT_EQ(form.shareList()->currentRow(), -1);
    EXPECT_TRUE(form.shareList()->selectedRows().empty());
    // A row of the store, not of the list: GONE is 0, PENNY 1 and DEAR 2.
    EXPECT_EQ(form.state().selectedShare, 2);
    EXPECT_TRUE(form.graphTitleLabel()->text().startsWith("DEAR"))
        << form.graphTitleLabel()->text().toStdString();

    form.document().selectShare("penny    ", false);
    EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), "PENNY    ")
        << "found without regard to case";
}

TEST_F(MainWindowTest, SearchSelectsTheMostSimilarName) {
    writePrices({"ABCDEF", "XYZ", "QQQQ"});
    MainWindow& form = open();
    QTest::keyClicks(form.searchEdit(), "abcd");
    QTest::keyClick(form.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), "ABCDEF   ");
    EXPECT_EQ(form.state().selectedShareName, "ABCDEF   ");
    // Row 0 of the store, while the same share is row 1 of the list, below the average.
    EXPECT_EQ(form.state().selectedShare, 0);
    // The box empties itself after a search, so the next text typed is not added to this one.
    EXPECT_TRUE(form.searchEdit()->text().isEmpty());

    // No name contains "ZZ"; XYZ wins because it is the only one with a Z at all.
    QTest::keyClicks(form.searchEdit(), "ZZ");
    QTest::keyClick(form.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), "XYZ      ");
    QTest::keyClicks(form.searchEdit(), "#");
    QTest::keyClick(form.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), "XYZ      ")
        << "no match changes nothing";
}

TEST_F(MainWindowTest, HintModeOnUndoShowsHelpAndLoadsNothing) {
    writePrices({"OLDER"});
    writePrices({"NEWER"});
    MainWindow& form = open();
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    ASSERT_TRUE(form.hintButton()->isChecked());
    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    EXPECT_EQ(form.shareList()->text(1), "NEWER    ");
    EXPECT_FALSE(form.state().pricesModified);
    // The help pop-up is a private Qt class with no header to include, so it is looked for by
    // class name among the top-level windows.
    const auto tips = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [](QWidget* w) {
        return w->isVisible() && QString(w->metaObject()->className()) == "QWhatsThat";
    })) << "the help shows as a pop-up";
    // Put away first, so that the clicks below meet the window and not an open pop-up.
    QWhatsThis::hideText();
    QTest::mouseClick(form.hintButton(), Qt::LeftButton);
    EXPECT_FALSE(form.hintButton()->isChecked());
    // The same click with hint mode off does load the older prices, which shows that the mode had
    // held it back and that the button itself works.
    QTest::mouseClick(form.undoButton(), Qt::LeftButton);
    EXPECT_EQ(form.shareList()->text(1), "OLDER    ");
}

TEST_F(MainWindowTest, CopyToClipboardPutsTheBareNameOfTheFocusedList) {
    writePrices({"ACME", "ZED"});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);
    form.shareList()->setFocus();
    // A known text, so that a copy that does nothing is seen as such and is not passed by what an
    // earlier test left there.
    QApplication::clipboard()->setText("unchanged");
    // Moves from the average in row 0 to ACME. The name is then copied without the spaces that pad
    // it in the list.
    QTest::keyClick(form.shareList(), Qt::Key_Down);
    QTest::keyClick(form.shareList(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "ACME");
    EXPECT_TRUE(form.addToPortfolioAction()->isEnabled())
        << "a share, not the average, is selected";
}

TEST_F(MainWindowTest, PortfolioListHoldsSmallDatFilesAndAnEmptyEntry) {
    writePrices({"A"});
    // The two sizes stand on either side of the limit: 9999 bytes is still taken for a portfolio
    // and 10000 is not.
    testing::writeBytes(programFolder / "Growth.dat", std::vector<unsigned char>(9999, 0));
    testing::writeBytes(programFolder / "Big.dat", std::vector<unsigned char>(10000, 0));
    testing::writeBytes(programFolder / "Growth.bak", std::vector<unsigned char>(10, 0));
    // A prices file small enough to pass for a portfolio is still the prices file.
    testing::writeBytes(programFolder / "Stockvane.dat", std::vector<unsigned char>(9000, 0));
    MainWindow& form = open();
    const QComboBox* list = form.portfolioPage()->portfolioChooser();
    // Growth and the empty entry only. Big.dat is too large, Growth.bak has the wrong ending, and
    // Stockvane.dat is left out by its name, whatever the case of its letters, although 9000 bytes
    // would pass.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Growth");
    EXPECT_EQ(list->itemText(1), "");
    EXPECT_EQ(list->currentIndex(), 0);
}

} // namespace
} // namespace sv
