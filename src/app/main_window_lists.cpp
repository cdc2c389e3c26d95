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
    QStringList names;
    for (const std::string& name : sortedNames(state.store, state.rowsInScope))
        names.append(fromCp1252(name));
    const ProgramSelection quiet(shareList_);
    shareList_->clear();
    shareList_->addItem(QString::fromStdString(allAvgStr(state.scope.scope)));
    shareList_->addItems(names);
    shareListLabel_->setText(QString("Shares (%1)").arg(shareList_->count()));
    shareListLabel_->adjustSize();
}

// Shows the selected share: its item in the share list (none when it is out of scope), the
// strip, title and graph.
void MainWindow::showSelection() {
    const QString name = fromCp1252(document_->state().selectedShareName);
    QListWidgetItem* current = shareList_->currentItem();
    if (!current || !current->isSelected() ||
        QString::compare(current->text(), name, Qt::CaseInsensitive) != 0) {
        const ProgramSelection quiet(shareList_);
        const QList<QListWidgetItem*> found = shareList_->findItems(name, Qt::MatchFixedString);
        shareList_->clearSelection();
        shareList_->setCurrentRow(found.isEmpty() ? -1 : shareList_->row(found.front()));
        if (!found.isEmpty()) shareList_->scrollToItem(found.front());
    }
    populatePriceGrid();
    refreshGraph();
    updateActions();
}

void MainWindow::onShareClicked() {
    const int index = shareList_->currentRow();
    if (index < 0) return;
    const std::string name = toCp1252(shareList_->item(index)->text());
    document_->selectShare(name, true);
}

void MainWindow::findTypedShare() {
    const std::string typed = toCp1252(searchEdit_->text());
    searchEdit_->clear();
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(shareList_->count()));
    for (int i = 0; i < shareList_->count(); ++i)
        items.push_back(toCp1252(shareList_->item(i)->text()));
    const int found = findShareItem(typed, items);
    if (found < 0) return;
    {
        const ProgramSelection quiet(shareList_);
        shareList_->setCurrentRow(found);
        shareList_->scrollToItem(shareList_->item(found));
    }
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
