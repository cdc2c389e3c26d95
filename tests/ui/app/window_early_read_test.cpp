/*
 * Checks what the window does with a price file whose reading began before the window was built.
 * Each test starts a read of a folder, then opens the window with a pointer to the reader. A read
 * is claimed by folder path, so one of another folder stays unclaimed.
 */
#include "app/early_prices_read.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::MainWindowTest;

class EarlyReadTest : public MainWindowTest {
  protected:
    EarlyPricesRead early;

    MainWindow& openWithEarlyRead() {
        window = std::make_unique<MainWindow>(AppPaths{folder.path(), programFolder.path()},
                                              prompts, &early);
        window->show();
        return *window;
    }
};

TEST_F(EarlyReadTest, TheWindowTakesThePricesReadAheadOfIt) {
    writePrices({"ACME", "BETA"});
    early.start(folder.path());
    MainWindow& form = openWithEarlyRead();
    ASSERT_TRUE(form.startedOk());
    EXPECT_EQ(form.shareList()->text(2), "BETA     ");
    EXPECT_FALSE(form.saveButton()->isEnabled());
    // A read can be taken once, so an empty answer here means the window already has it.
    EXPECT_FALSE(early.take(folder.path())) << "the window did not take the read";
}

TEST_F(EarlyReadTest, ADamagedFileReadAheadStartsFromTheBackupAsAlways) {
    writePrices({"OLDER"});
    // The second save leaves the first as the backup, so OLDER can come back once the main file
    // holds just three bytes.
    writePrices({"NEWER"});
    testing::writeBytes(folder / "stockvane.dat", {1, 2, 3});
    early.start(folder.path());
    MainWindow& form = openWithEarlyRead();
    ASSERT_TRUE(form.startedOk());
    EXPECT_EQ(form.shareList()->text(1), "OLDER    ");
    EXPECT_TRUE(form.saveButton()->isEnabled());
}

TEST_F(EarlyReadTest, AReadOfAnotherFolderIsLeftAndTheWindowReadsItsOwn) {
    testing::TempFolder other;
    ASSERT_TRUE(savePricesFile(other.path(), testing::makeStore({"OTHER"})));
    writePrices({"MINE"});
    early.start(other.path());
    MainWindow& form = openWithEarlyRead();
    EXPECT_EQ(form.shareList()->text(1), "MINE     ");
    const std::optional<Result<PriceStore>> left = early.take(other.path());
    // The outer test says a read was still waiting, the inner one that it succeeded.
    ASSERT_TRUE(left && *left);
    EXPECT_EQ((*left)->shareCount(), 1);
}

} // namespace
} // namespace sv
