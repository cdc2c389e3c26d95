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

#include <QShortcut>

namespace sv {

namespace {

constexpr int NormalPagesWidth = 249;
constexpr int WidePagesWidth = 465;
constexpr int PortfolioPageIndex = 3;

void setHeight(QWidget* widget, int height) { widget->resize(widget->width(), height); }

} // namespace

void TForm1::resizeEvent(QResizeEvent*) { FormResize(); }

// Lays the window out for its size. W and H are the window's size as the toolkit reports
// it; each step uses the sizes set before it.
void TForm1::FormResize() {
    const int W = width(), H = height();
    const bool wide = PageControl2_->width() != NormalPagesWidth;
    const int P = H - 90;
    PageControl2_->resize(PageControl2_->width(), P);
    const int G = wide ? W - 500 : W - 392;
    Graph_->setGeometry(wide ? 484 : 376, Graph_->y(), G, Graph_->height());
    // The legend_ row keeps its controls at their offsets from lblMonths; its label tops sit
    // at H - 52, the spin box three pixels higher.
    legend_->move(G / 2 + (wide ? 360 : 260), H - 55);
    grdPrice_->setGeometry(Graph_->x(), grdPrice_->y(), G, grdPrice_->height());
    lblGraphTitle_->setGeometry(Graph_->x(), lblGraphTitle_->y(), G, lblGraphTitle_->height());
    setHeight(lstAllShares_, P - 127);
    averagesSheet_->resizeForPageHeight(P);
    moversSheet_->resizeForPageHeight(P);
    delistedSheet_->resizeForPageHeight(P);
    highLowSheet_->resizeForPageHeight(P);
    portfolioSheet_->resizeForPageHeight(P);
    backtestSheet_->resizeForPageHeight(backtestSheet_->height());
    setHeight(Graph_, H - 156);
    populatePriceGrid();
}

void TForm1::setPortfolioWide(bool wide) {
    PageControl2_->resize(wide ? WidePagesWidth : NormalPagesWidth, PageControl2_->height());
    // The wide pages cover the scope and share list column until they narrow again.
    if (wide) PageControl2_->raise();
    else PageControl2_->lower();
    portfolioSheet_->setWide(wide);
    FormResize();
}

void TForm1::PageControl2Change() {
    changeSpinValues();
    refreshGraph();
    if (PageControl2_->currentIndex() != PortfolioPageIndex && PageControl2_->width() != NormalPagesWidth)
        setPortfolioWide(false);
}

} // namespace sv

namespace sv {

// Keys of the whole window: help on the focused control, Save, and moving between pages.
void TForm1::createKeys() {
    const auto key = [this](const QKeySequence& sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
        return shortcut;
    };
    // In hint mode help and moving between pages still act; Save shows its button's topic.
    HintMode::setRule(key(QKeySequence::HelpContents, [this] { showHelpOfFocus(); }),
                      HintMode::Press::Ignore);
    setHelpTopic(key(QKeySequence::Save, [this] {
                     if (btnSave_->isEnabled()) btnSaveClick();
                 }),
                 helpTopic(btnSave_));
    const auto step = [this](int by) {
        const int count = PageControl2_->count();
        PageControl2_->setCurrentIndex((PageControl2_->currentIndex() + by + count) % count);
    };
    for (QShortcut* pages : {key(QKeySequence(Qt::CTRL | Qt::Key_Tab), [step] { step(1); }),
                             key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [step] { step(-1); }),
                             key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), [step] { step(-1); })})
        HintMode::setRule(pages, HintMode::Press::Ignore);
}

} // namespace sv
