/*
 * Shows the portfolio model as a table and turns mouse, key and drop input into signals, leaving
 * the grid itself unchanged. Header drags are undone at once and reported in grid numbers, which
 * count from 1, so the headers keep the model's order. An event filter on the corner button and
 * the title row paints the corner title and reports releases. Column widths start from the field
 * widths in resetColumns() and then grow as the model signals changed or inserted rows.
 */
#include "portfolio_view.h"

#include "portfolio_table_model.h"
#include "portfolio_title_header.h"
#include "ui/qt_text.h"
#include "ui/share_mime.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace sv {

namespace {

constexpr int TitleRowHeight = 28;
constexpr int RowHeight = 16;

// Finds which field stands in the grid column and takes its width, so a width follows its field
// when columns are moved.
int fieldWidthOfColumn(const PortfolioGrid& grid, int column) {
    for (int f = 0; f < PortfolioFieldCount; ++f)
        if (grid.portfolioColumn()[static_cast<std::size_t>(f)] == column)
            return portfolioFields[static_cast<std::size_t>(f)].width;
    return 44;
}

// Any list box may be the source, and a share dragged from a share list always is.
bool fromShareList(const QDropEvent* event) {
    return qobject_cast<const QListView*>(event->source()) != nullptr ||
           (event->mimeData() && event->mimeData()->hasFormat(ShareNameMimeType));
}

} // namespace

PortfolioView::PortfolioView(PortfolioTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
    // The custom header goes in first, since the settings and connections below apply to whatever
    // horizontalHeader() returns at that time.
    setHorizontalHeader(new PortfolioTitleHeader(this));
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // A narrow column shows as much of its text as fits, as a grid does, not an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    QHeaderView* titles = horizontalHeader();
    titles->setFixedHeight(TitleRowHeight);
    titles->setMinimumSectionSize(8);
    titles->setHighlightSections(false);
    titles->setSectionsMovable(true);
    QHeaderView* names = verticalHeader();
    names->setMinimumSectionSize(RowHeight);
    names->setDefaultSectionSize(RowHeight);
    names->setSectionResizeMode(QHeaderView::Fixed);
    names->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    names->setHighlightSections(false);
    names->setSectionsMovable(true);
    // The corner above the names carries the name column's title.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
    // A header is a scroll area too, so its mouse events reach its viewport and not the header.
    titles->viewport()->installEventFilter(this);
    connectHeaders();
    resetColumns();
    // Neither signal is sent by a model reset, so after setGrid() the widths depend on a call to
    // resetColumns().
    connect(model, &QAbstractItemModel::dataChanged, this, &PortfolioView::fitColumnsToTexts);
    connect(model, &QAbstractItemModel::rowsInserted, this, &PortfolioView::fitColumnsToTexts);
}

void PortfolioView::connectHeaders() {
    // The headers only report a drag: the grid itself moves the column or row, and the
    // headers return to showing the model's order.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // Visual and model positions agree before each drag because the last one was undone.
        // Dragging the first title to the third place gives from 0 and to 2; the header moves it
        // back and columnMoved(1, 3) goes out.
        undoHeaderMove(horizontalHeader(), from, to);
        emit columnMoved(from + 1, to + 1);
    });
    connect(verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        undoHeaderMove(verticalHeader(), from, to);
        emit rowMoved(from + 1, to + 1);
    });
}

void PortfolioView::undoHeaderMove(QHeaderView* header, int from, int to) {
    // Unblocked, the move back would emit sectionMoved again and be taken for another drag.
    const QSignalBlocker quiet(header);
    header->moveSection(to, from);
}

void PortfolioView::resetColumns() {
    const PortfolioGrid& grid = model_->grid();
    // Grid column 0 is the vertical header, so its width is set there; grid column 1 is model
    // column 0, hence the shift below.
    verticalHeader()->setFixedWidth(fieldWidthOfColumn(grid, 0));
    for (int column = 1; column < PortfolioFieldCount; ++column)
        setColumnWidth(column - 1, fieldWidthOfColumn(grid, column));
    fitColumnsToTexts();
}

// Asks the delegate for each cell's size hint, so the font and cell margins count. The cost grows
// with the number of rows, and a model without rows gives 0.
int PortfolioView::textWidth(int column) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row, column);
        widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return widest;
}

