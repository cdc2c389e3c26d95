/*
 * Works the portfolio name box and the Save, Undo and Delete commands, and compares the grid with
 * the files in the program folder after each step. The box lists the portfolios and ends with an
 * empty item that starts a new one. A save writes the .dat file and keeps the version before it as
 * .bak, which Undo reads; naming alone touches neither. Questions and errors are collected in
 * prompts, so its answer is set before the action that asks, and its lists are often cleared first
 * to leave only what that action adds.
 */
#include "portfolio_window_fixture.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::PortfolioWindowTest;

TEST_F(PortfolioWindowTest, SwitchingAsksToSaveTheChangedPortfolio) {
    struct Case {
        bool yes;
        bool growthSaved;
    };
    // Both answers lead to Income being shown; they differ only in what happens to Growth's files.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.yes);
        writePortfolio("Growth", {{0, 10}});
        writePortfolio("Income", {{1, 20}, {2, 30}});
        // Writing over the Growth of the pass before leaves a backup as any save does. It is
        // removed after the files are written, so that a backup found later can only come from the
        // switch.
        std::filesystem::remove(programFolder / "Growth.bak");
        const std::vector<unsigned char> before = fileBytes("Growth.dat");
        MainWindow& form = open();
        const int income = chooser().findText("Income");
        const int growth = chooser().findText("Growth");
        chooseWithKeys(growth);
        // Makes the unsaved change without which the switch would have nothing to ask.
        addHolding("BETA");
        prompts.yes = c.yes;
        prompts.questions.clear();
        chooseWithKeys(income);
        EXPECT_EQ(prompts.questions, QStringList{"Save changes to 'Growth'?"});
        // The question opens at a fixed offset from the main window's top left corner, wherever
        // that window stands.
        EXPECT_EQ(prompts.lastQuestionAt, form.geometry().topLeft() + QPoint(261, 132));
        EXPECT_EQ(grid().holdingCount(), 2) << "Income is shown";
        EXPECT_FALSE(form.saveButton()->isEnabled());
        // Yes changes the .dat file and leaves its old bytes in the backup; no leaves the .dat
        // file as it was and makes no backup.
        EXPECT_EQ(fileBytes("Growth.dat") != before, c.growthSaved);
        EXPECT_EQ(exists("Growth.bak"), c.growthSaved);
        if (c.growthSaved) {
            EXPECT_EQ(fileBytes("Growth.bak"), before);
        }
        closeWindow();
    }
}

// Income holds two shares and Growth one, so the number of holdings tells which was loaded.
TEST_F(PortfolioWindowTest, ChoosingWithTheMouseLoadsThePortfolio) {
    writePortfolio("Growth", {{0, 10}});
    writePortfolio("Income", {{1, 20}, {2, 30}});
    open();
    const int income = chooser().findText("Income");
    chooser().showPopup();
    QAbstractItemView* list = chooser().view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(income, 0)).center());
    EXPECT_EQ(page().currentPortfolio(), income);
    EXPECT_EQ(grid().holdingCount(), 2);
}

TEST_F(PortfolioWindowTest, TypingANameWritesNothingAndEnterNamesTheNewPortfolio) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    // With a change waiting, a switch to another portfolio would ask to save it, so an empty list
    // of questions shows that typing is not taken for a switch.
    addHolding("BETA");
    const std::vector<unsigned char> growth = fileBytes("Growth.dat");
    prompts.questions.clear();
    clickChooser();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys("Income");
    EXPECT_TRUE(prompts.questions.isEmpty()) << "nothing is asked while a name is typed";
    EXPECT_EQ(grid().holdingCount(), 2);
    EXPECT_EQ(fileBytes("Growth.dat"), growth);
    // Both the whole name and its first letter are tried: a save on each key would already have
    // left a file called I.
    EXPECT_FALSE(exists("Income.dat"));
    EXPECT_FALSE(exists("I.dat"));

    // Enter renames the portfolio on show; Save then writes it under its new name.
    pressKey(Qt::Key_Return);
    closeNameList();
    EXPECT_EQ(chooser().itemText(0), "Income");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(exists("Income.dat"));
    EXPECT_EQ(fileBytes("Growth.dat"), growth) << "the old name's files stay";

    // The empty item makes a new portfolio, and a new empty item follows it.
    chooseWithKeys(chooser().count() - 1);
    // The titles and the empty last row: the new portfolio has no holdings, and those of Income
    // are gone from view.
    EXPECT_EQ(grid().rowCount(), 2);
    typeName("Pension");
    // Income, Pension and the new empty item.
    ASSERT_EQ(chooser().count(), 3);
    EXPECT_EQ(chooser().itemText(1), "Pension");
    EXPECT_EQ(chooser().itemText(2), "");
    EXPECT_FALSE(exists("Pension.dat")) << "naming touches no file";
    addHolding("CORP");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    // The file's size follows from the number of holdings, here CORP alone.
    EXPECT_EQ(fileBytes("Pension.dat").size(), portfolioFileSize(1));
}

