#pragma once

#include <QListView>

#include <string>
#include <vector>

namespace sv {

class ProgramDocument;
class ShareListModel;
class WidestTextDelegate;

// A list box of shares over the rows of a scan: each row shows a text and stands for a
// share's name slot (Windows-1252 bytes), which handlers get back exactly, without
// converting the text. Every row is one line of the same height, as wide as the widest text,
// so a text wider than the list scrolls sideways rather than losing its end, and laying out
// thousands of rows costs no measuring of each.
class ShareList final : public QListView {
    Q_OBJECT
  public:
    // A sorted list keeps its rows in the order of the sorted share lists (nameLess of the
    // slots); the others keep the order their rows are given in.
    ShareList(QWidget* parent, bool sorted);

    // Replaces the rows, given in list order; no texts: each row shows its name slot. The
    // selection goes, and no choice handler hears of it.
    void setRows(std::vector<std::string> texts, std::vector<std::string> nameSlots);

    bool isSorted() const { return sorted_; }
    int count() const;
    QString text(int row) const;
    const std::string& slot(int row) const;

    // The current row, or -1; setting it selects that row alone, as a list box does.
    int currentRow() const;
    void setCurrentRow(int row);
    bool isRowSelected(int row) const;
    // The selected rows in row order.
    std::vector<int> selectedRows() const;
    // Where the row is shown in the viewport.
    QRect rowRect(int row) const;
    void scrollToRow(int row);

    void doItemsLayout() override;

  private:
    ShareListModel* model_;
    WidestTextDelegate* delegate_;
    bool sorted_;
};

// Returns a share list at its design place: single selection, sorted or in the order its
// rows are given.
ShareList* makeShareList(QWidget* parent, const char* name, bool sorted);

// Refills a list with name slots (already in list order, as sortedNames gives them).
void fillNameList(ShareList* list, std::vector<std::string> nameSlots);

// Refills a list with rows of the given texts and name slots, in that order.
void fillItems(ShareList* list, std::vector<std::string> texts, std::vector<std::string> nameSlots);

// Selects the row (scrolling it into view), or clears the selection for -1.
void selectRow(ShareList* list, int row);

// A choice in one of a page's two share lists: clears the sibling list's selection and makes
// the current row's share (its name slot) the selected one, without a page follow-up.
void takeListClick(ProgramDocument& document, ShareList* clicked, ShareList* sibling);

// Returns the first row whose slot equals the name without regard to case, or -1.
int rowOfNameIgnoringCase(const ShareList* list, const std::string& name);

// Returns the first row whose slot is the name, or -1.
int rowOfName(const ShareList* list, const std::string& name);

} // namespace sv
