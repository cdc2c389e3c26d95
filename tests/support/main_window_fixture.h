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

inline QSettings storedSettings() { return QSettings("Brackenly", "Stockvane"); }

// Stores settings values as a previous run would have left them.
inline void storeSettings(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QSettings settings = storedSettings();
    for (const auto& [key, value] : values) settings.setValue(key, value);
}

class MainWindowTest : public ::testing::Test {
protected:
    testing::TempFolder folder;        // the working folder with the prices files
    testing::TempFolder programFolder; // the folder of the executable, with the portfolios
    FakePrompts prompts;
    std::unique_ptr<TForm1> window;

    void SetUp() override {
        storedSettings().clear();
        useWindowFont();
    }
    void TearDown() override {
        window.reset();
        storedSettings().clear();
    }

    void writePrices(const std::vector<std::string>& names, int delisted = 0) {
        savePricesFile(folder.path(), testing::makeStore(names, delisted));
    }
    TForm1& open() {
        window = std::make_unique<TForm1>(AppPaths{folder.path(), programFolder.path()}, prompts);
        window->show();
        return *window;
    }
    void closeWindow() {
        window->close();
        window.reset();
    }
};

} // namespace sv::testing