TEST_F(PortfolioWindowTest, ANewPortfolioIsNamedKeptOverARestartRenamedAndDeletedFromTheKeyboard) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    chooseWithKeys(chooser().count() - 1);
    typeName("Income");
    ASSERT_EQ(chooser().itemText(1), "Income");
    for (const char* share : {"ACME", "BETA", "CORP"})
        addHolding(share);
    // Cleared so that only an error from the save itself can fail the check.
    prompts.errors.clear();
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join("; ").toStdString();
    closeWindow();

    open();
    const int income = chooser().findText("Income");
    // findText() gives -1 for a missing name, which could not be chosen below.
    ASSERT_GE(income, 0) << "the new portfolio is listed after a restart";
    chooseWithKeys(income);
    EXPECT_EQ(grid().holdingCount(), 3);

    typeName("Pension");
    EXPECT_EQ(chooser().itemText(income), "Pension");
    addHolding("ACME");
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    // The three shares from before the restart and ACME a second time make four holdings.
    EXPECT_EQ(fileBytes("Pension.dat").size(), portfolioFileSize(4));

    // The whole name selected, Delete asks and deletes.
    clickChooser();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    prompts.yes = true;
    prompts.questions.clear();
    pressKey(Qt::Key_Delete);
    closeNameList();
    EXPECT_EQ(prompts.questions, QStringList{"Are you sure you want to delete 'Pension'?"});
    EXPECT_FALSE(exists("Pension.dat"));
    EXPECT_EQ(chooser().findText("Pension"), -1);
}

// Growth is to be renamed each time. "income" differs from the listed Income only in case, "a/b"
// would lead into another folder and ".." names the folder above.
TEST_F(PortfolioWindowTest, NamesThatClashOrCannotNameAFileAreRefused) {
    writePortfolio("Growth", {{0, 10}});
    writePortfolio("Income", {{1, 10}});
    open();
    for (const QString name : {"income", "a/b", "Stockvane", "x:y", ".."}) {
        SCOPED_TRACE(name.toStdString());
        // Chosen afresh on each pass, so that every name is tried on Growth and not on what a
        // refused one left in the box.
        chooseWithKeys(chooser().findText("Growth"));
        prompts.errors.clear();
        typeName(name);
        EXPECT_EQ(prompts.errors.size(), 1);
        EXPECT_EQ(chooser().findText("Growth"), page().currentPortfolio());
        // Growth, Income and the empty item: a refused name adds nothing to the list.
        EXPECT_EQ(chooser().count(), 3);
    }
}

TEST_F(PortfolioWindowTest, DeleteRemovesTheDatFileKeepsTheBackupAndSavesNothingAfterwards) {
    writePortfolio("Growth", {{0, 10}});
    writePortfolio("Growth", {{0, 10}, {1, 5}}); // a save: the first version is the backup
    MainWindow& form = open();

    // With only part of the name selected, Delete edits the text.
    clickChooser();
    // Home drops the selection and puts the cursor before the G, so Delete takes that one letter.
    pressKey(Qt::Key_Home);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(chooser().lineEdit()->text(), "rowth");
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(exists("Growth.dat"));

    // Choosing the portfolio again selects its whole name.
    chooser().showPopup();
    QAbstractItemView* list = chooser().view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_TRUE(chooser().wholeItemSelected());
    // The third holding is an unsaved change, so the portfolio is deleted while there is still
    // something a later save could write.
    addHolding("CORP");
    clickChooser();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    prompts.yes = true;
    pressKey(Qt::Key_Delete);
    closeNameList();
    EXPECT_EQ(prompts.questions.last(), "Are you sure you want to delete 'Growth'?");
    EXPECT_FALSE(exists("Growth.dat"));
    EXPECT_TRUE(exists("Growth.bak"));
    // Only the empty item is left, and -1 says that no portfolio is current.
    EXPECT_EQ(chooser().count(), 1);
    EXPECT_EQ(page().currentPortfolio(), -1);
    EXPECT_EQ(grid().holdingCount(), 3) << "the deleted holdings stay in view";
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_FALSE(page().portfolioUndoButton()->isEnabled());
    // The key is pressed with holdings in view but Save disabled; it must not bring the file back.
    pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(exists("Growth.dat")) << "nothing is written under the deleted name";
}

