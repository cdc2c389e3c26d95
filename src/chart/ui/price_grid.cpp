#include "price_grid.h"

#include "chart/price_strip.h"
#include "chart_help_topics.h"
#include "price_cell_delegate.h"
#include "store/packed.h"
#include "ui/help_topic.h"
#include "ui/qt_text.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>

namespace sv {

namespace {

// Returns the font in the largest size up to 11 pixels in which a date fits a column and a
// row, leaving the cell's margins free.
QFont fittingFont(QFont font) {
    font.setStretch(QFont::SemiCondensed); // taken where the family has a narrower face
    for (int pixels = 11; pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(QStringLiteral("00/00/00")) <=
            PriceGrid::ColumnWidth - 7)
            break;
    }
    return font;
}

} // namespace

PriceGrid::PriceGrid(QWidget* parent) : QTableWidget(2, DayCount, parent) {
    setObjectName(QStringLiteral("priceGrid"));
    setToolTip(
        QStringLiteral("The selected share's price on each market day of the last three years"));
    setHelpTopic(this, PriceGridTopic);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typed keys reach the editor only when they begin a price (keyPressEvent).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setFont(fittingFont(font()));
    auto* delegate = new PriceCellDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &PriceCellDelegate::priceTyped, this,
            [this](const QModelIndex& index, const QString& typed) {
                if (index.row() == 1) commitPriceEdit(index.column(), typed);
            });
    connect(delegate, &PriceCellDelegate::tabbedOut, this,
            [this](bool forward) { focusNextPrevChild(forward); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { fillColumnsInView(); });
}

void PriceGrid::populatePriceGrid(const ChartSubject& subject) {
    subject_ = subject;
    fillColumnsInView();
}

void PriceGrid::showLatestDay() {
    setCurrentCell(1, DayCount - 1);
    scrollToItem(cell(1, DayCount - 1));
    fillColumnsInView();
}

void PriceGrid::resizeEvent(QResizeEvent* event) {
    // A strip that showed the latest day shows it still at its new width, rather than keeping
    // its left column and pushing the latest days out of view.
    QScrollBar* days = horizontalScrollBar();
    const bool showedLatest = days->value() >= days->maximum();
    QTableWidget::resizeEvent(event);
    if (showedLatest) days->setValue(days->maximum());
    fillColumnsInView();
}

void PriceGrid::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.front().isPrint();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Other typing would open the editor too, and lose the cell's text to a stray key.
    if (state() != EditingState && printable && plain &&
        !beginsPriceCorrection(toCp1252(typed.left(1)).front())) {
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void PriceGrid::scrollContentsBy(int dx, int dy) {
    QTableWidget::scrollContentsBy(dx, dy);
    keepLeftColumnWhole();
}

void PriceGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    keepLeftColumnWhole();
}

// At the end of its range the item view lines the last column up with the right edge, which
// cuts the left-most column whenever the view is not a whole number of columns wide. The
// scroll bar counts columns, so its value is the column to start at in every position.
void PriceGrid::keepLeftColumnWhole() {
    QHeaderView* columns = horizontalHeader();
    const int offset = columns->sectionPosition(horizontalScrollBar()->value());
    if (offset < 0 || columns->offset() == offset) return;
    columns->setOffset(offset);
    viewport()->update();
}

void PriceGrid::fillColumnsInView() {
    const int left = std::max(columnAt(0), 0);
    const ColumnSpan span = columnsToFill(left, viewport()->width(), ColumnWidth);
    for (int day = span.first; day <= span.last; ++day)
        fillColumn(day);
}

void PriceGrid::fillColumn(int day) {
    cell(0, day)->setText(fromCp1252(priceStripDate(subject_, day)));
    QTableWidgetItem* price = cell(1, day);
    price->setText(fromCp1252(priceStripValue(subject_, day)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!subject_.categoryAverage && !subject_.name.empty()) flags |= Qt::ItemIsEditable;
    // Every change of an item resets an editor open on it: scrolling must not undo typing.
    if (price->flags() != flags) price->setFlags(flags);
}

QTableWidgetItem* PriceGrid::cell(int row, int day) {
    if (QTableWidgetItem* existing = item(row, day)) return existing;
    auto* created = new QTableWidgetItem;
    if (row == 0) {
        // The heading row looks and acts fixed: button face, neither selectable nor editable.
        created->setFlags(Qt::ItemIsEnabled);
        created->setBackground(palette().button());
        created->setForeground(palette().buttonText());
    }
    setItem(row, day, created);
    return created;
}

void PriceGrid::commitPriceEdit(int day, const QString& typed) {
    const auto corrected = parsePriceCorrection(toCp1252(typed));
    if (!corrected) {
        rejectPriceEdit(typed);
        return;
    }
    const bool changed = subject_.prices[day] != *corrected;
    subject_.prices[day] = *corrected;
    fillColumn(day);
    if (changed) emit priceCorrected(subject_.name, day, *corrected);
}

void PriceGrid::rejectPriceEdit(const QString& typed) {
    // Told without blocking, so that the edit that led here can finish first.
    const QString text =
        commaSeparatesThousands(toCp1252(typed))
            ? tr("\"%1\" is ambiguous: its comma may separate thousands or begin the fraction. "
                 "Type the price in pence without a thousands separator, such as 1250 or 1.25.")
            : tr("\"%1\" is not a price. Type the price in pence, such as 41.5 or 41\u00BD; "
                 "type - for no price that day.");
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Stockvane"), text.arg(typed),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("priceCorrectionError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace sv
