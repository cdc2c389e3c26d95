#include "price_grid.h"

#include "chart/price_strip.h"
#include "chart_help_topics.h"
#include "store/packed.h"
#include "ui/help_topic.h"
#include "ui/hint_host.h"
#include "ui/qt_text.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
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
        if (QFontMetrics(font).horizontalAdvance(QStringLiteral("00/00/00")) <= PriceGrid::ColumnWidth - 7)
            break;
    }
    return font;
}

} // namespace

PriceGrid::PriceGrid(QWidget* parent, HintHost* hints)
    : QTableWidget(2, DayCount, parent), hints_(hints) {
    setObjectName(QStringLiteral("grdPrice"));
    setToolTip(QStringLiteral("The selected share's price on each market day of the last three years"));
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
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setFont(fittingFont(font()));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillColumnsInView(); });
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->row() == 1) commitPriceEdit(item);
    });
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
    QTableWidget::resizeEvent(event);
    fillColumnsInView();
}

void PriceGrid::mousePressEvent(QMouseEvent* event) {
    // In hint mode the click shows help and still selects, as a list's click does.
    if (hints_) hints_->hintDown(this);
    QTableWidget::mousePressEvent(event);
}

void PriceGrid::fillColumnsInView() {
    const int left = std::max(columnAt(0), 0);
    const ColumnSpan span = columnsToFill(left, viewport()->width(), ColumnWidth);
    for (int day = span.first; day <= span.last; ++day) fillColumn(day);
}

void PriceGrid::fillColumn(int day) {
    filling_ = true;
    cell(0, day)->setText(fromCp1252(priceStripDate(subject_, day)));
    QTableWidgetItem* price = cell(1, day);
    price->setText(fromCp1252(priceStripValue(subject_, day)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!subject_.categoryAverage && !subject_.name.empty()) flags |= Qt::ItemIsEditable;
    price->setFlags(flags);
    filling_ = false;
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
    const bool wasFilling = filling_;
    filling_ = true;
    setItem(row, day, created);
    filling_ = wasFilling;
    return created;
}

void PriceGrid::commitPriceEdit(QTableWidgetItem* item) {
    const int day = item->column();
    const QString separator = QLocale().decimalPoint();
    const char decimal = separator.size() == 1 && separator[0].unicode() < 0x80
                             ? static_cast<char>(separator[0].unicode())
                             : '.';
    const auto corrected = parsePriceCorrection(toCp1252(item->text()), decimal);
    if (!corrected) {
        rejectPriceEdit(item);
        return;
    }
    const bool changed = subject_.prices[day] != *corrected;
    subject_.prices[day] = *corrected;
    fillColumn(day);
    if (changed) emit priceCorrected(subject_.name, day, *corrected);
}

void PriceGrid::rejectPriceEdit(QTableWidgetItem* item) {
    const QString typed = item->text();
    fillColumn(item->column());
    // Told without blocking, so that the edit that led here can finish first.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Stockvane"),
                                tr("\"%1\" is not a price. Type the price in pence, such as 41.5 "
                                   "or 41\u00BD; type - for no price that day.")
                                    .arg(typed),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("priceCorrectionError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace sv
