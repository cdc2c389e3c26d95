#pragma once

#include <QListWidget>

#include <string>
#include <vector>

namespace sv {

class ProgramDocument;

// An item of a share list that keeps the share's name slot as Windows-1252 bytes beside its
// text, so that sorted lists order by the same rule as the core (nameLess) and handlers get
// the exact slot back without converting the text.
class ShareListItem final : public QListWidgetItem {
  public:
    ShareListItem(const std::string& text, const std::string& slot);

    const std::string& slot() const { return slot_; }
    bool operator<(const QListWidgetItem& other) const override;

  private:
    std::string slot_;
};

// Returns the name slot of an item of a share list (empty for a foreign item).
std::string itemSlot(const QListWidgetItem* item);

// Returns a list box of shares at its design place: single selection, sorted or in the order
// its items are added.
QListWidget* makeShareList(QWidget* parent, const char* name, bool sorted);

// Refills a sorted list with name slots (already in list order, as sortedNames gives them).
void fillNameList(QListWidget* list, const std::vector<std::string>& nameSlots);

// Refills a list with items of the given texts and name slots, in that order.
void fillItems(QListWidget* list, const std::vector<std::string>& texts,
               const std::vector<std::string>& nameSlots);

// Selects the row (scrolling it into view), or clears the selection for -1.
void selectRow(QListWidget* list, int row);

// A choice in one of a page's two share lists: clears the sibling list's selection and makes
// the item's share (its name slot) the selected one, without a page follow-up.
void takeListClick(ProgramDocument& document, QListWidget* clicked, QListWidget* sibling);

// Returns the first row whose slot equals the name without regard to case, or -1.
int rowOfNameIgnoringCase(const QListWidget* list, const std::string& name);

} // namespace sv
