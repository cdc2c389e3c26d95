/*
 * Fills share lists and keeps their selection in step, with each item carrying the share's name
 * slot apart from the text it shows. Sorting, lookup and clicks all go by that slot, so the text
 * may hold anything. Refills and selections made here run under a ProgramSelection, while a user's
 * choice comes in through takeListClick, which reads the slot back and passes it to the document.
 */
#include "share_list.h"

#include "analysis/name_order.h"
#include "ui/list_choice.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"

namespace sv {

ShareListItem::ShareListItem(const std::string& text, const std::string& slot)
    : QListWidgetItem(fromCp1252(text)), slot_(slot) {}

// A foreign item has an empty slot and is compared as an empty name.
bool ShareListItem::operator<(const QListWidgetItem& other) const {
    return nameLess(slot_, itemSlot(&other));
}

std::string itemSlot(const QListWidgetItem* item) {
    const auto* share = dynamic_cast<const ShareListItem*>(item);
    return share ? share->slot() : std::string();
}

QListWidget* makeShareList(QWidget* parent, const char* name, bool sorted) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    showItemsWhole(list);
    list->setSortingEnabled(sorted);
    return list;
}

void fillNameList(QListWidget* list, const std::vector<std::string>& nameSlots) {
    fillItems(list, nameSlots, nameSlots);
}

// nameSlots needs an entry for each text, as the loop counts texts and indexes both.
void fillItems(QListWidget* list, const std::vector<std::string>& texts,
               const std::vector<std::string>& nameSlots) {
    // The items arrive in list order: adding them unsorted saves a search per item.
    const ProgramSelection quiet(list);
    const bool sorted = list->isSortingEnabled();
    list->setSortingEnabled(false);
    list->clear();
    for (std::size_t i = 0; i < texts.size(); ++i)
        list->addItem(new ShareListItem(texts[i], nameSlots[i]));
    list->setSortingEnabled(sorted);
}

// A negative row needs both calls: clearSelection alone would leave the current item in place, and
// takeListClick goes by the current item.
void selectRow(QListWidget* list, int row) {
    const ProgramSelection quiet(list);
    if (row < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
}

// The -1 for no match can go straight to selectRow, which then clears the selection.
int rowOfNameIgnoringCase(const QListWidget* list, const std::string& name) {
    for (int row = 0; row < list->count(); ++row)
        if (sameNameIgnoringCase(itemSlot(list->item(row)), name)) return row;
    return -1;
}

void takeListClick(ProgramDocument& document, QListWidget* clicked, QListWidget* sibling) {
    QListWidgetItem* item = clicked->currentItem();
    if (!item) return;
    selectRow(sibling, -1);
    document.selectShare(itemSlot(item), false);
}

} // namespace sv
