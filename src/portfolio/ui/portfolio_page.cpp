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
    int buttonsLeft; // addButton; removeButton and portfolioUndoButton follow at 79-pixel steps
    int labelLeft;   // portfolioLabel; portfolioChooser 48 pixels right of it
    const char* resizeCaption;
};

constexpr PageLayout NormalLayout{234, 218, 3, 8, ">"};
constexpr PageLayout WideLayout{451, 435, 115, 126, "<"};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height, const QString& hint, int topic) {
    auto* control = place(new QPushButton(caption, parent), name, left, top, width, height, hint);
    setHelpTopic(control, topic);
    return control;
}

} // namespace

PortfolioPage::PortfolioPage(ProgramDocument& document, UserPrompts& prompts,
                             std::filesystem::path folder, QWidget* parent)
    : QWidget(parent), document_(document), prompts_(prompts), folder_(std::move(folder)),
      model_(new PortfolioTableModel(this)) {
    setObjectName(QStringLiteral("portfolioPage"));
    setHelpTopic(this, PageTopic);
    // A press on the page itself in hint mode opens the page's whole topic.
    HintMode::setRule(this, HintMode::Press::FullTopic);
    createControls();
    connectHandlers();
    createEditing();
    createPrintMenu();
    updateCommands();
}

void PortfolioPage::createControls() {
    portfolioLabel_ = new QLabel(QStringLiteral("Portfolio:"), this);
    portfolioLabel_->setObjectName(QStringLiteral("portfolioLabel"));
    portfolioLabel_->move(8, 9);
    portfolioLabel_->adjustSize();
    portfolioChooser_ = place(new PortfolioChooser(this), "portfolioChooser", 56, 6, 137, 21,
                              QStringLiteral("Select, add, rename or delete a portfolio"));
    setHelpTopic(portfolioChooser_, 405);
    portfolioLabel_->setBuddy(portfolioChooser_);
    resizeButton_ = button(this, "resizeButton", QStringLiteral(">"), 218, 8, 19, 17,
                           QStringLiteral("Click to change the width of the portfolio tab"), 407);
    QFont bold = resizeButton_->font();
    bold.setBold(true);
    bold.setPointSize(8);
    resizeButton_->setFont(bold);
    portfolioView_ = place(new PortfolioView(model_, this), "portfolioView", 3, 32, 234, 281,
                           QStringLiteral("Lists shares in your portfolio"));
    setHelpTopic(portfolioView_, 400);
    totalLabel_ = place(new QLabel(QStringLiteral("Total value: \u00A3"), this), "totalLabel", 3,
                        328, 234, 15);
    totalLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    addButton_ = button(this, "addButton", QStringLiteral("&Add"), 3, 352, 75, 25,
                        QStringLiteral("Adds the share selected in the All Shares list"), 420);
    removeButton_ =
        button(this, "removeButton", QStringLiteral("&Remove"), 82, 352, 75, 25,
               QStringLiteral("Removes the share selected in the portfolio table"), 410);
    portfolioUndoButton_ =
        button(this, "portfolioUndoButton", QStringLiteral("Un&do"), 161, 352, 75, 25,
               QStringLiteral("Undoes changes to the currently displayed portfolio"), 422);
}

void PortfolioPage::connectHandlers() {
    connect(portfolioChooser_, &PortfolioChooser::chosen, this, &PortfolioPage::onPortfolioChosen);
    connect(portfolioChooser_, &PortfolioChooser::nameEntered, this,
            &PortfolioPage::onPortfolioNameEntered);
    connect(portfolioChooser_, &PortfolioChooser::deleteRequested, this,
            &PortfolioPage::deletePortfolio);
    connect(portfolioUndoButton_, &QPushButton::clicked, this,
            &PortfolioPage::undoPortfolioChanges);
    connect(addButton_, &QPushButton::clicked, this, &PortfolioPage::addSelectedShare);
    connect(removeButton_, &QPushButton::clicked, this, &PortfolioPage::removeCurrentHolding);
    connect(resizeButton_, &QPushButton::clicked, this, [this] { emit wideRequested(!wide_); });
    // The grid is valued against the latest prices and the averages in use, wherever they
    // changed.
    connect(&document_, &ProgramDocument::storeChanged, this, &PortfolioPage::updatePortfolioGrid);
    connect(&document_, &ProgramDocument::averagesChanged, this,
            &PortfolioPage::updatePortfolioGrid);
    connect(&document_, &ProgramDocument::selectionChanged, this, &PortfolioPage::updateCommands);
    connect(&document_, &ProgramDocument::modifiedChanged, this, &PortfolioPage::updateCommands);
}

