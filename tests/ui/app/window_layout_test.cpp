// The window at every allowed size: every page shows its results, no control covers another,
// no text is cut, and the window's extra room goes to what the user reads.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "backtest/ui/backtest_page.h"
#include "backtest/ui/profit_map_view.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "portfolio/ui/portfolio_page.h"
#include "portfolio/ui/portfolio_view.h"
#include "support/main_window_fixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>

namespace sv {
namespace {

using testing::MainWindowTest;

const QSize AllowedSizes[] = {{726, 400}, {843, 518}, {1600, 1000}};

// A control a user reads or works: not a container, nor a part of another control (the line
// edit of a spin box, the viewport of a list).
bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QProgressBar*>(widget) || qobject_cast<const GraphView*>(widget) ||
           qobject_cast<const ProfitMapView*>(widget);
}

bool partOfAControl(const QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (isControl(parent)) return true;
    return false;
}

std::string nameOf(const QWidget* widget) {
    std::ostringstream name;
    name << widget->metaObject()->className() << " '" << widget->objectName().toStdString() << "'";
    return name.str();
}

// The controls on show: visible, with some part not hidden by a parent's edges.
std::vector<QWidget*> shownControls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !isControl(widget) || partOfAControl(widget)) continue;
        if (widget->visibleRegion().isEmpty()) continue;
        controls.push_back(widget);
    }
    return controls;
}

// The part of the control on show, in window coordinates.
QRect shownRect(const QWidget* control, const QWidget* window) {
    return control->visibleRegion().boundingRect().translated(control->mapTo(window, QPoint()));
}

QString plainCaption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room the control gives its text, or an empty optional for controls without one.
int textRoom(const QWidget* control) {
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        return option->style()
            ->subElementRect(QStyle::SE_RadioButtonContents, &style, option)
            .width();
    }
    if (qobject_cast<const QPushButton*>(control)) return control->width() - 6;
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() ? INT_MAX : label->contentsRect().width();
    return INT_MAX;
}

QString textOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return plainCaption(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() ? plainCaption(label->text()) : label->text();
    return {};
}

// Checks the window as it stands: every control inside its parent, none over another, every
// caption whole, every list, grid and results pane some lines high.
void expectLaidOut(QWidget* window, const std::string& where) {
    const std::vector<QWidget*> controls = shownControls(window);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        const std::string name = where + ": " + nameOf(control);
        // Inside the parent: nothing cut off by an edge (a page that scrolls is as tall as
        // its controls need, and no wider than its view).
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << name << " leaves its parent " << nameOf(control->parentWidget());
        const QString text = textOf(control);
        if (!text.isEmpty() && !text.contains(QLatin1Char('\n')))
            EXPECT_LE(control->fontMetrics().horizontalAdvance(text), textRoom(control))
                << name << " cuts \"" << text.toStdString() << "\"";
        if (qobject_cast<QAbstractItemView*>(control) || qobject_cast<QPlainTextEdit*>(control))
            EXPECT_GE(control->height(), 3 * control->fontMetrics().lineSpacing()) << name;
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(shownRect(control, window).intersects(shownRect(controls[j], window)))
                << name << " overlaps " << nameOf(controls[j]);
    }
}

TEST_F(MainWindowTest, EveryPageFitsTheWindowAtEveryAllowedSize) {
    writePrices({"ACME", "BETA", "GAMMA"});
    MainWindow& form = open();
    for (const QSize size : AllowedSizes) {
        form.resize(size);
        for (int page = 0; page < form.pageTabs()->count(); ++page) {
            form.pageTabs()->setCurrentIndex(page);
            QApplication::processEvents();
            std::ostringstream where;
            where << size.width() << "x" << size.height() << " page " << page;
            expectLaidOut(&form, where.str());
        }
    }
}

// "Optimise overall profit" on the category average: the page shows the end of the report
// and the whole map together, scrolling when the window is short.
TEST_F(MainWindowTest, TheBacktestPageShowsTheReportAndTheWholeMap) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    BacktestPage* page = form.backtestPage();
    form.pageTabs()->setCurrentIndex(5);
    page->backtestTypeBox()->setCurrentIndex(2);
    QSignalSpy done(page, &BacktestPage::runFinished);
    QTest::mouseClick(page->getResultsButton(), Qt::LeftButton);
    if (page->isRunning()) ASSERT_TRUE(done.wait(60000));
    ASSERT_TRUE(page->mapView()->isVisible());
    for (const QSize size : AllowedSizes) {
        form.resize(size);
        QApplication::processEvents();
        // The map, the results under the controls: whole, and the results' last line in view.
        QTest::mouseClick(page->getResultsButton(), Qt::LeftButton);
        if (page->isRunning()) ASSERT_TRUE(done.wait(60000));
        std::ostringstream where;
        where << size.width() << "x" << size.height();
        EXPECT_EQ(page->mapView()->visibleRegion().boundingRect(), page->mapView()->rect())
            << where.str();
        const QPlainTextEdit* results = page->resultsPane();
        EXPECT_GE(results->height(), 5 * results->fontMetrics().lineSpacing()) << where.str();
        const QRect resultsShown = results->visibleRegion().boundingRect();
        EXPECT_GE(resultsShown.height(), 2 * results->fontMetrics().lineSpacing()) << where.str();
        EXPECT_EQ(results->verticalScrollBar()->value(), results->verticalScrollBar()->maximum())
            << where.str() << ": the report's last line";
        expectLaidOut(&form, where.str() + " map");
    }
}

