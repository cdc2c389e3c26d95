#include "portfolio_view.h"

#include "portfolio_table_model.h"
#include "portfolio_title_header.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPaintEvent>

namespace sv {

namespace {

constexpr int TitleRowHeight = 28;
constexpr int RowHeight = 16;

int fieldWidthOfColumn(const PortfolioGrid& grid, int column) {
    for (int f = 0; f < PortfolioFieldCount; ++f)
        if (grid.portfolioColumn()[static_cast<std::size_t>(f)] == column)
            return portfolioFields[static_cast<std::size_t>(f)].width;
    return 44;
}

} // namespace

PortfolioView::PortfolioView(PortfolioTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setHorizontalHeader(new PortfolioTitleHeader(this));
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // A narrow column shows as much of its text as fits, as a grid does, not an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* titles = horizontalHeader();
    titles->setFixedHeight(TitleRowHeight);
    titles->setMinimumSectionSize(8);
    titles->setHighlightSections(false);
    QHeaderView* names = verticalHeader();
    names->setMinimumSectionSize(RowHeight);
    names->setDefaultSectionSize(RowHeight);
    names->setSectionResizeMode(QHeaderView::Fixed);
    names->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    names->setHighlightSections(false);
    // The corner above the names carries the name column's title.
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    resetColumns();
}

void PortfolioView::resetColumns() {
    const PortfolioGrid& grid = model_->grid();
    verticalHeader()->setFixedWidth(fieldWidthOfColumn(grid, 0));
    for (int column = 1; column < PortfolioFieldCount; ++column)
        setColumnWidth(column - 1, fieldWidthOfColumn(grid, column));
}

int PortfolioView::gridColumnWidth(int column) const {
    return column == 0 ? verticalHeader()->width() : columnWidth(column - 1);
}

bool PortfolioView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == findChild<QAbstractButton*>()) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter painter(corner);
        PortfolioTitleHeader::paintTitle(&painter, corner, corner->rect(),
                                         fromCp1252(model_->grid().cell(0, 0)));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace sv