TEST_F(PortfolioWindowTest, UndoSwitchesBetweenTheSavedVersions) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    addHolding("BETA");
    // After this save the backup holds one holding and the .dat file two, which tells the versions
    // apart below.
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(exists("Growth.bak"));
    EXPECT_TRUE(page().portfolioUndoButton()->isEnabled());

    QTest::mouseClick(page().portfolioUndoButton(), Qt::LeftButton);
    EXPECT_EQ(grid().holdingCount(), 1) << "the version before the save";
    // The backup's version differs from the .dat file, so it can be saved; the second Undo shows
    // what the .dat file holds, and there is nothing to save.
    EXPECT_TRUE(form.saveButton()->isEnabled());
    QTest::mouseClick(page().portfolioUndoButton(), Qt::LeftButton);
    EXPECT_EQ(grid().holdingCount(), 2) << "back to the saved version";
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_TRUE(prompts.errors.isEmpty());

    // Unsaved changes over a damaged file: what could be read, and the error.
    addHolding("CORP");
    std::vector<unsigned char> cut = fileBytes("Growth.dat");
    // Three bytes short, the file no longer holds both of its holdings whole. One is shown, CORP,
    // which was never saved, is dropped, and nothing counts as changed.
    cut.resize(cut.size() - 3);
    testing::writeBytes(programFolder / "Growth.dat", cut);
    QTest::mouseClick(page().portfolioUndoButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.errors,
              QStringList{"The required portfolio file is damaged or cannot be found."});
    EXPECT_EQ(grid().holdingCount(), 1);
    EXPECT_FALSE(form.state().portfolioModified);
}

TEST_F(PortfolioWindowTest, AFailedPortfolioSaveKeepsSaveEnabledAndTheFilesAsTheyWere) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    addHolding("BETA");
    const std::vector<unsigned char> before = fileBytes("Growth.dat");
    // The folder turns into a file for the save: no one, the superuser included, can write
    // a portfolio into it.
    const std::filesystem::path moved = programFolder.path().string() + ".away";
    std::filesystem::rename(programFolder.path(), moved);
    // A file of one byte takes the folder's path, so any path below it fails as "Not a directory".
    testing::writeBytes(programFolder.path(), {0});
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    // The file has to go before the folder can have its name back. Both steps come ahead of the
    // checks, which read the real files again.
    std::filesystem::remove(programFolder.path());
    std::filesystem::rename(moved, programFolder.path());
    // The save already fails when it looks at the old file's mode, before it has written anything,
    // so the .dat file is unchanged and there is no backup.
    EXPECT_EQ(prompts.errors, QStringList{QString::fromStdString(
                                  "Cannot read the mode of " +
                                  (programFolder / "Growth.dat").string() + ": Not a directory")});
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_EQ(fileBytes("Growth.dat"), before);
    EXPECT_FALSE(exists("Growth.bak"));
}

TEST_F(PortfolioWindowTest, HoldingsWithoutAPortfolioNameAreNotSavedAndSaySo) {
    MainWindow& form = open();
    // Without portfolio files the box has only its empty item, so the holdings added next belong
    // to no name.
    ASSERT_EQ(chooser().currentText(), "");
    addHolding("BETA");
    ASSERT_TRUE(form.saveButton()->isEnabled());
    prompts.errors.clear();
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.errors,
              QStringList{"The portfolio has no name yet: type one in the Portfolio "
                          "box and press Enter, then save again."});
    EXPECT_TRUE(form.saveButton()->isEnabled());
    // There is no name to look for, so the whole folder is searched for a .dat file.
    for (const auto& entry : std::filesystem::directory_iterator(programFolder.path()))
        EXPECT_NE(entry.path().extension(), ".dat") << entry.path();
}

} // namespace
} // namespace sv
