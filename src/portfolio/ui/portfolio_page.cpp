// The Portfolios page's controls, their two layouts, valuation and the holding commands.
#include "portfolio_page.h"

#include "portfolio/portfolio_holdings.h"
#include "portfolio/portfolio_total.h"
#include "portfolio_chooser.h"
#include "portfolio_table_model.h"
#include "portfolio_view.h"
#include "short_date_form.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/place_control.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QScrollBar>

#include <utility>

namespace sv {

namespace {

constexpr int PageTopic = 390;

// Left edges and widths of the two layouts: the wide one moves the controls above and
// below the grid 112 pixels right, keeping them centred over the wider grid.
struct PageLayout {
    int gridWidth;
    int resizeLeft;
    int buttonsLeft; // btnAdd; btnRemove and btnPortfolioUndo follow at 79-pixel steps
    int labelLeft;   // lblPortfolio; lstPortfolio 48 pixels right of it
    const char* resizeCaption;
};

constexpr PageLayout NormalLayout{234, 218, 3, 8, ">"};
constexpr PageLayout WideLayout{451, 435, 115, 126, "<"};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left,
                    int top, int width, int height, const QString& hint, int topic) {
    auto* control = place(new QPushButton(caption, parent), name, left, top, width, height, hint);
    setHelpTopic(control, topic);
    return control;
}

} // namespace

PortfolioPage::PortfolioPage(ProgramDocument& document, UserPrompts& prompts,
                             std::filesystem::path folder, QWidget* parent)
    : QWidget(parent), document_(document), prompts_(prompts), folder_(std::move(folder)),
      model_(new PortfolioTableModel(this)) {
    setObjectName(QStringLiteral("portfolioSheet"));
    setHelpTopic(this, PageTopic);
    // A press on the page itself in hint mode opens the page's whole topic.
    HintMode::setRule(this, HintMode::Press::FullTopic);
    createControls();
    connectHandlers();
    createEditing();
    createPopupMenu();
    updateCommands();
}

void PortfolioPage::createControls() {
    lblPortfolio_ = new QLabel(QStringLiteral("Portfolio:"), this);
    lblPortfolio_->setObjectName(QStringLiteral("lblPortfolio"));
    lblPortfolio_->move(8, 9);
    lblPortfolio_->adjustSize();
    lstPortfolio_ = place(new PortfolioChooser(this), "lstPortfolio", 56, 6, 137, 21,
                          QStringLiteral("Select, add, rename or delete a portfolio"));
    setHelpTopic(lstPortfolio_, 405);
    lblPortfolio_->setBuddy(lstPortfolio_);
    btnResize_ = button(this, "btnResize", QStringLiteral(">"), 218, 8, 19, 17,
                        QStringLiteral("Click to change the width of the portfolio tab"), 407);
    QFont bold = btnResize_->font();
    bold.setBold(true);
    bold.setPointSize(8);
    btnResize_->setFont(bold);
    grdPortfolio_ = place(new PortfolioView(model_, this), "grdPortfolio", 3, 32, 234, 281,
                          QStringLiteral("Lists shares in your portfolio"));
    setHelpTopic(grdPortfolio_, 400);
    lblTotal_ = place(new QLabel(QStringLiteral("Total value: \u00A3"), this), "lblTotal", 3, 328,
                      234, 15);
    lblTotal_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    btnAdd_ = button(this, "btnAdd", QStringLiteral("&Add"), 3, 352, 75, 25,
                     QStringLiteral("Adds the share selected in the All Shares list"), 420);
    btnRemove_ = button(this, "btnRemove", QStringLiteral("&Remove"), 82, 352, 75, 25,
                        QStringLiteral("Removes the share selected in the portfolio table"), 410);
    btnPortfolioUndo_ =
        button(this, "btnPortfolioUndo", QStringLiteral("Un&do"), 161, 352, 75, 25,
               QStringLiteral("Undoes changes to the currently displayed portfolio"), 422);
}

void PortfolioPage::connectHandlers() {
    connect(lstPortfolio_, &PortfolioChooser::chosen, this, &PortfolioPage::lstPortfolioChange);
    connect(lstPortfolio_, &PortfolioChooser::nameEntered, this,
            &PortfolioPage::lstPortfolioNameEntered);
    connect(lstPortfolio_, &PortfolioChooser::deleteRequested, this,
            &PortfolioPage::lstPortfolioDelete);
    connect(btnPortfolioUndo_, &QPushButton::clicked, this, &PortfolioPage::btnPortfolioUndoClick);
    connect(btnAdd_, &QPushButton::clicked, this, &PortfolioPage::btnAddClick);
    connect(btnRemove_, &QPushButton::clicked, this, &PortfolioPage::btnRemoveClick);
    connect(btnResize_, &QPushButton::clicked, this, [this] { emit wideRequested(!wide_); });
    // The grid is valued against the latest prices and the averages in use, wherever they
    // changed.
    connect(&document_, &ProgramDocument::storeChanged, this, &PortfolioPage::updatePortfolioGrid);
    connect(&document_, &ProgramDocument::averagesChanged, this,
            &PortfolioPage::updatePortfolioGrid);
    connect(&document_, &ProgramDocument::selectionChanged, this, &PortfolioPage::updateCommands);
    connect(&document_, &ProgramDocument::modifiedChanged, this, &PortfolioPage::updateCommands);
}

