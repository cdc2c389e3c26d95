#include "delisted_page.h"

#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "ui/page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/list_choice.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>

#include <algorithm>

namespace sv {

namespace {

constexpr int PageTopic = 340;

// Until a portfolio is on show, a deleted share has no holding to leave.
class NoPortfolio final : public PortfolioHook {
  public:
    void removeFromPortfolio(std::string_view) override {}
};

NoPortfolio noPortfolio;

} // namespace

DelistedPage::DelistedPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("delistedSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

void DelistedPage::createControls() {
    const QString delistedHint =
        QStringLiteral("Lists shares that may have been removed from the market");
    lblDelisted_ = place(new QLabel(QStringLiteral("Delisted?"), this), "lblDelisted", 8, 8, 113, 13,
                        delistedHint);
    lstDelisted_ =
        place(makeShareList(this, "", true), "lstDelisted", 8, 24, 113, 167, delistedHint);
    lstDelisted_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnDelete_ = place(new QPushButton(QStringLiteral("&Delete"), this), "btnDelete", 136, 24, 75,
                      25, QStringLiteral("Deletes the selected Delisted share(s)"));
    btnCombine_ =
        place(new QPushButton(QStringLiteral("&Combine"), this), "btnCombine", 136, 56, 75, 25,
              QStringLiteral("Combines the shares selected in the Delisted and All Shares "
                             "lists"));
    btnSelectAll_ = place(new QPushButton(QStringLiteral("Select &All"), this), "btnSelectAll", 136,
                         88, 75, 25, QStringLiteral("Selects all shares in the Delisted list"));
    for (QPushButton* button : {btnDelete_, btnCombine_, btnSelectAll_})
        button->setEnabled(false);

    const QString recentHint =
        QStringLiteral("Lists shares that have recently been added to the market");
    lblRecentList_ = place(new QLabel(QStringLiteral("Recent issues"), this), "lblRecentList", 8,
                          208, 113, 13, recentHint);
    lstRecentIssues_ =
        place(makeShareList(this, "", true), "lstRecentIssues", 8, 224, 113, 167, recentHint);
    lblAddedWithin_ = place(new QLabel(QStringLiteral("Added within the last"), this),
                           "lblAddedWithin", 128, 224, 110, 13);
    spnRecentDays_ = place(makeSpinEdit(this, "", 1, 498, 1), "spnRecentDays", 128, 240, 46, 22,
                          QStringLiteral("The number of days to go back when searching for recent "
                                         "issues"));
    lblRecentDays_ =
        place(new QLabel(QStringLiteral("market day"), this), "lblRecentDays", 178, 244, 60, 13);

    setBuddies({{lblDelisted_, lstDelisted_}, {lblRecentList_, lstRecentIssues_},
                {lblAddedWithin_, spnRecentDays_}});
    const std::pair<QWidget*, int> topics[] = {
        {lstDelisted_, 341},  {lblDelisted_, 341},     {btnDelete_, 342},     {btnCombine_, 343},
        {btnSelectAll_, 344}, {lstRecentIssues_, 345}, {lblRecentList_, 345}, {spnRecentDays_, 346}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
    // In hint mode a press on this list shows its help and still acts.
    HintMode::setRule(lstDelisted_, HintMode::Press::HelpAndAct);
}

void DelistedPage::connectHandlers() {
    connect(btnDelete_, &QPushButton::clicked, this, &DelistedPage::btnDeleteClick);
    connect(btnCombine_, &QPushButton::clicked, this, &DelistedPage::btnCombineClick);
    connect(btnSelectAll_, &QPushButton::clicked, this, &DelistedPage::btnSelectAllClick);
    onListChoice(lstDelisted_, [this] { lstDelistedClick(); });
    onListChoice(lstRecentIssues_, [this] { lstRecentIssuesClick(); });
    onSpinTextChange(spnRecentDays_, [this] { spnRecentDaysChange(); });
    connect(&document_, &ProgramDocument::storeChanged, this, [this] {
        fillDelistedList();
        showDelistedCount();
        updateRecentIssues();
        updateCommands();
    });
    connect(&document_, &ProgramDocument::scopeChanged, this, [this] {
        updateRecentIssues();
        updateCommands();
    });
    connect(&document_, &ProgramDocument::selectionChanged, this, &DelistedPage::updateCommands);
}

void DelistedPage::resizeForPageHeight(int pageControlHeight) {
    const int height = pageControlHeight / 2 - 53;
    const int recentTop = height + 57;
    lstDelisted_->resize(lstDelisted_->width(), height);
    lstRecentIssues_->setGeometry(lstRecentIssues_->x(), recentTop, lstRecentIssues_->width(), height);
    lblRecentList_->move(lblRecentList_->x(), recentTop - 16);
    lblAddedWithin_->move(lblAddedWithin_->x(), recentTop);
    spnRecentDays_->move(spnRecentDays_->x(), recentTop + 16);
    lblRecentDays_->move(lblRecentDays_->x(), recentTop + 16 + 4);
}

void DelistedPage::resizeForPageWidth(int extraWidth) {
    // The lists take half of it; the commands and the days box beside them move along.
    const int half = extraWidth / 2;
    for (QWidget* list :
         {static_cast<QWidget*>(lblDelisted_), static_cast<QWidget*>(lstDelisted_),
          static_cast<QWidget*>(lblRecentList_), static_cast<QWidget*>(lstRecentIssues_)})
        shiftAndGrow(list, 0, half);
    for (QWidget* control :
         {static_cast<QWidget*>(btnDelete_), static_cast<QWidget*>(btnCombine_),
          static_cast<QWidget*>(btnSelectAll_), static_cast<QWidget*>(lblAddedWithin_),
          static_cast<QWidget*>(spnRecentDays_), static_cast<QWidget*>(lblRecentDays_)})
        shiftAndGrow(control, half, 0);
}

void DelistedPage::fillDelistedList() {
    const std::vector<std::string> names =
        sortedNames(document_.store(), delistedRows(document_.store()));
    // Only a change of the delisted shares refills the list, so a selection made for Delete
    // or Combine survives a change of other prices.
    if (names == delistedNames_) return;
    delistedNames_ = names;
    fillNameList(lstDelisted_, names);
    updateCommands();
}

void DelistedPage::showDelistedCount() {
    lblDelisted_->setText(QString::fromStdString(
        listLabel("Delisted?", static_cast<size_t>(document_.store().delistedCount))));
    updateCommands();
}

void DelistedPage::updateRecentIssues() {
    const auto rows = recentIssueRows(document_.store(), document_.state().scope, spinValue(spnRecentDays_));
    fillNameList(lstRecentIssues_, sortedNames(document_.store(), rows));
    lblRecentList_->setText(QString::fromStdString(listLabel("Recent issues", rows.size())));
}

// Delete, Combine and Select All follow the document and this page's selection, wherever
// either changed.
void DelistedPage::updateCommands() {
    std::vector<std::string> selected;
    for (const QListWidgetItem* item : lstDelisted_->selectedItems()) selected.push_back(itemSlot(item));
    const std::optional<std::string> shareListItem =
        document_.categoryAverageSelected() ? std::nullopt
                                            : allSharesItemFor(document_.state().selectedShareName);
    const DelistedCommands commands = delistedCommands(document_.store(), selected, shareListItem);
    btnDelete_->setEnabled(commands.deleteEnabled);
    btnCombine_->setEnabled(commands.combineEnabled);
    btnSelectAll_->setEnabled(commands.selectAllEnabled);
}

std::optional<std::string> DelistedPage::allSharesItemFor(const std::string& name) const {
    // The share list holds the name slots of the shares in scope.
    for (int row = 0; row < document_.store().shareCount(); ++row) {
        const std::string slot = document_.store().shareName(row);
        if (sameNameIgnoringCase(slot, name) &&
            inScope(document_.store().priceRows[static_cast<size_t>(row)], document_.state().scope))
            return slot;
    }
    return std::nullopt;
}

void DelistedPage::btnDeleteClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> names;
    for (int row = 0; row < lstDelisted_->count(); ++row)
        if (lstDelisted_->item(row)->isSelected()) names.push_back(itemSlot(lstDelisted_->item(row)));
    document_.deleteDelisted(names, portfolio_ ? *portfolio_ : noPortfolio);
    QGuiApplication::restoreOverrideCursor();
}

void DelistedPage::btnCombineClick() {
    document_.combine(itemSlot(lstDelisted_->currentItem()));
}

void DelistedPage::btnSelectAllClick() {
    if (document_.store().delistedCount <= 0) return;
    // A selection for the user: the list's choice handler follows it as after a click.
    lstDelisted_->selectAll();
}

void DelistedPage::lstDelistedClick() {
    QListWidgetItem* item = lstDelisted_->currentItem();
    if (!item) return;
    // The document's selection change brings the commands up to date.
    document_.selectShare(itemSlot(item), false);
}

void DelistedPage::lstRecentIssuesClick() {
    QListWidgetItem* item = lstRecentIssues_->currentItem();
    if (!item) return;
    document_.selectShare(itemSlot(item), false);
}

void DelistedPage::spnRecentDaysChange() {
    if (!processSpinEdit(spnRecentDays_)) return;
    lblRecentDays_->setText(marketDaysText(spnRecentDays_));
    updateRecentIssues();
}

} // namespace sv
