// Editing the holdings in the grid: typed cells, the date picker, moves of columns and rows,
// sorting by a title, the grid's keys and following the selected share.
#include "portfolio_page.h"

#include "portfolio/portfolio_editing.h"
#include "portfolio/portfolio_holdings.h"
#include "portfolio/portfolio_moves.h"
#include "portfolio/portfolio_sort.h"
#include "portfolio/portfolio_total.h"
#include "portfolio_table_model.h"
#include "portfolio_view.h"
#include "short_date_form.h"
#include "store/packed.h"
#include "ui/hint_mode.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace sv {

// The calendar opens on demand as a pop-up under the date cell: while open it takes every
// click and key and a click elsewhere closes it, so it never stands over another cell nor
// outlives its holding. It is made when first asked for: a calendar is slow to make (its
// arrows are looked up in the icon theme), and start-up need not wait for it.
QCalendarWidget* PortfolioPage::datePicker() {
    if (datePicker_) return datePicker_;
    datePicker_ = new QCalendarWidget(this);
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->setWindowFlags(Qt::Popup);
    datePicker_->setDateRange(QDate(1950, 1, 1), QDate(2077, 12, 31));
    datePicker_->hide();
    connect(datePicker_, &QCalendarWidget::clicked, this, &PortfolioPage::onDatePicked);
    connect(datePicker_, &QCalendarWidget::activated, this, &PortfolioPage::onDatePicked);
    return datePicker_;
}

void PortfolioPage::createEditing() {
    connect(portfolioView_, &PortfolioView::datePickerRequested, this,
            &PortfolioPage::openDatePicker);

    connect(model_, &PortfolioTableModel::cellTyped, this, &PortfolioPage::commitTypedCell);
    connect(portfolioView_, &PortfolioView::columnMoved, this, &PortfolioPage::onColumnMoved);
    connect(portfolioView_, &PortfolioView::rowMoved, this, &PortfolioPage::onRowMoved);
    connect(portfolioView_, &PortfolioView::titleReleased, this, &PortfolioPage::sortByTitle);
    connect(portfolioView_, &PortfolioView::shareDropped, this, &PortfolioPage::addSelectedShare);
    connect(portfolioView_, &PortfolioView::deletePressed, this,
            &PortfolioPage::removeCurrentHolding);
    connect(portfolioView_, &PortfolioView::copyPressed, this, &PortfolioPage::copyHoldingName);
    connect(portfolioView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PortfolioPage::onCellSelected);
    // Scrolling leaves the picker over the wrong cell: it goes.
    for (QScrollBar* bar :
         {portfolioView_->horizontalScrollBar(), portfolioView_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &PortfolioPage::hideDatePicker);
    connect(&document_, &ProgramDocument::selectionChanged, this, [this](bool followUp) {
        if (followUp && isVisible()) autoSelectPortfolioItem();
    });
    // The titles and name cells show the grid's help in hint mode and do nothing else.
    for (QWidget* header : {static_cast<QWidget*>(portfolioView_->horizontalHeader()),
                            static_cast<QWidget*>(portfolioView_->verticalHeader())})
        HintMode::setRule(header, HintMode::Press::HelpOnly);
}

void PortfolioPage::commitTypedCell(int row, PortfolioField field, const QString& text) {
    const CellCommit commit =
        sv::commitTypedCell(field, toCp1252(text), grid().field(row, field), shortDateFormat(),
                            QLocale().decimalPoint().at(0).toLatin1());
    if (commit && *commit) {
        const ProgramState& state = document_.state();
        model_->writeCell(row, field, **commit, state.store, state.averages);
        showTotal(updatePortfolioTotal(grid()));
        markPortfolioChanged();
    } else if (!commit) {
        // Told once the editor has closed, with the cell back at its previous text.
        const QString reason = fromCp1252(commit.error());
        QTimer::singleShot(0, this, [this, reason] { prompts_.showError(this, reason); });
    }
}

// onCellSelected: the holding's share becomes the selected share everywhere.
void PortfolioPage::onCellSelected(const QModelIndex& current) {
    const int row = PortfolioTableModel::gridRow(current);
    const bool holding = current.isValid() && row <= grid().holdingCount();
    if (holding && !followingSelection_) document_.selectShare(grid().cell(0, row), false);
    updateCommands();
}

// Opens the calendar under a holding's Date of Purchase cell, on the cell's date (today's
// when it has none); the day picked there is written into that holding only.
void PortfolioPage::openDatePicker(const QModelIndex& cell) {
    const int row = PortfolioTableModel::gridRow(cell);
    if (!cell.isValid() || row > grid().holdingCount()) return;
    pickerRow_ = row;
    const std::optional<PackedDate> packed =
        parseDateText(grid().field(row, PortfolioField::DateOfPurchase), shortDateFormat());
    QDate date = QDate::currentDate();
    if (packed && *packed != 0) {
        const DateParts parts = unpackDate(*packed);
        date = QDate(PortfolioYearBase + parts.yearField, parts.month, parts.day);
    }
    QCalendarWidget* picker = datePicker();
    picker->setSelectedDate(date);
    picker->adjustSize();
    const QRect rect = portfolioView_->visualRect(cell);
    QPoint at = portfolioView_->viewport()->mapToGlobal(rect.bottomLeft() + QPoint(0, 1));
    if (const QScreen* screen = portfolioView_->screen()) {
        // Whole on the screen: above the cell when there is no room below it.
        const QRect free = screen->availableGeometry();
        if (at.y() + picker->height() > free.bottom())
            at.setY(portfolioView_->viewport()->mapToGlobal(rect.topLeft()).y() - picker->height());
        at.setX(
            std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - picker->width())));
    }
    picker->move(at);
    picker->show();
    picker->setFocus(Qt::PopupFocusReason);
}

