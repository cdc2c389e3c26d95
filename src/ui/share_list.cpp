/*
 * Shows rows of shares in a list view whose model keeps the texts and name slots, while a delegate
 * gives all the rows one size. A refill sorts the rows if the list is a sorted one, drops the
 * delegate's size and hands both vectors to the model; the size is measured again when the view
 * next asks for it. The helpers at the end refill and select under a ProgramSelection guard, and
 * takeListClick passes the user's pick to the document as the slot's bytes.
 */
#include "share_list.h"

#include "analysis/name_order.h"
#include "share_list_model.h"
#include "ui/list_choice.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"

#include <QFontMetricsF>
#include <QStyledItemDelegate>
#include <QtMath>

#include <algorithm>
#include <array>
#include <numeric>

namespace sv {

// Gives every row of a share list the size of the widest text's row. The widest text is
// found by adding up its characters' advances in the list's font (kept for the 256 bytes),
// and only its row is measured as the style measures an item: a layout of thousands of rows
// costs one text layout, not one per row. A row is never narrower than the advances of the
// widest text add up to, whatever the font's kerning takes off between its letters.
class WidestTextDelegate final : public QStyledItemDelegate {
  public:
    WidestTextDelegate(QObject* parent, const ShareListModel* model)
        : QStyledItemDelegate(parent), model_(model) {}

    // Once there are rows, the index plays no part: the first call after forget measures, and
    // later ones return the same size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (model_->count() == 0) return QStyledItemDelegate::sizeHint(option, index);
        if (!size_.isValid()) size_ = measure(option);
        return size_;
    }
    // Drops the size: the rows or the font changed.
    void forget() { size_ = QSize(); }

  private:
    QSize measure(const QStyleOptionViewItem& option) const {
        const QFontMetricsF metrics(option.font);
        if (option.font != advancesFont_) {
            advances_.fill(-1);
            advancesFont_ = option.font;
        }
        int widestRow = 0;
        // Below any real width, so the first row is taken even when its text is empty; of equally
        // wide rows the first one stays.
        qreal widest = -1;
        for (int row = 0; row < model_->count(); ++row) {
            qreal width = 0;
            for (const char byte : model_->text(row))
                width += advance(metrics, static_cast<unsigned char>(byte));
            if (width > widest) {
                widest = width;
                widestRow = row;
            }
        }
        const QModelIndex index = model_->index(widestRow);
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const qreal shaped = metrics.horizontalAdvance(fromCp1252(model_->text(widestRow)));
        // If the advances add up to 100.4 and the shaped text to 97.2, this adds 101 - 98 = 3
        // pixels; a text shaped wider than its sum adds nothing.
        size.rwidth() += std::max(0, qCeil(widest) - qCeil(shaped));
        return size;
    }
    qreal advance(const QFontMetricsF& metrics, unsigned char byte) const {
        qreal& known = advances_[byte];
        if (known < 0)
            known = metrics.horizontalAdvance(fromCp1252(std::string(1, static_cast<char>(byte))));
        return known;
    }

    const ShareListModel* model_;
    // Mutable because sizeHint is const yet fills it on demand; an invalid size means not
    // measured.
    mutable QSize size_;
    mutable QFont advancesFont_;
    mutable std::array<qreal, 256> advances_{};
};

// Model and delegate are children of the list, which deletes them; setItemDelegate alone would not
// take ownership. model_ is declared before delegate_ in the class, so it is set when the delegate
// takes it.
ShareList::ShareList(QWidget* parent, bool sorted)
    : QListView(parent), model_(new ShareListModel(this)),
      delegate_(new WidestTextDelegate(this, model_)), sorted_(sorted) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Holds because the delegate returns one size for all rows, and spares the view from asking
    // for each row's size.
    setUniformItemSizes(true);
}

void ShareList::setRows(std::vector<std::string> texts, std::vector<std::string> nameSlots) {
    const auto less = [](const std::string& a, const std::string& b) { return nameLess(a, b); };
    if (sorted_ && !std::is_sorted(nameSlots.begin(), nameSlots.end(), less)) {
        // Row numbers are sorted, not the slots themselves, so that the texts can follow the same
        // order: slots C, A, B give 1, 2, 0. Any texts must therefore be as many as the slots.
        // Equal names keep the order they came in.
        std::vector<std::size_t> order(nameSlots.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return less(nameSlots[a], nameSlots[b]);
        });
        const auto reorder = [&order](std::vector<std::string>& values) {
            std::vector<std::string> sorted;
            sorted.reserve(values.size());
            // Each row number occurs once in the order, so no string is moved from twice.
            for (const std::size_t i : order)
                sorted.push_back(std::move(values[i]));
            values = std::move(sorted);
        };
        reorder(nameSlots);
        if (!texts.empty()) reorder(texts);
    }
    delegate_->forget();
    model_->setRows(std::move(texts), std::move(nameSlots));
}

int ShareList::count() const {
    return model_->count();
}

QString ShareList::text(int row) const {
    return fromCp1252(model_->text(row));
}

const std::string& ShareList::slot(int row) const {
    return model_->slot(row);
}

int ShareList::currentRow() const {
    return currentIndex().row();
}

void ShareList::setCurrentRow(int row) {
    // As a list box does: a single-selection list selects the row alone, others add it.
    const QModelIndex index = model_->index(row);
    selectionModel()->setCurrentIndex(index, selectionMode() == SingleSelection
                                                 ? QItemSelectionModel::ClearAndSelect
                                                 : QItemSelectionModel::SelectCurrent);
}

bool ShareList::isRowSelected(int row) const {
    return selectionModel()->isSelected(model_->index(row));
}

std::vector<int> ShareList::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection model promises no order for its indexes.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QRect ShareList::rowRect(int row) const {
    return visualRect(model_->index(row));
}

void ShareList::scrollToRow(int row) {
    scrollTo(model_->index(row));
}

void ShareList::doItemsLayout() {
    // A layout also follows a change of font, so a size kept from the last one could be wrong.
    delegate_->forget();
    QListView::doItemsLayout();
}

ShareList* makeShareList(QWidget* parent, const char* name, bool sorted) {
    auto* list = new ShareList(parent, sorted);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

void fillNameList(ShareList* list, std::vector<std::string> nameSlots) {
    fillItems(list, {}, std::move(nameSlots));
}

void fillItems(ShareList* list, std::vector<std::string> texts,
               std::vector<std::string> nameSlots) {
    // The guard lasts until the function returns and so covers the whole reset.
    const ProgramSelection quiet(list);
    list->setRows(std::move(texts), std::move(nameSlots));
}

void selectRow(ShareList* list, int row) {
    const ProgramSelection quiet(list);
    if (row < 0) {
        // clearSelection leaves the current index in place, so that is unset as well; otherwise
        // currentRow would still give the old row.
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row);
    list->scrollToRow(row);
}

int rowOfNameIgnoringCase(const ShareList* list, const std::string& name) {
    for (int row = 0; row < list->count(); ++row)
        if (sameNameIgnoringCase(list->slot(row), name)) return row;
    return -1;
}

int rowOfName(const ShareList* list, const std::string& name) {
    for (int row = 0; row < list->count(); ++row)
        if (list->slot(row) == name) return row;
    return -1;
}

void takeListClick(ProgramDocument& document, ShareList* clicked, ShareList* sibling) {
    const int row = clicked->currentRow();
    if (row < 0) return;
    // Done before the document announces the pick, so that its handlers find the sibling already
    // cleared.
    selectRow(sibling, -1);
    document.selectShare(clicked->slot(row), false);
}

} // namespace sv
