#pragma once

#include "chart/chart_subject.h"

#include <QTableWidget>

#include <string>

namespace sv {

class HintHost;

// The price strip `grdPrice` above the graph: one column per market day, oldest on the left;
// row 0 holds the date as a fixed heading, row 1 the share's stored price (or the category
// average to the quarter penny). Only the columns in view, and one more, are written; the
// others are written when they scroll into view. A share's price cells can be corrected:
// typing a price and pressing Enter reports the new cell through priceCorrected.
class PriceGrid final : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 51;
    static constexpr int RowHeight = 16;

    // hints may be null; when given, a press in hint mode also shows the grid's help.
    explicit PriceGrid(QWidget* parent = nullptr, HintHost* hints = nullptr);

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
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fillColumnsInView();
    void fillColumn(int day);
    QTableWidgetItem* cell(int row, int day);
    void commitPriceEdit(QTableWidgetItem* item);
    void rejectPriceEdit(QTableWidgetItem* item);

    HintHost* hints_;
    ChartSubject subject_;
    bool filling_ = false; // the grid itself is writing cells
};

} // namespace sv
