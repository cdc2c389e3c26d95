#pragma once

#include "analysis/average_settings.h"
#include "portfolio/portfolio_grid.h"
#include "store/price_store.h"

#include <QAbstractTableModel>

#include <string>
#include <utility>

namespace sv {

// Shows the loaded portfolio's grid to the view and is the one place that changes it, so
// every change reaches the view. The grid's title row is the horizontal header, its fixed
// name column the vertical header: model row r is grid row r + 1 (the last model row is the
// empty last row) and model column c is grid column c + 1.
class PortfolioTableModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PortfolioTableModel(QObject* parent = nullptr);

    const PortfolioGrid& grid() const { return grid_; }
    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex holdingIndex(int gridRow, int gridColumn = 1) const;

    // Replaces the whole grid, as a load does.
    void setGrid(PortfolioGrid grid);
    // Revalues every holding and returns the total caption.
    std::string revalue(const PriceStore& store, const AverageSettings& settings);
    // Appends a holding of the store row and values it; returns its grid row.
    int addHolding(const PriceStore& store, int share, std::string purchaseDate,
                   const AverageSettings& settings);
    // Removes holding grid row `row`.
    void removeHolding(int row);
    // Stores the committed text of a holding's cell and revalues its row.
    void writeCell(int row, PortfolioField field, std::string text, const PriceStore& store,
                   const AverageSettings& settings);
    // Changes the whole grid in place (a move, a sort), telling the view afterwards.
    template <typename Change> void rearrange(Change change) {
        emit layoutAboutToBeChanged();
        change(grid_);
        emit layoutChanged();
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

    // The field shown in model column `column`.
    PortfolioField fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Price Paid and No. Held of a holding take typing; the date has its own picker.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed text is not stored here: it is reported for the page to commit or refuse.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    void cellTyped(int row, PortfolioField field, const QString& text);

  private:
    PortfolioGrid grid_;
};

} // namespace sv