const PortfolioGrid& PortfolioPage::grid() const { return model_->grid(); }

bool PortfolioPage::portfolioModified() const { return document_.portfolioModified(); }

void PortfolioPage::setWide(bool wide) {
    wide_ = wide;
    applyWidths();
}

void PortfolioPage::resizeForPageWidth(int extraWidth) {
    extraWidth_ = extraWidth;
    applyWidths();
}

// The layout of the width in use, with the grid and the total as much wider as the page is
// beyond its design width, and the controls above and below kept centred over the grid.
void PortfolioPage::applyWidths() {
    const PageLayout& layout = wide_ ? WideLayout : NormalLayout;
    const int extra = extraWidth_, centre = extraWidth_ / 2;
    grdPortfolio_->resize(layout.gridWidth + extra, grdPortfolio_->height());
    lblTotal_->resize(layout.gridWidth + extra, lblTotal_->height());
    btnResize_->move(layout.resizeLeft + extra, btnResize_->y());
    btnResize_->setText(QString::fromLatin1(layout.resizeCaption));
    btnAdd_->move(layout.buttonsLeft + centre, btnAdd_->y());
    btnRemove_->move(layout.buttonsLeft + centre + 79, btnRemove_->y());
    btnPortfolioUndo_->move(layout.buttonsLeft + centre + 158, btnPortfolioUndo_->y());
    lblPortfolio_->move(layout.labelLeft + centre, lblPortfolio_->y());
    lstPortfolio_->move(layout.labelLeft + centre + 48, lstPortfolio_->y());
}

void PortfolioPage::resizeForPageHeight(int pageControlHeight) {
    // Without the horizontal scroll bar the wide grid can be 18 pixels taller.
    const int gridHeight = pageControlHeight - (wide_ ? 122 : 140);
    grdPortfolio_->resize(grdPortfolio_->width(), gridHeight);
    lblTotal_->move(lblTotal_->x(), gridHeight + 40);
    for (QPushButton* command : {btnAdd_, btnRemove_, btnPortfolioUndo_})
        command->move(command->x(), gridHeight + 65);
}

void PortfolioPage::updatePortfolioGrid() {
    const ProgramState& state = document_.state();
    showTotal(model_->revalue(state.store, state.averages));
}

void PortfolioPage::showTotal(const std::string& total) { lblTotal_->setText(fromCp1252(total)); }

// portfolioSheetShow: the page shows current values and its current holding's share.
void PortfolioPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePortfolioGrid();
    const int row = PortfolioTableModel::gridRow(grdPortfolio_->currentIndex());
    if (grdPortfolio_->currentIndex().isValid() && row <= grid().holdingCount())
        document_.selectShare(grid().cell(0, row), false);
}

void PortfolioPage::selectHolding(int row) {
    grdPortfolio_->setCurrentIndex(model_->holdingIndex(row, grdPortfolio_->currentIndex().isValid()
                                                                 ? grdPortfolio_->currentIndex().column() + 1
                                                                 : 1));
}

void PortfolioPage::btnAddClick() {
    const ProgramState& state = document_.state();
    if (document_.categoryAverageSelected()) return;
    if (state.selectedShare < state.store.delistedCount) {
        prompts_.showMessage(this, QStringLiteral("You cannot add this share because it has been delisted."));
        return;
    }
    const std::string today = purchaseDateText(QDate::currentDate(), shortDateFormat());
    const int row = model_->addHolding(state.store, state.selectedShare, today, state.averages);
    grdPortfolio_->scrollToBottom();
    selectHolding(row);
    showTotal(updatePortfolioTotal(grid()));
    markPortfolioChanged();
}

void PortfolioPage::btnRemoveClick() {
    const QModelIndex current = grdPortfolio_->currentIndex();
    const int row = PortfolioTableModel::gridRow(current);
    if (!current.isValid() || row > grid().holdingCount()) return;
    // The rows below move up: no pending date may land on the holding that takes its place.
    hideDatePicker();
    model_->removeHolding(row);
    // The holding that took its place is current, or the last one when it was the last.
    if (grid().holdingCount() > 0) selectHolding(std::min(row, grid().holdingCount()));
    showTotal(updatePortfolioTotal(grid()));
    markPortfolioChanged();
}

void PortfolioPage::removeFromPortfolio(std::string_view slot) {
    if (const std::optional<int> row = firstHoldingOf(grid(), slot)) {
        hideDatePicker();
        model_->removeHolding(*row);
        markPortfolioChanged();
    }
    showTotal(updatePortfolioTotal(grid()));
}

void PortfolioPage::markPortfolioChanged() {
    document_.setPortfolioModified(true);
    updateCommands();
}

// Add needs a share, Remove a current holding, Undo a file to go back to.
void PortfolioPage::updateCommands() {
    btnAdd_->setEnabled(!document_.categoryAverageSelected());
    const QModelIndex current = grdPortfolio_->currentIndex();
    btnRemove_->setEnabled(current.isValid() &&
                           PortfolioTableModel::gridRow(current) <= grid().holdingCount());
    const std::string name = currentName();
    std::error_code ignored;
    btnPortfolioUndo_->setEnabled(
        !name.empty() &&
        (portfolioModified() || std::filesystem::exists(portfolioPath(folder_, name, false), ignored)));
}

} // namespace sv
