// How the window's controls follow its size, and the change of page.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "backtest/ui/backtest_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "portfolio/ui/portfolio_page.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/page_width.h"

#include <QShortcut>

#include <algorithm>

namespace sv {

namespace {

constexpr int NormalPagesWidth = 249;
constexpr int WidePagesWidth = 465;
constexpr int PortfolioPageIndex = 3;
// The window's design width: up to it the controls keep their design places; the width beyond
// it goes to what the user reads.
constexpr int DesignWidth = 843;
// What the pages' height rules keep between the page control's height P and the bottom of
// the lowest control of a page (the Averages page's check boxes end at P - 46), less two
// pixels of margin: the room they leave for the tabs above the page.
constexpr int PageFooter = 44;

void setHeight(QWidget* widget, int height) {
    widget->resize(widget->width(), height);
}

// How the width beyond the design width is shared: the pages take three tenths, the scope and
// share list column a tenth (at most 100 pixels, so that the wide pages still cover it), the
// graph the rest.
struct ExtraWidth {
    int pages;
    int shares;
};

ExtraWidth shareExtraWidth(int windowWidth) {
    const int extra = std::max(0, windowWidth - DesignWidth);
    return {extra * 3 / 10, std::min(extra / 10, 100)};
}

} // namespace

void MainWindow::resizeEvent(QResizeEvent*) {
    layOutWindow();
}

// Lays the window out for its size. W and H are the window's size as the toolkit reports
// it; each step uses the sizes set before it. Up to the design width the steps give the
// design places; beyond it the pages, the share column and the graph widen together.
void MainWindow::layOutWindow() {
    const int W = width(), H = height();
    const bool wide = portfolioPage_->isWide();
    const ExtraWidth extra = shareExtraWidth(W);
    const int P = H - 90;
    pageTabs_->resize((wide ? WidePagesWidth : NormalPagesWidth) + extra.pages, P);
    layOutShareColumn(extra.pages, extra.shares);
    const int graphLeft = wide ? 484 + extra.pages : 376 + extra.pages + extra.shares;
    const int G = W - graphLeft - 16;
    graph_->setGeometry(graphLeft, graph_->y(), G, graph_->height());
    // The legend_ row keeps its controls at their offsets from monthsLabel; its label tops sit
    // at H - 52, the spin box three pixels higher.
    legend_->move(graphLeft + G / 2 - (wide ? 124 : 116), H - 55);
    priceGrid_->setGeometry(graph_->x(), priceGrid_->y(), G, priceGrid_->height());
    graphTitleLabel_->setGeometry(graph_->x(), graphTitleLabel_->y(), G,
                                  graphTitleLabel_->height());
    setHeight(shareList_, P - 127);
    // The pages' rules leave room for one short row of tabs; when the tabs take more rows,
    // the pages follow the height they really have, so that their lowest controls stay in.
    const int pagesP = std::min(P, pageTabs_->pageHeight() + PageFooter);
    averagesPage_->resizeForPageHeight(pagesP);
    moversPage_->resizeForPageHeight(pagesP);
    delistedPage_->resizeForPageHeight(pagesP);
    highsLowsPage_->resizeForPageHeight(pagesP);
    portfolioPage_->resizeForPageHeight(pagesP);
    averagesPage_->resizeForPageWidth(extra.pages);
    moversPage_->resizeForPageWidth(extra.pages);
    delistedPage_->resizeForPageWidth(extra.pages);
    highsLowsPage_->resizeForPageWidth(extra.pages);
    portfolioPage_->resizeForPageWidth(extra.pages);
    setHeight(graph_, H - 156);
    populatePriceGrid();
}

// The scope, threshold, search and share list column right of the pages: it moves with the
// pages' extra width and widens by its own.
void MainWindow::layOutShareColumn(int pagesExtra, int sharesExtra) {
    for (QWidget* control :
         {static_cast<QWidget*>(scopeLabel_), static_cast<QWidget*>(thresholdLabel_),
          static_cast<QWidget*>(searchLabel_), static_cast<QWidget*>(shareListLabel_)})
        shiftAndGrow(control, pagesExtra, 0);
    for (QWidget* control : {static_cast<QWidget*>(scopeBox_), static_cast<QWidget*>(searchEdit_),
                             static_cast<QWidget*>(shareList_)})
        shiftAndGrow(control, pagesExtra, sharesExtra);
    shiftAndGrow(thresholdSpin_, pagesExtra + sharesExtra, 0);
}

void MainWindow::setPortfolioWide(bool wide) {
    // The wide pages cover the scope and share list column until they narrow again.
    if (wide)
        pageTabs_->raise();
    else
        pageTabs_->lower();
    portfolioPage_->setWide(wide);
    layOutWindow();
}

void MainWindow::onPageChanged() {
    changeSpinValues();
    refreshGraph();
    if (pageTabs_->currentIndex() != PortfolioPageIndex && portfolioPage_->isWide())
        setPortfolioWide(false);
}

} // namespace sv

namespace sv {

// Keys of the whole window: help on the focused control, Save, and moving between pages.
void MainWindow::createKeys() {
    const auto key = [this](const QKeySequence& sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
        return shortcut;
    };
    // In hint mode help and moving between pages still act; Save shows its button's topic.
    HintMode::setRule(key(QKeySequence::HelpContents, [this] { showHelpOfFocus(); }),
                      HintMode::Press::Ignore);
    setHelpTopic(key(QKeySequence::Save,
                     [this] {
                         if (saveButton_->isEnabled()) onSaveClicked();
                     }),
                 helpTopic(saveButton_));
    const auto step = [this](int by) {
        const int count = pageTabs_->count();
        pageTabs_->setCurrentIndex((pageTabs_->currentIndex() + by + count) % count);
    };
    for (QShortcut* pages :
         {key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [step] { step(1); }),
          key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [step] { step(-1); }),
          key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [step] { step(-1); })})
        HintMode::setRule(pages, HintMode::Press::Ignore);
}

} // namespace sv
