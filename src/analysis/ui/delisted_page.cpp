#include "delisted_page.h"

#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/program_state.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/window_services.h"

#include <QGuiApplication>

#include <algorithm>

namespace sv {

namespace {

constexpr int PageTopic = 340;

// The portfolio on show, as the store's delete sees it.
class PortfolioOnShow final : public PortfolioHook {
  public:
    explicit PortfolioOnShow(WindowServices& services) : services_(services) {}
    void removeFromPortfolio(std::string_view slot) override {
        services_.removeFromPortfolio(fromCp1252(slot));
    }

  private:
    WindowServices& services_;
};

} // namespace

DelistedPage::DelistedPage(ProgramState& state, WindowServices& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services) {
    setObjectName(QStringLiteral("delistedSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

void DelistedPage::createControls() {
    const QString delistedHint =
        QStringLiteral("Lists shares that may have been removed from the market");
    lblDelisted = place(new QLabel(QStringLiteral("Delisted?"), this), "lblDelisted", 8, 8, 113, 13,
                        delistedHint);
    lstDelisted =
        place(makeShareList(this, "", true), "lstDelisted", 8, 24, 113, 167, delistedHint);
    lstDelisted->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnDelete = place(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete", 136, 24, 75,
                      25, QStringLiteral("Deletes the selected Delisted share(s)"));
    btnCombine =
        place(new QPushButton(QStringLiteral("&Combine"), this), "btnCombine", 136, 56, 75, 25,
              QStringLiteral("Combines the shares selected in the Delisted and All Shares "
                             "lists"));
    btnSelectAll = place(new QPushButton(QStringLiteral("Select &All"), this), "btnSelectAll", 136,
                         88, 75, 25, QStringLiteral("Selects all shares in the Delisted list"));
    for (QPushButton* button : {btnDelete, btnCombine, btnSelectAll})
        button->setEnabled(false);

    const QString recentHint =
        QStringLiteral("Lists shares that have recently been added to the market");
    lblRecentList = place(new QLabel(QStringLiteral("Recent issues"), this), "lblRecentList", 8,
                          208, 113, 13, recentHint);
    lstRecentIssues =
        place(makeShareList(this, "", true), "lstRecentIssues", 8, 224, 113, 167, recentHint);
    lblAddedWithin = place(new QLabel(QStringLiteral("Added within the last"), this),
                           "lblAddedWithin", 128, 224, 110, 13);
    spnRecentDays = place(makeSpinEdit(this, "", 1, 498, 1), "spnRecentDays", 128, 240, 46, 22,
                          QStringLiteral("The number of days to go back when searching for recent "
                                         "issues"));
    lblRecentDays =
        place(new QLabel(QStringLiteral("market day"), this), "lblRecentDays", 178, 244, 60, 13);

    const std::pair<QWidget*, int> topics[] = {
        {lstDelisted, 341},  {lblDelisted, 341},     {btnDelete, 342},     {btnCombine, 343},
        {btnSelectAll, 344}, {lstRecentIssues, 345}, {lblRecentList, 345}, {spnRecentDays, 346}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void DelistedPage::connectHandlers() {
    connect(btnDelete, &QPushButton::clicked, this, &DelistedPage::btnDeleteClick);
    connect(btnCombine, &QPushButton::clicked, this, &DelistedPage::btnCombineClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &DelistedPage::btnSelectAllClick);
    onListClick(lstDelisted, [this] { lstDelistedClick(); });
    onListClick(lstRecentIssues, [this] { lstRecentIssuesClick(); });
    onSpinTextChange(spnRecentDays, [this] { spnRecentDaysChange(); });

    auto* presses = new HintPresses(services_, this);
    for (QWidget* control :
         {static_cast<QWidget*>(lstDelisted), static_cast<QWidget*>(lstRecentIssues),
          static_cast<QWidget*>(spnRecentDays)})
        presses->watch(control);
}

void DelistedPage::resizeForPageHeight(int pageControlHeight) {
    const int height = pageControlHeight / 2 - 53;
    const int recentTop = height + 57;
    lstDelisted->resize(lstDelisted->width(), height);
    lstRecentIssues->setGeometry(lstRecentIssues->x(), recentTop, lstRecentIssues->width(), height);
    lblRecentList->move(lblRecentList->x(), recentTop - 16);
    lblAddedWithin->move(lblAddedWithin->x(), recentTop);
    spnRecentDays->move(spnRecentDays->x(), recentTop + 16);
    lblRecentDays->move(lblRecentDays->x(), recentTop + 16 + 4);
}

void DelistedPage::fillDelistedList() {
    btnDelete->setEnabled(false);
    btnCombine->setEnabled(false);
    fillNameList(lstDelisted, sortedNames(state_.store, delistedRows(state_.store)));
}

void DelistedPage::showDelistedCount() {
    lblDelisted->setText(QString::fromStdString(
        listLabel("Delisted?", static_cast<size_t>(state_.store.delistedCount))));
    btnSelectAll->setEnabled(state_.store.delistedCount > 0);
}

void DelistedPage::updateRecentIssues() {
    const auto rows = recentIssueRows(state_.store, state_.scope, spinValue(spnRecentDays));
    fillNameList(lstRecentIssues, sortedNames(state_.store, rows));
    lblRecentList->setText(QString::fromStdString(listLabel("Recent issues", rows.size())));
}

bool DelistedPage::combineAllowed(const std::optional<std::string>& allSharesItem) const {
    const QList<QListWidgetItem*> selected = lstDelisted->selectedItems();
    if (selected.size() != 1 || !allSharesItem) return false;
    const std::string name = itemSlot(selected.front());
    return name != *allSharesItem || nameOccursAgain(state_.store, name);
}

void DelistedPage::enableCombineFor(const std::optional<std::string>& allSharesItem) {
    btnCombine->setEnabled(combineAllowed(allSharesItem));
}

std::optional<std::string> DelistedPage::allSharesItemFor(const std::string& name) const {
    // The share list holds the name slots of the shares in scope.
    for (int row = 0; row < state_.store.shareCount(); ++row) {
        const std::string slot = state_.store.shareName(row);
        if (sameNameIgnoringCase(slot, name) &&
            inScope(state_.store.priceRows[static_cast<size_t>(row)], state_.scope))
            return slot;
    }
    return std::nullopt;
}

void DelistedPage::btnDeleteClick() {
    if (services_.hintDown(btnDelete)) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    services_.markPricesChanged();
    PortfolioOnShow portfolio(services_);
    for (int row = 0; row < lstDelisted->count();) {
        QListWidgetItem* item = lstDelisted->item(row);
        if (!item->isSelected()) {
            ++row;
            continue;
        }
        // Only a delisted row of that name can go; a stale item just leaves the list.
        deleteDelisted(state_.store, itemSlot(item), portfolio);
        delete lstDelisted->takeItem(row);
    }
    showDelistedCount();
    services_.refreshLists();
    btnDelete->setEnabled(false);
    QGuiApplication::restoreOverrideCursor();
}

void DelistedPage::btnCombineClick() {
    if (services_.hintDown(btnCombine)) return;
    QListWidgetItem* item = lstDelisted->currentItem();
    const std::string name = itemSlot(item);
    const CombineOutcome outcome = combineShares(state_.store, name, state_.selectedShareName);
    btnCombine->setEnabled(false);
    if (outcome == CombineOutcome::Refused) return;
    if (outcome == CombineOutcome::FilledAndMerged) {
        delete lstDelisted->takeItem(lstDelisted->row(item));
        showDelistedCount();
        services_.refreshLists();
        services_.updateRightControls(fromCp1252(name));
    }
    services_.populatePriceGrid();
    emit pricesCombined();
    services_.markPricesChanged();
}

void DelistedPage::btnSelectAllClick() {
    if (services_.hintDown(btnSelectAll)) return;
    if (state_.store.delistedCount <= 0) return;
    const int last = std::min(state_.store.delistedCount, lstDelisted->count()) - 1;
    if (last >= 0)
        lstDelisted->selectionModel()->select(
            QItemSelection(lstDelisted->model()->index(0, 0), lstDelisted->model()->index(last, 0)),
            QItemSelectionModel::Select);
    btnSelectAll->setEnabled(false);
    btnDelete->setEnabled(true);
}

void DelistedPage::lstDelistedClick() {
    QListWidgetItem* item = lstDelisted->currentItem();
    if (!item) return;
    const std::string name = itemSlot(item);
    services_.updateRightControls(item->text());
    const auto selectedCount = lstDelisted->selectedItems().size();
    btnDelete->setEnabled(selectedCount > 0);
    btnSelectAll->setEnabled(selectedCount != state_.store.delistedCount);
    enableCombineFor(allSharesItemFor(name));
}

void DelistedPage::lstRecentIssuesClick() {
    if (services_.hintDown(lstRecentIssues)) return;
    QListWidgetItem* item = lstRecentIssues->currentItem();
    if (!item) return;
    btnCombine->setEnabled(btnDelete->isEnabled());
    services_.updateRightControls(item->text());
}

void DelistedPage::spnRecentDaysChange() {
    if (!processSpinEdit(spnRecentDays)) return;
    lblRecentDays->setText(marketDaysText(spnRecentDays));
    updateRecentIssues();
}

} // namespace sv
