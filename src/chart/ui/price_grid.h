#pragma once

#include "chart/chart_subject.h"

#include <QTableWidget>

#include <string>

namespace sv {

// The price strip `priceGrid` above the graph: one column per market day, oldest on the left;
// row 0 holds the date as a fixed heading, row 1 the share's stored price (or the category
// average to the quarter penny). Only the columns in view, and one more, are written; the
// others are written when they scroll into view. Scrolled to the end, the strip starts at a
// whole column and leaves blank what is left right of the latest day. A share's price cells
// can be corrected: a typed digit (or other start of a price), a double click or F2 opens the
// cell's editor, Enter reports the new cell through priceCorrected, and anything else that
// closes the editor leaves the cell as it was. Tab leaves the strip rather than walking it.
class PriceGrid final : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int ColumnWidth = 51;
    static constexpr int RowHeight = 16;
    explicit PriceGrid(QWidget* parent = nullptr);

    // Shows a new subject: keeps a copy of it and rewrites the columns in view.
    void populatePriceGrid(const ChartSubject& subject);
    // Makes the latest day the current column and scrolls it into view.
    void showLatestDay();

    const ChartSubject& subject() const { return subject_; }

  signals:
    // The user committed a corrected price for a day of the share shown (its NameWidth slot).
    // The grid shows the new cell already; the owner stores it.
    void priceCorrected(const std::string& shareSlot, int day, quint16 cell);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

  private:
    void keepLeftColumnWhole();
    void fillColumnsInView();
    void fillColumn(int day);
    QTableWidgetItem* cell(int row, int day);
    void commitPriceEdit(int day, const QString& typed);
    void rejectPriceEdit(const QString& typed);

    ChartSubject subject_;
};

} // namespace sv
