// The share list, the refresh of every view, selection, search and the list pop-up menu.
#include "main_window.h"

#include "analysis/name_order.h"
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "chart/ui/price_grid.h"
#include "store/scope.h"
#include "text/similarity.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

#include <algorithm>

namespace sv {

void TForm1::refreshLists() {
    refreshing_ = true;
    const std::vector<int> rows = rowsInScope(state_.store, state_.scope);
    state_.categoryAverage = averageOfRows(state_.store, rows);
    // Sorted as every share list of the window is; the category average stays on top.
    QStringList names;
    for (const std::string& name : sortedNames(state_.store, rows)) names.append(fromCp1252(name));
    lstAllShares->clear();
    lstAllShares->addItem(QString::fromStdString(allAvgStr(state_.scope.scope)));
    lstAllShares->addItems(names);
    lblAllShares->setText(QString("Shares (%1)").arg(lstAllShares->count()));
    lblAllShares->adjustSize();
    lstAllShares->setCurrentRow(0);
    refreshing_ = false;
    delistedSheet->showDelistedCount();

    delistedSheet->updateRecentIssues();
    averagesSheet->populateUpDownLists();
    moversSheet->updateMoversLists();
    highLowSheet->updateHighLowLists();

    populatePriceGrid();
    grdPrice->showLatestDay();
    populatePriceGrid();
    refreshGraph();
    selectAllSharesItem(0);
}

void TForm1::lstAllSharesClick() {
    if (hintDown(lstAllShares)) return;
    selectAllSharesItem(lstAllShares->currentRow());
}

// The selection steps of a click on an item of the share list.
void TForm1::selectAllSharesItem(int index) {
    if (index < 0 || index >= lstAllShares->count()) return;
    state_.selectedShareName = toCp1252(lstAllShares->item(index)->text());
    state_.selectedShare = state_.store.shareIndex(state_.selectedShareName);
    popupEnabled_ = index > 0;
    delistedSheet->enableCombineFor(index > 0 ? std::optional(state_.selectedShareName) : std::nullopt);
    populatePriceGrid();
    refreshGraph();
    selectionFollowUp();
}

// Selects the share in the active page's lists where it occurs.
void TForm1::selectionFollowUp() {
    switch (PageControl2->currentIndex()) {
    case 0: averagesSheet->autoSelectAverageItem(); break;
    case 1: moversSheet->autoSelectMoversItem(); break;
    case 4: highLowSheet->autoSelectHighLowItem(); break;
    default: break;
    }
}

void TForm1::updateRightControls(const QString& name) {
    popupEnabled_ = true;
    state_.selectedShareName = toCp1252(name);
    refreshing_ = true;
    lstAllShares->clearSelection();
    lstAllShares->setCurrentRow(-1);
    for (int i = 0; i < lstAllShares->count(); ++i) {
        if (QString::compare(lstAllShares->item(i)->text(), name, Qt::CaseInsensitive) == 0) {
            lstAllShares->setCurrentRow(i);
            lstAllShares->scrollToItem(lstAllShares->item(i));
            break;
        }
    }
    refreshing_ = false;
    state_.selectedShare = state_.store.shareIndex(state_.selectedShareName);
    populatePriceGrid();
    refreshGraph();
}

void TForm1::edtSearchKeyDown() {
    const std::string query = toCp1252(edtSearch->text().toUpper());
    edtSearch->clear();
    int best = -1, bestScore = 0;
    // From the last item up: a nearer item wins only with a strictly higher score.
    for (int i = lstAllShares->count() - 1; i >= 0; --i) {
        const int score = similarityPercent(query, toCp1252(lstAllShares->item(i)->text().toUpper()));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0) return;
    refreshing_ = true;
    lstAllShares->setCurrentRow(best);
    refreshing_ = false;
    lstAllSharesClick();
}

void TForm1::Copytoclipboard1Click() {
    QWidget* owner = popupMenuOwner_ ? popupMenuOwner_ : QApplication::focusWidget();
    auto* list = qobject_cast<QListWidget*>(owner);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected()) return;
    const QString name = list->currentItem()->text().left(NameWidth);
    QApplication::clipboard()->setText(QString(name).remove(QRegularExpression(" +$")));
}

} // namespace sv
