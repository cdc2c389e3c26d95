#pragma once

#include "portfolio/portfolio_file.h"
#include "portfolio/portfolio_holdings.h"
#include "portfolio/ui/portfolio_chooser.h"
#include "portfolio/ui/portfolio_page.h"
#include "portfolio/ui/portfolio_view.h"
#include "support/main_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace sv::testing {

// The main window on a small market (ACME 100p, BETA 50p, CORP 20p on every day) with
// portfolio files written beside it, and the ways a user reaches the Portfolios page.
class PortfolioWindowTest : public MainWindowTest {
  protected:
    PriceStore store = makeStore({"ACME", "BETA", "CORP"});

    void SetUp() override {
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        store.priceRows[0].fill(100);
        store.priceRows[1].fill(50);
        store.priceRows[2].fill(20);
        EXPECT_TRUE(savePricesFile(folder.path(), store));
    }

    // Writes a portfolio file of the holdings (name, number held), bought at today's prices.
    void writePortfolio(const std::string& name, std::vector<std::pair<int, int>> holdings) {
        PortfolioGrid grid;
        for (const auto& [share, held] : holdings) {
            const int row = addPortfolioShare(grid, store, share, "1/2/2020");
            grid.setField(row, PortfolioField::NoHeld, std::to_string(held));
        }
        ASSERT_TRUE(savePortfolio(programFolder.path(), name, grid));
    }

    std::vector<unsigned char> fileBytes(const std::string& fileName) const {
        std::ifstream in(programFolder / fileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool exists(const std::string& fileName) const {
        return std::filesystem::exists(programFolder / fileName);
    }

    PortfolioPage& page() { return *window->portfolioPage(); }
    PortfolioChooser& chooser() { return *page().portfolioChooser(); }
    const PortfolioGrid& grid() { return page().grid(); }

    // The widget the keyboard reaches: the focus widget of the active window (or popup).
    QWidget* focused() {
        if (!QApplication::activePopupWidget()) QApplication::setActiveWindow(window.get());
        QWidget* widget = QApplication::focusWidget();
        EXPECT_NE(widget, nullptr) << "no widget has the focus";
        return widget ? widget : window.get();
    }
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused(), key, modifiers);
    }
    // Types each character where the focus is at that moment, as a keyboard does.
    void typeKeys(const QString& text) {
        for (const QChar c : text)
            QTest::keyClicks(focused(), QString(c));
    }
    // Clicks the point of `on` where the pointer is, delivered to whatever widget is on top
    // there, as a mouse does.
    void clickWhereVisible(QWidget* on, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QApplication::setActiveWindow(window.get());
        const QPoint inWindow = on->mapTo(window.get(), at);
        QWidget* target = window->childAt(inWindow);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, modifiers,
                          target->mapFrom(window.get(), inWindow));
    }
    // Clicks into the text of the Portfolio box, which gives the box the focus.
    void clickChooser() {
        QLineEdit* text = chooser().lineEdit();
        clickWhereVisible(text, text->rect().center());
    }
    // Picks an item of the list with the arrow keys, as a user does without the mouse.
    void chooseWithKeys(int index) {
        clickChooser();
        while (chooser().currentIndex() < index)
            pressKey(Qt::Key_Down);
        while (chooser().currentIndex() > index)
            pressKey(Qt::Key_Up);
    }
    // Closes the list of names when it is dropped down, as Escape does.
    void closeNameList() {
        if (chooser().view()->isVisible()) pressKey(Qt::Key_Escape);
    }
    // Clicks into the box, selects its whole text, types and presses Enter.
    void typeName(const QString& text) {
        clickChooser();
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
        pressKey(Qt::Key_Return);
        closeNameList();
    }
    // The share list's first row whose text starts with the share's name, or -1.
    int shareRow(const QString& share) const {
        const ShareList* list = window->shareList();
        for (int row = 0; row < list->count(); ++row)
            if (list->text(row).startsWith(share)) return row;
        return -1;
    }
    // Selects the share in the share list with the mouse and presses Add.
    void addHolding(const QString& share) {
        ShareList* list = window->shareList();
        const int row = shareRow(share);
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        QTest::mouseClick(page().addButton(), Qt::LeftButton);
    }
};

} // namespace sv::testing