void PortfolioPage::onDatePicked(const QDate& date) {
    const int row = pickerRow_;
    hideDatePicker();
    if (row < 1 || row > grid().holdingCount() || !date.isValid()) return;
    const ProgramState& state = document_.state();
    model_->writeCell(row, PortfolioField::DateOfPurchase,
                      purchaseDateText(date, shortDateFormat()), state.store, state.averages);
    markPortfolioChanged();
}

void PortfolioPage::hideDatePicker() {
    if (datePicker_) datePicker_->hide();
    pickerRow_ = 0;
}

void PortfolioPage::onColumnMoved(int from, int to) {
    hideDatePicker();
    // Each column keeps the width it had, wherever it goes.
    std::vector<int> widths;
    for (int column = 1; column < PortfolioFieldCount; ++column)
        widths.push_back(portfolioView_->columnWidth(column - 1));
    const int moved = widths[static_cast<std::size_t>(from - 1)];
    widths.erase(widths.begin() + (from - 1));
    widths.insert(widths.begin() + (to - 1), moved);
    model_->rearrange([from, to](PortfolioGrid& grid) { movePortfolioColumn(grid, from, to); });
    for (int column = 1; column < PortfolioFieldCount; ++column)
        portfolioView_->setColumnWidth(column - 1, widths[static_cast<std::size_t>(column - 1)]);
    markPortfolioChanged();
}

void PortfolioPage::onRowMoved(int from, int to) {
    hideDatePicker();
    int row = portfolioView_->currentGridRow();
    model_->rearrange(
        [from, to, &row](PortfolioGrid& grid) { row = movePortfolioRow(grid, from, to, row); });
    if (row >= 1 && row <= grid().holdingCount()) selectHolding(row);
    markPortfolioChanged();
}

void PortfolioPage::sortByTitle(int column, bool descending) {
    hideDatePicker();
    PortfolioField field = PortfolioField::NameOfShare;
    for (int f = 0; f < PortfolioFieldCount; ++f)
        if (grid().portfolioColumn()[static_cast<std::size_t>(f)] == column)
            field = static_cast<PortfolioField>(f);
    const ShortDateFormat format = shortDateFormat();
    model_->rearrange([field, descending, format](PortfolioGrid& grid) {
        sortPortfolio(grid, field, descending, format);
    });
    markPortfolioChanged();
}

void PortfolioPage::copyHoldingName() {
    const int row = portfolioView_->currentGridRow();
    if (row < 1 || row > grid().holdingCount()) return;
    QApplication::clipboard()->setText(fromCp1252(trimmedName(grid().cell(0, row))));
}

void PortfolioPage::autoSelectPortfolioItem() {
    const std::optional<int> row = firstHoldingOf(grid(), document_.state().selectedShareName);
    if (!row) return;
    followingSelection_ = true;
    selectHolding(*row);
    followingSelection_ = false;
}

} // namespace sv
