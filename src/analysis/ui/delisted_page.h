#pragma once

#include "ui/share_list.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace sv {

class PortfolioHook;
class PageRebuild;
class ProgramDocument;

// The New & Delisted page: the shares the price server no longer quotes, which the user can
// delete or combine with a current share, and the shares first priced in the last few days.
class DelistedPage final : public QWidget {
    Q_OBJECT
  public:
    DelistedPage(ProgramDocument& document, QWidget* parent = nullptr);

    QList<ShareList*> shareLists() const { return {delistedList_, recentIssuesList_}; }

    // Follows the height P of the page control: the two lists share it.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The portfolio on show, whose first holding of a deleted share leaves it.
    void setPortfolioHook(PortfolioHook* portfolio) { portfolio_ = portfolio; }

    // The controls, for the tests and the help screenshots.
    QLabel* delistedLabel() const { return delistedLabel_; }
    ShareList* delistedList() const { return delistedList_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* combineButton() const { return combineButton_; }
    QPushButton* selectAllButton() const { return selectAllButton_; }
    QLabel* recentListLabel() const { return recentListLabel_; }
    ShareList* recentIssuesList() const { return recentIssuesList_; }
    QLabel* addedWithinLabel() const { return addedWithinLabel_; }
    QSpinBox* recentDaysSpin() const { return recentDaysSpin_; }
    QLabel* recentDaysLabel() const { return recentDaysLabel_; }

  public slots:
    // Refills the delisted list from the store when its delisted shares changed, as after a
    // load or an update; Delete and Combine then start disabled.
    void fillDelistedList();
    // Shows the delisted count in its label and enables Select All when there is any.
    void showDelistedCount();
    // Rebuilds the recent issues list and its label.
    void updateRecentIssues();
    // Enables Delete, Combine and Select All by the document and this page's selection.
    void updateCommands();

    void onDeleteClicked();
    void onCombineClicked();
    void onSelectAllClicked();
    void onDelistedClicked();
    void onRecentIssuesClicked();
    void onRecentDaysChanged();

  private:
    void createControls();
    void connectHandlers();
    // The item of the share list that a selection of the name leaves selected, if any.
    std::optional<std::string> allSharesItemFor(const std::string& name) const;

    ProgramDocument& document_;
    PageRebuild* rebuild_ = nullptr; // both lists, labels and commands, now or when shown
    PortfolioHook* portfolio_ = nullptr;
    std::vector<std::string> delistedNames_; // what delistedList_ lists, in list order

    QLabel* delistedLabel_ = nullptr;
    ShareList* delistedList_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* combineButton_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QLabel* recentListLabel_ = nullptr;
    ShareList* recentIssuesList_ = nullptr;
    QLabel* addedWithinLabel_ = nullptr;
    QSpinBox* recentDaysSpin_ = nullptr;
    QLabel* recentDaysLabel_ = nullptr;
};

} // namespace sv
