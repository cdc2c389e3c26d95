/*
 * Runs the main window in tests against temporary folders, scripted prompts and emptied settings.
 * A test first writes the prices and settings it needs, then calls open, and may call closeWindow
 * and open again to act out a restart on the same folders.
 */
#pragma once

#include "app/main_window.h"
#include "app/window_font.h"
#include "fake_prompts.h"
#include "store/prices_file.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace sv::testing {

inline QSettings storedSettings() {
    return QSettings("Brackenly", "Stockvane");
}

// Stores settings values as a previous run would have left them.
inline void storeSettings(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QSettings settings = storedSettings();
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
}

class MainWindowTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;        // the working folder with the prices files
    testing::TempFolder programFolder; // the folder of the executable, with the portfolios
    FakePrompts prompts;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        storedSettings().clear();
        useWindowFont();
    }
    void TearDown() override {
        // The window goes before the settings are cleared, so nothing it stores while being
        // destroyed reaches the next test.
        window.reset();
        storedSettings().clear();
    }

    void writePrices(const std::vector<std::string>& names, int delisted = 0) {
        EXPECT_TRUE(savePricesFile(folder.path(), testing::makeStore(names, delisted)));
    }
    MainWindow& open() {
        // The new window is built before the assignment destroys an earlier one; call closeWindow
        // first if the two must not overlap.
        window =
            std::make_unique<MainWindow>(AppPaths{folder.path(), programFolder.path()}, prompts);
        window->show();
        return *window;
    }
    void closeWindow() {
        window->close();
        window.reset();
    }
};

} // namespace sv::testing
