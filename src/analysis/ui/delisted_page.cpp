/*
 * Fills a list of delisted shares and a list of recent issues from the document's store, and
 * passes deletions, combinations and clicks back to the document. The document's change signals
 * then bring the page up to date: refills go through rebuild_, while the delisted count and the
 * buttons also follow the signals directly. delistedNames_ mirrors the delisted list, so an
 * unchanged set of names leaves the user's selection alone. The controls must exist before the
 * handlers are connected, and rebuild_ is null until then.
 */
#include "delisted_page.h"

#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/list_choice.h"
#include "ui/page_controls.h"
#include "ui/page_rebuild.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/share_list.h"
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
    setObjectName(QStringLiteral("delistedPage"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

// The numbers are x, y, width and height for a page control 441 high. resizeForPageHeight works
// out the same vertical positions again, so a change here must be matched there.
void DelistedPage::createControls() {
    const QString delistedHint =
        QStringLiteral("Lists shares that may have been removed from the market");
    delistedLabel_ = place(new QLabel(QStringLiteral("Delisted?"), this), "delistedLabel", 8, 8,
                           113, 13, delistedHint);
    delistedList_ =
        place(makeShareList(this, "", true), "delistedList", 8, 24, 113, 167, delistedHint);
    // Delete takes several shares at once, so this list allows a multiple selection; the recent
    // issues list keeps the mode makeShareList gives it.
    delistedList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    deleteButton_ = place(new QPushButton(QStringLiteral("&Delete"), this), "deleteButton", 136, 24,
                          75, 25, QStringLiteral("Deletes the selected Delisted share(s)"));
    combineButton_ =
        place(new QPushButton(QStringLiteral("&Combine"), this), "combineButton", 136, 56, 75, 25,
              QStringLiteral("Combines the shares selected in the Delisted and All Shares "
                             "lists"));
    selectAllButton_ =
        place(new QPushButton(QStringLiteral("Select &All"), this), "selectAllButton", 136, 88, 75,
              25, QStringLiteral("Selects all shares in the Delisted list"));
    // Nothing is listed yet; updateCommands enables the buttons once the document and the
    // selection allow it.
    for (QPushButton* button : {deleteButton_, combineButton_, selectAllButton_})
        button->setEnabled(false);

    const QString recentHint =
        QStringLiteral("Lists shares that have recently been added to the market");
    recentListLabel_ = place(new QLabel(QStringLiteral("Recent issues"), this), "recentListLabel",
                             8, 208, 113, 13, recentHint);
    recentIssuesList_ =
        place(makeShareList(this, "", true), "recentIssuesList", 8, 224, 113, 167, recentHint);
    addedWithinLabel_ = place(new QLabel(QStringLiteral("Added within the last"), this),
                              "addedWithinLabel", 128, 224, 110, 13);
    recentDaysSpin_ =
        place(makeSpinEdit(this, "", 1, 498, 1), "recentDaysSpin", 128, 240, 46, 22,
              QStringLiteral("The number of days to go back when searching for recent "
                             "issues"));
    recentDaysLabel_ =
        place(new QLabel(QStringLiteral("market day"), this), "recentDaysLabel", 178, 244, 60, 13);

    setBuddies({{delistedLabel_, delistedList_},
                {recentListLabel_, recentIssuesList_},
                {addedWithinLabel_, recentDaysSpin_}});
    const std::pair<QWidget*, int> topics[] = {{delistedList_, 341},    {delistedLabel_, 341},
                                               {deleteButton_, 342},    {combineButton_, 343},
                                               {selectAllButton_, 344}, {recentIssuesList_, 345},
                                               {recentListLabel_, 345}, {recentDaysSpin_, 346}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
    // In hint mode a press on this list shows its help and still acts.
    HintMode::setRule(delistedList_, HintMode::Press::HelpAndAct);
}

void DelistedPage::connectHandlers() {
    connect(deleteButton_, &QPushButton::clicked, this, &DelistedPage::onDeleteClicked);
    connect(combineButton_, &QPushButton::clicked, this, &DelistedPage::onCombineClicked);
    connect(selectAllButton_, &QPushButton::clicked, this, &DelistedPage::onSelectAllClicked);
    onListChoice(delistedList_, [this] { onDelistedClicked(); });
    onListChoice(recentIssuesList_, [this] { onRecentIssuesClicked(); });
    onSpinTextChange(recentDaysSpin_, [this] { onRecentDaysChanged(); });
    // A change of the scope leaves the delisted shares as they are: the delisted list refills
    // only when they changed, so its selection for Delete or Combine stays.
    rebuild_ = new PageRebuild(this, [this] {
        fillDelistedList();
        updateRecentIssues();
        // Needed although fillDelistedList updates the commands itself: that method returns early
        // when the names are unchanged, and a new scope can still change whether the selected
        // share has an item for Combine.
        updateCommands();
    });
    const auto request = [this] { rebuild_->request(); };
    // The count of delisted shares costs nothing and is read on any page: it follows at once.
    connect(&document_, &ProgramDocument::storeChanged, this, &DelistedPage::showDelistedCount);
    connect(&document_, &ProgramDocument::storeChanged, rebuild_, request);
    connect(&document_, &ProgramDocument::scopeChanged, rebuild_, request);
    // Another selected share can change what Combine works with but alters neither list, so no
    // refill is requested.
    connect(&document_, &ProgramDocument::selectionChanged, this, &DelistedPage::updateCommands);
}

// Gives both lists the same height. For a page control 441 high, 441 / 2 is 220 in whole numbers,
// so height is 167 and the lower list starts at 224, as createControls places it, with its label
// 16 above at 208. The 57 is the upper list's top of 24 plus a gap of 33 that holds the lower
// label.
void DelistedPage::resizeForPageHeight(int pageControlHeight) {
    const int height = pageControlHeight / 2 - 53;
    const int recentTop = height + 57;
    delistedList_->resize(delistedList_->width(), height);
    recentIssuesList_->setGeometry(recentIssuesList_->x(), recentTop, recentIssuesList_->width(),
                                   height);
    recentListLabel_->move(recentListLabel_->x(), recentTop - 16);
    addedWithinLabel_->move(addedWithinLabel_->x(), recentTop);
    recentDaysSpin_->move(recentDaysSpin_->x(), recentTop + 16);
    recentDaysLabel_->move(recentDaysLabel_->x(), recentTop + 16 + 4);
}

void DelistedPage::resizeForPageWidth(int extraWidth) {
    // The lists take half of it; the commands and the days box beside them move along.
    const int half = extraWidth / 2;
    for (QWidget* list :
         {static_cast<QWidget*>(delistedLabel_), static_cast<QWidget*>(delistedList_),
          static_cast<QWidget*>(recentListLabel_), static_cast<QWidget*>(recentIssuesList_)})
        shiftAndGrow(list, 0, half);
    // These move by the same half that the lists grow by, so the gap between them stays as
    // designed: with 41 extra, both use 20 and Delete remains 15 to the right of its list.
    for (QWidget* control :
         {static_cast<QWidget*>(deleteButton_), static_cast<QWidget*>(combineButton_),
          static_cast<QWidget*>(selectAllButton_), static_cast<QWidget*>(addedWithinLabel_),
          static_cast<QWidget*>(recentDaysSpin_), static_cast<QWidget*>(recentDaysLabel_)})
        shiftAndGrow(control, half, 0);
}

void DelistedPage::fillDelistedList() {
    // The names are sorted before the comparison, so a mere change of row order in the store does
    // not count as a change. With no delisted shares at the start both sides are empty, and the
    // empty list is left as it is.
    std::vector<std::string> names =
        sortedNames(document_.store(), delistedRows(document_.store()));
    // Only a change of the delisted shares refills the list, so a selection made for Delete
    // or Combine survives a change of other prices.
    if (names == delistedNames_) return;
    // A copy, because the next line moves names into the list.
    delistedNames_ = names;
    fillNameList(delistedList_, std::move(names));
    updateCommands();
}

// Takes the count from the store and not from the list, so the label is right even while the
// refill waits for the page to be shown.
void DelistedPage::showDelistedCount() {
    delistedLabel_->setText(QString::fromStdString(
        listLabel("Delisted?", static_cast<size_t>(document_.store().delistedCount))));
    updateCommands();
}

void DelistedPage::updateRecentIssues() {
    const auto rows =
        recentIssueRows(document_.store(), document_.state().scope, spinValue(recentDaysSpin_));
    fillNameList(recentIssuesList_, sortedNames(document_.store(), rows));
    recentListLabel_->setText(QString::fromStdString(listLabel("Recent issues", rows.size())));
}

// Delete, Combine and Select All follow the document and this page's selection, wherever
// either changed.
void DelistedPage::updateCommands() {
    std::vector<std::string> selected;
    for (const int row : delistedList_->selectedRows())
        selected.push_back(delistedList_->slot(row));
    // While a category average is selected, no share list item is passed on, whatever
    // selectedShareName holds.
    const std::optional<std::string> shareListItem =
        document_.categoryAverageSelected() ? std::nullopt
                                            : allSharesItemFor(document_.state().selectedShareName);
    const DelistedCommands commands = delistedCommands(document_.store(), selected, shareListItem);
    deleteButton_->setEnabled(commands.deleteEnabled);
    combineButton_->setEnabled(commands.combineEnabled);
    selectAllButton_->setEnabled(commands.selectAllEnabled);
}

// Walks the store row by row and returns the name as the store spells it, not as it was passed in:
// a search for "abc" that meets "ABC" returns "ABC". A match outside the scope does not end the
// search, so a later row of the same name within the scope can still be found. With no row that
// meets both tests the result is nullopt.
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

// Copies the names out before calling the document, so a refill of the list during the deletion
// cannot change which shares are meant. Qt keeps override cursors on a stack, so the set and the
// restore must stay paired or the wait cursor remains.
void DelistedPage::onDeleteClicked() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> names;
    for (const int row : delistedList_->selectedRows())
        names.push_back(delistedList_->slot(row));
    document_.deleteDelisted(names, portfolio_ ? *portfolio_ : noPortfolio);
    QGuiApplication::restoreOverrideCursor();
}

// Passes the one share of the current row, not the whole selection. currentRow is negative when
// there is none, and the document then receives an empty name.
void DelistedPage::onCombineClicked() {
    const int row = delistedList_->currentRow();
    document_.combine(row < 0 ? std::string() : delistedList_->slot(row));
}

void DelistedPage::onSelectAllClicked() {
    if (document_.store().delistedCount <= 0) return;
    // A selection for the user: the list's choice handler follows it as after a click.
    delistedList_->selectAll();
}

void DelistedPage::onDelistedClicked() {
    // The list may have no current row, so this is tested before a slot is read.
    const int row = delistedList_->currentRow();
    if (row < 0) return;
    // The document's selection change brings the commands up to date.
    document_.selectShare(delistedList_->slot(row), false);
}

void DelistedPage::onRecentIssuesClicked() {
    const int row = recentIssuesList_->currentRow();
    if (row < 0) return;
    document_.selectShare(recentIssuesList_->slot(row), false);
}

// Text that processSpinEdit turns down leaves the label and the list as they were. An accepted
// number refreshes the recent issues directly and not through rebuild_, because the delisted list
// does not depend on the days.
void DelistedPage::onRecentDaysChanged() {
    if (!processSpinEdit(recentDaysSpin_)) return;
    recentDaysLabel_->setText(marketDaysText(recentDaysSpin_));
    updateRecentIssues();
}

} // namespace sv
