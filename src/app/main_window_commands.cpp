// The frame's commands: Save, Undo, Exit, Help, hint mode, scope and threshold.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "chart/graph_model.h"
#include "chart/ui/chart_selection.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "store/prices_file.h"
#include "ui/help_topic.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <QCursor>

#include <filesystem>

namespace sv {

bool TForm1::hintDown(QWidget* control) {
    if (!btnHint->isChecked()) return false;
    HelpViewer::showPopupTopic(helpTopic(control), QCursor::pos(), control);
    return true;
}

void TForm1::btnHintClick() {
    if (btnHint->isChecked())
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TForm1::btnHelpClick() { helpViewer_->showContents(); }

void TForm1::btnExitClick() {
    if (hintDown(btnExit)) return;
    close();
}

void TForm1::btnSaveClick() {
    if (hintDown(btnSave)) return;
    saveModified();
}

// Writes what is modified; returns false (with the error shown) when the prices could not
// be written, leaving Save enabled.
bool TForm1::saveModified() {
    if (state_.pricesModified) {
        try {
            savePricesFile(paths_.dataFolder, state_.store);
        } catch (const std::exception& error) {
            prompts_.showError(this, QString::fromLocal8Bit(error.what()));
            return false;
        }
        btnUndo->setEnabled(true);
        state_.pricesModified = false;
    }
    state_.portfolioModified = false;
    btnSave->setEnabled(false);
    return true;
}

void TForm1::btnUndoClick() {
    if (hintDown(btnUndo)) return;
    const bool modified = state_.pricesModified;
    state_.pricesModified = !modified;
    if (!getPricesFile(paths_.dataFolder, modified, state_.store)) {
        state_.pricesModified = modified;
        getPricesFile(paths_.dataFolder, !modified, state_.store);
        prompts_.showError(this, "The required stockvane prices file is damaged or cannot be found.");
    }
    afterPricesLoad();
    refreshLists();
}

// The controls that follow a load of the prices file.
void TForm1::afterPricesLoad() {
    delistedSheet->fillDelistedList();
    btnSave->setEnabled(state_.portfolioModified || state_.pricesModified);
    std::error_code ignored;
    btnUndo->setEnabled(state_.pricesModified ||
                        std::filesystem::exists(paths_.dataFolder / BackupPricesFile, ignored));
}

void TForm1::markPricesChanged() {
    state_.pricesModified = true;
    btnSave->setEnabled(true);
}

void TForm1::lstScopeChange() {
    state_.scope.scope = static_cast<ShareScope>(std::max(0, lstScope->currentIndex()));
    if (startedOk_) refreshLists();
}

void TForm1::spnThresholdChange() {
    const std::optional<int> threshold = processSpinEdit(spnThreshold);
    if (!threshold) return;
    state_.scope.pennyThreshold = *threshold;
    // With "All shares" the threshold selects nothing, so nothing needs rebuilding.
    if (startedOk_ && state_.scope.scope != ShareScope::AllShares) refreshLists();
}

// Takes the average lengths and kind from the Averages page (the only page that sets them
// until the backtester arrives) and shows them in the legend.
void TForm1::changeSpinValues(bool /*fromAveragesPage*/) {
    state_.averages = averagesSheet->averagesFromControls();
    legend->showAverageLengths(state_.averages);
}

void TForm1::populatePriceGrid() {
    const ChartSubject subject = chartSubjectOf(state_);
    showGraphTitle(lblGraphTitle, subject);
    grdPrice->populatePriceGrid(subject);
}

void TForm1::refreshGraph() {
    Graph->setModel(calculateGraph(chartSubjectOf(state_), state_.averages, legend->months()));
}

void TForm1::removeFromPortfolio(const QString& /*name*/) {}

} // namespace sv