const PortfolioGrid& PortfolioPage::grid() const {
    return model_->grid();
}

bool PortfolioPage::portfolioModified() const {
    return document_.portfolioModified();
}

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
    portfolioView_->resize(layout.gridWidth + extra, portfolioView_->height());
    totalLabel_->resize(layout.gridWidth + extra, totalLabel_->height());
    resizeButton_->move(layout.resizeLeft + extra, resizeButton_->y());
    resizeButton_->setText(QString::fromLatin1(layout.resizeCaption));
    addButton_->move(layout.buttonsLeft + centre, addButton_->y());
    removeButton_->move(layout.buttonsLeft + centre + 79, removeButton_->y());
    portfolioUndoButton_->move(layout.buttonsLeft + centre + 158, portfolioUndoButton_->y());
    portfolioLabel_->move(layout.labelLeft + centre, portfolioLabel_->y());
    portfolioChooser_->move(layout.labelLeft + centre + 48, portfolioChooser_->y());
}

void PortfolioPage::resizeForPageHeight(int pageControlHeight) {
    // Without the horizontal scroll bar the wide grid can be 18 pixels taller.
    const int gridHeight = pageControlHeight - (wide_ ? 122 : 140);
    portfolioView_->resize(portfolioView_->width(), gridHeight);
    totalLabel_->move(totalLabel_->x(), gridHeight + 40);
    for (QPushButton* command : {addButton_, removeButton_, portfolioUndoButton_})
        command->move(command->x(), gridHeight + 65);
}

void PortfolioPage::updatePortfolioGrid() {
    const ProgramState& state = document_.state();
    showTotal(model_->revalue(state.store, state.averages));
}

void PortfolioPage::showTotal(const std::string& total) {
    totalLabel_->setText(fromCp1252(total));
}

// Once shown, the page shows current values and its current holding's share.
void PortfolioPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePortfolioGrid();
    const int row = PortfolioTableModel::gridRow(portfolioView_->currentIndex());
    if (portfolioView_->currentIndex().isValid() && row <= grid().holdingCount())
        document_.selectShare(grid().cell(0, row), false);
}

void PortfolioPage::selectHolding(int row) {
    portfolioView_->setCurrentIndex(model_->holdingIndex(
        row, portfolioView_->currentIndex().isValid() ? portfolioView_->currentIndex().column() + 1
                                                      : 1));
}

void PortfolioPage::addSelectedShare() {
    const ProgramState& state = document_.state();
    if (document_.categoryAverageSelected()) return;
    if (state.selectedShare < state.store.delistedCount) {
        prompts_.showMessage(
            this, QStringLiteral("You cannot add this share because it has been delisted."));
        return;
    }
    const std::string today = purchaseDateText(QDate::currentDate(), shortDateFormat());
    const int row = model_->addHolding(state.store, state.selectedShare, today, state.averages);
    portfolioView_->scrollToBottom();
    selectHolding(row);
    showTotal(updatePortfolioTotal(grid()));
    markPortfolioChanged();
}

void PortfolioPage::removeCurrentHolding() {
    const QModelIndex current = portfolioView_->currentIndex();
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
    addButton_->setEnabled(!document_.categoryAverageSelected());
    const QModelIndex current = portfolioView_->currentIndex();
    removeButton_->setEnabled(current.isValid() &&
                              PortfolioTableModel::gridRow(current) <= grid().holdingCount());
    const std::string name = currentName();
    std::error_code ignored;
    portfolioUndoButton_->setEnabled(
        !name.empty() && (portfolioModified() ||
                          std::filesystem::exists(portfolioPath(folder_, name, false), ignored)));
}

} // namespace sv
