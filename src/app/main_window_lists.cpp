// The share list, how every view follows the document, selection, search and the list
// pop-up menu.
#include "main_window.h"

#include "analysis/name_order.h"
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/price_grid.h"
#include "portfolio/ui/portfolio_page.h"
#include "store/scope.h"
#include "text/share_search.h"
#include "ui/list_choice.h"
#include "ui/page_controls.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

namespace sv {

void MainWindow::connectDocument() {
    connect(document_, &ProgramDocument::storeChanged, this, [this](bool rowsReplaced) {
        refillShareList();
        // After a new store the strip shows the latest days; an edit keeps its place.
        if (rowsReplaced) priceGrid_->showLatestDay();
    });
    connect(document_, &ProgramDocument::scopeChanged, this, [this] {
        refillShareList();
        priceGrid_->showLatestDay();
    });
    connect(document_, &ProgramDocument::selectionChanged, this, [this] { showSelection(); });
    connect(document_, &ProgramDocument::averagesChanged, this, [this] {
        legend_->showAverageLengths(document_->state().averages);
        refreshGraph();
    });
    connect(document_, &ProgramDocument::modifiedChanged, this, &MainWindow::updateActions);
}

// Lists the shares in scope under the category average, sorted as every share list is.
void MainWindow::refillShareList() {
    const ProgramState& state = document_->state();
    std::vector<std::string> rows{allAvgStr(state.scope.scope)};
    std::vector<std::string> names = sortedNames(state.store, state.rowsInScope);
    rows.insert(rows.end(), std::make_move_iterator(names.begin()),
                std::make_move_iterator(names.end()));
    fillNameList(shareList_, std::move(rows));
    shareListLabel_->setText(QString("Shares (%1)").arg(shareList_->count()));
    shareListLabel_->adjustSize();
}

// Shows the selected share: its item in the share list (none when it is out of scope), the
// strip, title and graph.
void MainWindow::showSelection() {
    const std::string& name = document_->state().selectedShareName;
    const int current = shareList_->currentRow();
    if (current < 0 || !shareList_->isRowSelected(current) ||
        !sameNameIgnoringCase(shareList_->slot(current), name))
        selectRow(shareList_, rowOfNameIgnoringCase(shareList_, name));
    populatePriceGrid();
    refreshGraph();
    updateActions();
}

void MainWindow::onShareClicked() {
    const int index = shareList_->currentRow();
    if (index < 0) return;
    document_->selectShare(shareList_->slot(index), true);
}

void MainWindow::findTypedShare() {
    const std::string typed = toCp1252(searchEdit_->text());
    searchEdit_->clear();
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(shareList_->count()));
    for (int i = 0; i < shareList_->count(); ++i)
        items.push_back(shareList_->slot(i));
    const int found = findShareItem(typed, items);
    if (found < 0) return;
    selectRow(shareList_, found);
    onShareClicked();
}

// The current item of the share list the menu was opened on, or else of the list with the
// focus, while it is selected: the share the menu's commands act on. Invalid otherwise.
QModelIndex MainWindow::shareMenuItem() const {
    QWidget* owner = shareMenuOwner_ ? shareMenuOwner_ : QApplication::focusWidget();
    const auto* list = qobject_cast<const QListView*>(owner);
    if (!list || !list->selectionModel()->isSelected(list->currentIndex())) return {};
    return list->currentIndex();
}

void MainWindow::addToPortfolio() {
    if (!shareMenuItem().isValid()) return;
    portfolioPage_->addSelectedShare();
}

void MainWindow::copyToClipboard() {
    const QModelIndex item = shareMenuItem();
    if (!item.isValid()) return;
    const QString name = item.data().toString().left(NameWidth);
    QApplication::clipboard()->setText(QString(name).remove(QRegularExpression(" +$")));
}

} // namespace sv