void PortfolioView::fitColumnsToTexts() {
    // Columns only grow here, so a width the user dragged wider stays.
    for (int column = 0; column < model_->columnCount(); ++column)
        if (const int needed = textWidth(column); needed > columnWidth(column))
            setColumnWidth(column, needed);
}

int PortfolioView::currentGridRow() const {
    return currentIndex().isValid() ? PortfolioTableModel::gridRow(currentIndex()) : 0;
}

// Returns false in every case, so the header or button still handles the release itself. The
// corner counts as section -1 and thus grid column 0; the first title is section 0 and column 1.
bool PortfolioView::titleReleaseAt(QWidget* title, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    if (!title->rect().contains(at)) return false;
    // Right of the last title there is no column: nothing to sort by.
    const int section = title == corner_ ? -1 : horizontalHeader()->logicalIndexAt(at);
    if (title != corner_ && section < 0) return false;
    const int column = section + 1;
    const bool shift = mouse->modifiers() & Qt::ShiftModifier;
    // After the header has finished its own press, move or resize.
    QMetaObject::invokeMethod(
        this, [this, column, shift] { emit titleReleased(column, shift); }, Qt::QueuedConnection);
    return false;
}

bool PortfolioView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        PortfolioTitleHeader::paintTitle(&painter, corner_, corner_->rect(),
                                         fromCp1252(model_->grid().cell(0, 0)));
        // Returning true keeps the button from painting itself over the title.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == corner_ || watched == horizontalHeader()->viewport()))
        return titleReleaseAt(static_cast<QWidget*>(watched), event);
    return QTableView::eventFilter(watched, event);
}

bool PortfolioView::ownsKey(const QKeyEvent* event) const {
    // Row 0 means no current cell, and the empty last row lies one past holdingCount(); both are
    // left out. During editing these keys belong to the editor.
    const bool onHolding =
        currentGridRow() >= 1 && currentGridRow() <= model_->grid().holdingCount();
    return state() != EditingState && onHolding &&
           (event->key() == Qt::Key_Delete || event->matches(QKeySequence::Copy));
}

bool PortfolioView::event(QEvent* event) {
    // Ctrl+C copies the holding's share here, not the window's share list item.
    if (event->type() == QEvent::ShortcutOverride && ownsKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary press, which
        // keyPressEvent() then turns into copyPressed or deletePressed.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool PortfolioView::isHoldingDate(const QModelIndex& index) const {
    return index.isValid() &&
           PortfolioTableModel::gridRow(index) <= model_->grid().holdingCount() &&
           model_->fieldOfColumn(index.column()) == PortfolioField::DateOfPurchase;
}

bool PortfolioView::opensPicker(const QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier, which would otherwise fail the
    // comparison with NoModifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        return mods == Qt::NoModifier;
    case Qt::Key_Down:
        return mods == Qt::AltModifier;
    default:
        return false;
    }
}

void PortfolioView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    // The comparison is made after the base class has handled the release, so it uses the cell
    // that is current by then. Dates in the empty last row do not count.
    if (event->button() == Qt::LeftButton && at == currentIndex() && isHoldingDate(at))
        emit datePickerRequested(at);
}

void PortfolioView::keyPressEvent(QKeyEvent* event) {
    // Keys handled here do not reach the base class; everything else, such as arrows and typing
    // that starts an edit, goes on to QTableView.
    if (state() != EditingState && isHoldingDate(currentIndex()) && opensPicker(event)) {
        emit datePickerRequested(currentIndex());
        return;
    }
    if (ownsKey(event)) {
        if (event->key() == Qt::Key_Delete)
            emit deletePressed();
        else
            emit copyPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PortfolioView::dragEnterEvent(QDragEnterEvent* event) {
    // The base class is not called in the drag and drop handlers, as it would offer the data to
    // the model.
    if (fromShareList(event)) event->acceptProposedAction();
}

void PortfolioView::dragMoveEvent(QDragMoveEvent* event) {
    if (fromShareList(event)) event->acceptProposedAction();
}

void PortfolioView::dropEvent(QDropEvent* event) {
    if (!fromShareList(event)) return;
    event->acceptProposedAction();
    // The signal carries no share, so its receiver has to find out which one was dragged.
    emit shareDropped();
}

} // namespace sv
