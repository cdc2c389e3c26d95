#pragma once

#include "backtest/ui/backtest_page.h"
#include "support/analysis_fixture.h"
#include "support/fake_prompts.h"
#include "support/page_harness.h"
#include "ui/qt_text.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace sv::testing {

// A share at 100p that stands at 120p on each given day and the next: with a 5-day average
// each swing is one trade.
inline PriceRow swings(std::initializer_list<int> days) {
    PriceRow row;
    row.fill(cellOf(100));
    for (int day : days) {
        row[static_cast<std::size_t>(day)] = cellOf(120);
        row[static_cast<std::size_t>(day + 1)] = cellOf(120);
    }
    return row;
}

// ZIG (row 0) and Alpha trade, flat never does; the share list reads Alpha, flat, ZIG.
inline PriceStore swingMarket() {
    return dailyMarket({{"ZIG", swings({600, 700, 740})},
                        {"flat", stepRow(100, 100, 0)},
                        {"Alpha", swings({300, 742})}});
}

// The page over a program document, shown on its own (so that it is the active page), with
// hint mode over it and its message boxes answered by a fake.
class BacktestPageTest : public ::testing::Test {
  protected:
    explicit BacktestPageTest(const PriceStore& store = swingMarket()) {
        harness.setStore(store);
        page.show();
        harness.watchHints(&page);
        page.yahooFileDialog()->setOption(QFileDialog::DontUseNativeDialog);
    }

    void selectShare(const char* name) { harness.document.selectShare(nameSlot(name), true); }

    QStringList resultsLines() const { return page.resultsPane()->toPlainText().split('\n'); }

    // Types the file's path into yahooFileDialog and presses Enter as soon as the dialog shows.
    void pickInOpenDialog(const QString& path) {
        QTimer::singleShot(0, &page, [this, path] {
            auto* name = page.yahooFileDialog()->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    }
    // Presses Escape in yahooFileDialog as soon as it shows.
    void cancelOpenDialog() {
        QTimer::singleShot(0, &page,
                           [this] { QTest::keyClick(page.yahooFileDialog(), Qt::Key_Escape); });
    }

    PageHarness harness;
    FakePrompts prompts;
    BacktestPage page{harness.document, prompts};
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the report lines as the pane shows them.
inline QStringList linesOf(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines)
        shown << fromCp1252(line);
    return shown;
}

} // namespace sv::testing
