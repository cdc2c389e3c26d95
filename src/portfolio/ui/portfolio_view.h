#pragma once

#include <QTableView>

namespace sv {

class PortfolioTableModel;

// grdPortfolio: the holdings of the loaded portfolio under their 28-pixel title row, each
// column as wide as its field, the share names in the fixed column on the left, which stays
// in place while the other columns scroll.
class PortfolioView final : public QTableView {
    Q_OBJECT
public:
    explicit PortfolioView(PortfolioTableModel* model, QWidget* parent = nullptr);

    // Gives every column its field's width and the header its titles, as every load does.
    void resetColumns();
    // Width of the grid column (0..9) as shown.
    int gridColumnWidth(int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PortfolioTableModel* model_;
};

} // namespace sv
