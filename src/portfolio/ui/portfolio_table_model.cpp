/*
 * Presents a PortfolioGrid, which counts from 1 beside its title row and name column, as a Qt
 * table that counts from 0. Changes are wrapped in the model's begin and end calls or followed by
 * change signals, so an attached view stays in step. Typing takes a detour: setData() only emits
 * cellTyped, and the grid changes when writeCell() is called with the text to keep. That call
 * revalues the one row, while revalue() goes over the whole grid and gives the total.
 */
#include "portfolio_table_model.h"

#include "portfolio/portfolio_holdings.h"
#include "portfolio/portfolio_valuation.h"
#include "ui/qt_text.h"

#include <utility>

namespace sv {

PortfolioTableModel::PortfolioTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Inverse of gridRow(): grid cell (1, 1) is model cell (0, 0). Grid column 0 is the vertical
// header and yields an invalid index.
QModelIndex PortfolioTableModel::holdingIndex(int gridRow, int gridColumn) const {
    return index(gridRow - 1, gridColumn - 1);
}

void PortfolioTableModel::setGrid(PortfolioGrid grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

std::string PortfolioTableModel::revalue(const PriceStore& store, const AverageSettings& settings) {
    std::string total = updatePortfolioGrid(grid_, store, settings);
    // Without holdings the last row would be -1, so nothing is signalled.
    if (grid_.holdingCount() > 0)
        emit dataChanged(index(0, 0), index(grid_.holdingCount() - 1, columnCount() - 1));
    return total;
}

int PortfolioTableModel::addHolding(const PriceStore& store, int share, std::string purchaseDate,
                                    const AverageSettings& settings) {
    // With 3 holdings the empty row is grid row 4, model row 3. It becomes the holding, and model
    // row 4 is announced as inserted.
    const int row = grid_.holdingCount() + 1;
    // The empty last row becomes the holding; the new empty row is the one inserted.
    beginInsertRows({}, row, row);
    addPortfolioShare(grid_, store, share, std::move(purchaseDate));
    updatePortfolioColumns(grid_, row, store, settings);
    endInsertRows();
    // Both rows are signalled only after endInsertRows(), when the model index of the new last row
    // is valid.
    emit headerDataChanged(Qt::Vertical, row - 1, row);
    emit dataChanged(index(row - 1, 0), index(row, columnCount() - 1));
    return row;
}

void PortfolioTableModel::removeHolding(int row) {
    beginRemoveRows({}, row - 1, row - 1);
    grid_.removeHolding(row);
    endRemoveRows();
}

void PortfolioTableModel::writeCell(int row, PortfolioField field, std::string text,
                                    const PriceStore& store, const AverageSettings& settings) {
    grid_.setField(row, field, std::move(text));
    updatePortfolioColumns(grid_, row, store, settings);
    // The whole row is signalled because revaluing can change cells other than the one written.
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

PortfolioField PortfolioTableModel::fieldOfColumn(int column) const {
    // The grid maps fields to columns, so the search runs backwards and stays right after columns
    // are moved. An unmatched column falls back to the name field, which flags() leaves read-only.
    for (int f = 0; f < PortfolioFieldCount; ++f)
        if (grid_.portfolioColumn()[static_cast<std::size_t>(f)] == column + 1)
            return static_cast<PortfolioField>(f);
    return PortfolioField::NameOfShare;
}

Qt::ItemFlags PortfolioTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const PortfolioField field = fieldOfColumn(index.column());
    const bool typed = field == PortfolioField::PricePaid || field == PortfolioField::NoHeld;
    if (typed && gridRow(index) <= grid_.holdingCount()) flags |= Qt::ItemIsEditable;
    return flags;
}

bool PortfolioTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // True means only that the text was passed on; the grid still holds the old one here.
    emit cellTyped(gridRow(index), fieldOfColumn(index.column()), value.toString());
    return true;
}

int PortfolioTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.rowCount() - 1;
}

int PortfolioTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : PortfolioFieldCount - 1;
}

QVariant PortfolioTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return fromCp1252(grid_.cell(index.column() + 1, index.row() + 1));
}

QVariant PortfolioTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return fromCp1252(grid_.cell(section + 1, 0));
    if (section + 1 >= grid_.rowCount()) return {};
    return fromCp1252(grid_.cell(0, section + 1));
}

} // namespace sv
