// The frame's commands: Save, Undo, Exit, Help, hint mode, scope and threshold, and the one
// place that derives the commands' states from the document.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "backtest/ui/backtest_page.h"
#include "chart/graph_model.h"
#include "chart/ui/chart_selection.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "portfolio/ui/portfolio_page.h"
#include "ui/help_topic.h"
#include "ui/spin_edit.h"

#include <QApplication>

namespace sv {

void MainWindow::onHintToggled() {
    if (hintButton_->isChecked())
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::showHelpContents() {
    helpViewer()->showContents();
}

void MainWindow::showHelpOfFocus() {
    QWidget* focus = QApplication::focusWidget();
    helpViewer()->showTopic(helpTopic(focus && focus->window() == this ? focus : this));
}

void MainWindow::onExitClicked() {
    close();
}

void MainWindow::onSaveClicked() {
    saveModified();
}

// Writes what is modified, the prices first; returns false (with the error shown) when
// either could not be written, leaving Save enabled for what was not.
bool MainWindow::saveModified() {
    if (const Result<void> saved = document_->save(); !saved) {
        prompts_.showError(this, QString::fromLocal8Bit(saved.error()));
        return false;
    }
    if (const Result<void> saved = portfolioPage_->savePortfolio(); !saved) {
        prompts_.showError(this, QString::fromLocal8Bit(saved.error()));
        return false;
    }
    return true;
}

void MainWindow::undoChanges() {
    if (!document_->undo())
        prompts_.showError(this,
                           "The required stockvane prices file is damaged or cannot be found.\n\n" +
                               QString::fromLatin1(document_->loadFailure()).trimmed());
}

// Save, Undo and the share lists' pop-up menu follow the document, wherever it changed.
void MainWindow::updateActions() {
    saveButton_->setEnabled(document_->isModified());
    undoButton_->setEnabled(document_->canUndo());
    // The menu adds the selected share, as Add does: never the category average.
    addToPortfolioAction_->setEnabled(!document_->categoryAverageSelected());
}

void MainWindow::onScopeChanged() {
    document_->setScope(static_cast<ShareScope>(std::max(0, scopeBox_->currentIndex())));
}

void MainWindow::onThresholdChanged() {
    if (const std::optional<int> threshold = processSpinEdit(thresholdSpin_))
        document_->setPennyThreshold(*threshold);
}

// The graph's average lengths and kind come from the Backtest page while it is active and
// from the Averages page otherwise.
void MainWindow::changeSpinValues() {
    if (pageTabs_->currentPage() == backtestPage_)
        backtestPage_->changeSpinValues();
    else
        averagesPage_->changeSpinValues();
}

void MainWindow::populatePriceGrid() {
    const ChartSubject subject = chartSubjectOf(document_->state());
    showGraphTitle(graphTitleLabel_, subject);
    priceGrid_->populatePriceGrid(subject);
}

void MainWindow::refreshGraph() {
    graph_->setModel(calculateGraph(chartSubjectOf(document_->state()), document_->state().averages,
                                    legend_->months()));
}

} // namespace sv
