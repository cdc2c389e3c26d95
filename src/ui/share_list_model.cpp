/*
 * Keeps the rows as two moved-in vectors and converts one row's bytes each time its display text
 * is asked for.
 */
#include "share_list_model.h"

#include "ui/qt_text.h"

namespace sv {

void ShareListModel::setRows(std::vector<std::string> texts, std::vector<std::string> nameSlots) {
    beginResetModel();
    texts_ = std::move(texts);
    slots_ = std::move(nameSlots);
    endResetModel();
}

const std::string& ShareListModel::text(int row) const {
    return texts_.empty() ? slot(row) : texts_[static_cast<size_t>(row)];
}

int ShareListModel::rowCount(const QModelIndex& parent) const {
    // Rows of a flat list have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant ShareListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    return fromCp1252(text(index.row()));
}

} // namespace sv