TEST_F(MainWindowTest, ExtraRoomGoesToTheListsTheGridTheResultsAndTheGraph) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    form.resize(843, 518);
    const int grid = form.portfolioPage()->portfolioView()->width();
    const int shares = form.shareList()->width();
    const int graph = form.graph()->width();
    form.pageTabs()->setCurrentIndex(0);
    const int moving = form.averagesPage()->movingUpList()->width();
    form.pageTabs()->setCurrentIndex(5);
    const int results = form.backtestPage()->resultsPane()->width();
    const int resultsHeight = form.backtestPage()->resultsPane()->height();

    form.resize(1600, 1000);
    EXPECT_GT(form.graph()->width(), graph + 300);
    EXPECT_GT(form.shareList()->width(), shares);
    EXPECT_GT(form.backtestPage()->resultsPane()->width(), results + 100);
    EXPECT_GT(form.backtestPage()->resultsPane()->height(), resultsHeight + 300);
    form.pageTabs()->setCurrentIndex(0);
    EXPECT_GT(form.averagesPage()->movingUpList()->width(), moving + 50);
    form.pageTabs()->setCurrentIndex(3);
    EXPECT_GT(form.portfolioPage()->portfolioView()->width(), grid + 100);
    // The wide page widens the grid further.
    QTest::mouseClick(form.findChild<QPushButton*>("resizeButton"), Qt::LeftButton);
    EXPECT_GT(form.portfolioPage()->portfolioView()->width(), grid + 300);
    expectLaidOut(form.pageTabs(), "wide portfolio page");
}

// The price strip shows the latest day after the window narrows and after the Portfolios
// page widens.
TEST_F(MainWindowTest, ThePriceStripKeepsTheLatestDayInView) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    PriceGrid* strip = form.priceGrid();
    const auto latestShown = [strip] {
        const QRect last = strip->visualRect(strip->model()->index(0, DayCount - 1));
        return strip->viewport()->rect().contains(last);
    };
    form.resize(1600, 1000);
    QApplication::processEvents();
    ASSERT_TRUE(latestShown());
    form.resize(843, 518);
    QApplication::processEvents();
    EXPECT_TRUE(latestShown()) << "after a resize";
    form.pageTabs()->setCurrentIndex(3);
    QTest::mouseClick(form.findChild<QPushButton*>("resizeButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(latestShown()) << "after >";
    QTest::mouseClick(form.findChild<QPushButton*>("resizeButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(latestShown()) << "after <";

    // Scrolled back by the user, the strip stays where the user left it.
    strip->horizontalScrollBar()->setValue(100);
    form.resize(900, 518);
    EXPECT_EQ(strip->horizontalScrollBar()->value(), 100);
}

// Every page's visible controls, with the window's own, have mnemonics of their own; the
// command buttons keep theirs.
TEST_F(MainWindowTest, EveryPageHasMnemonicsOfItsOwn) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    EXPECT_EQ(form.updateButton()->text(), "&Update");
    EXPECT_EQ(form.saveButton()->text(), "&Save");
    EXPECT_EQ(form.exitButton()->text(), "&Exit");
    for (int page = 0; page < form.pageTabs()->count(); ++page) {
        form.pageTabs()->setCurrentIndex(page);
        std::map<QChar, std::string> owners;
        for (QWidget* control : form.findChildren<QWidget*>()) {
            if (!control->isVisible()) continue;
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
                text = label->text();
            const QKeySequence mnemonic = QKeySequence::mnemonic(text);
            if (mnemonic.isEmpty()) continue;
            const QChar key = QChar(int(mnemonic[0].key())).toUpper();
            const auto [owner, fresh] = owners.emplace(key, nameOf(control));
            EXPECT_TRUE(fresh) << "page " << page << ": Alt+" << QString(key).toStdString()
                               << " of " << nameOf(control) << " is " << owner->second << "'s";
        }
        // The window's own: Update, Save, Undo, Help, Exit and the graph's Grid.
        EXPECT_GE(owners.size(), 6u) << "page " << page;
    }
}

} // namespace
} // namespace sv
