#pragma once

#include <QTableView>

namespace sv {

class PortfolioTableModel;

// portfolioView: the holdings of the loaded portfolio under their 28-pixel title row, each
// column as wide as its field, the share names in the fixed column on the left, which stays
// in place while the other columns scroll. Titles and name cells can be dragged to move
// columns and rows; the view reports what the user did and the page changes the grid.
class PortfolioView final : public QTableView {
    Q_OBJECT
  public:
    explicit PortfolioView(PortfolioTableModel* model, QWidget* parent = nullptr);

    // Gives every column its field's width and the header its titles, as every load does.
    void resetColumns();
    // The grid row (1..) of the current cell, 0 for none.
    int currentGridRow() const;

  signals:
    // The title of grid column `from` was dragged to `to` (1..9).
    void columnMoved(int from, int to);
    // The name cell of grid row `from` was dragged to row `to`.
    void rowMoved(int from, int to);
    // The left button was released over the title of grid column `column` (0..9).
    void titleReleased(int column, bool shift);
    // A share was dropped from a list onto the grid.
    void shareDropped();
    // Keys on the current holding while no cell is being edited.
    void deletePressed();
    void copyPressed();
    // The user asked for the calendar of a holding's Date of Purchase cell: a click on it,
    // or Enter, Space, F4 or Alt+Down while it is current.
    void datePickerRequested(const QModelIndex& cell);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void connectHeaders();
    // Widens each column whose texts need more room than it has, such as a fall of 100%.
    void fitColumnsToTexts();
    int textWidth(int column) const;
    void undoHeaderMove(QHeaderView* header, int from, int to);
    bool titleReleaseAt(QWidget* title, QEvent* event);
    // Delete and Ctrl+C on a holding while no cell is being edited.
    bool ownsKey(const QKeyEvent* event) const;
    bool isHoldingDate(const QModelIndex& index) const;
    static bool opensPicker(const QKeyEvent* event);

    PortfolioTableModel* model_;
    QWidget* corner_ = nullptr;
};

} // namespace sv
